#include "UeTPage.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "TCoreForm.h"
#include "widgets/ControlHelpers.h"
#include "widgets/BusyCursor.h"
#include "widgets/Reporter.h"
#include "widgets/ScrollPanel.h"
#include "widgets/Guarded.h"
#include "widgets/TNumEdit.h"
#include "calc/Readout.h"
#include "calc/UeT.h"
#include "charts/TChartView.h"

namespace gb::corewin {

TUeTPage::TUeTPage(TCoreForm& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName(QStringLiteral("tsUeT"));
  auto* layout = new QHBoxLayout(this);

  chart_ = new gb::charts::TChartView(this);
  chart_->setObjectName(QStringLiteral("UeTChart"));
  chart_->SetTitle(gb::calc::UeTChartTitle(false));
  chart_->SetBottomAxis(QStringLiteral("T [°C]"));
  chart_->SetLeftAxis(QStringLiteral("µe [-]"));
  layout->addWidget(chart_, 1);

  auto* panel = new QVBoxLayout();
  auto* reader = new QGroupBox(QStringLiteral("Data point reader"), this);
  reader->setObjectName(QStringLiteral("grpDataPointReaderUe"));
  auto* readerForm = new QFormLayout(reader);
  lbledtueT_ = new QLineEdit(reader);
  lbledtueT_->setObjectName(QStringLiteral("lbledtueT"));
  lbledtueue_ = new QLineEdit(reader);
  lbledtueue_->setObjectName(QStringLiteral("lbledtueue"));
  for (QLineEdit* e : {lbledtueT_, lbledtueue_}) {
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setMaximumWidth(120);
  }
  lblUeue_ = new QLabel(QStringLiteral("µe [-]"), reader);
  readerForm->addRow(QStringLiteral("T [°C]"), lbledtueT_);
  readerForm->addRow(lblUeue_, lbledtueue_);
  panel->addWidget(reader);

  auto* gap = new QGroupBox(QStringLiteral("Air gap selection"), this);
  gap->setObjectName(QStringLiteral("gbAirGap"));
  auto* gapForm = new QFormLayout(gap);
  neUes_ = new gb::widgets::TNumEdit(gap);
  neUes_->setObjectName(QStringLiteral("neUes"));
  // The calculation refuses a negative gap and one as long as the core's
  // magnetic path le (naming le); T1 outside the material's µi table is
  // refused with the table's range.  The boxes refuse only a text that is no
  // number.
  neUes_->SetCaption(QStringLiteral("s [mm]"));
  neMue25_ = new gb::widgets::TNumEdit(gap);
  neMue25_->setObjectName(QStringLiteral("neMue25"));
  neMue25_->SetReadOnlyResult(true);
  gapForm->addRow(QStringLiteral("s [mm]"), neUes_);
  gapForm->addRow(QStringLiteral("µe (T=25°C)"), neMue25_);
  panel->addWidget(gap);

  auto* mode = new QGroupBox(this);
  mode->setObjectName(QStringLiteral("gbUe"));
  auto* modeLayout = new QVBoxLayout(mode);
  rbUeT_ = new QRadioButton(QStringLiteral("µe (T)"), mode);
  rbUeT_->setObjectName(QStringLiteral("rbUeT"));
  rbUeT_->setChecked(true);
  rbUeTT_ = new QRadioButton(QStringLiteral("(µe (T) - µe (T1)) / µe (T)%"), mode);
  rbUeTT_->setObjectName(QStringLiteral("rbUeTT"));
  neUeTemp_ = new gb::widgets::TNumEdit(mode);
  neUeTemp_->setObjectName(QStringLiteral("neUeTemp"));
  neUeTemp_->SetDecimals(0);
  neUeTemp_->SetValue(25);
  neUeTemp_->SetCaption(QStringLiteral("T [°C]"));
  auto* t1Row = new QHBoxLayout();
  t1Row->addWidget(new QLabel(QStringLiteral("T [°C]"), mode));
  t1Row->addWidget(neUeTemp_);
  modeLayout->addWidget(rbUeT_);
  modeLayout->addWidget(rbUeTT_);
  modeLayout->addLayout(t1Row);
  panel->addWidget(mode);

  // The command under the inputs it uses, apart from the reader.
  auto* button = new QPushButton(QStringLiteral("Calculate"), this);
  button->setObjectName(QStringLiteral("btnUevsT"));
  QAction* action = form_.Action(QStringLiteral("acUevsT"));
  gb::widgets::BindButton(button, action);
  connect(action, &QAction::triggered, this, gb::widgets::Guarded([this] { acUevsTExecute(); }));
  auto* buttonRow = new QHBoxLayout();
  buttonRow->addStretch();
  buttonRow->addWidget(button);
  panel->addLayout(buttonRow);
  // Enter in an input calculates, as the button does.
  for (gb::widgets::TNumEdit* edit : {neUes_, neUeTemp_})
    connect(edit, &QLineEdit::returnPressed, action, [action] {
      if (action->isEnabled()) action->trigger();
    });
  panel->addStretch();
  layout->addWidget(gb::widgets::ScrollPanel(panel, this));

  // µe at 25 °C belongs to the gap it was computed for.
  connect(neUes_, &QLineEdit::textEdited, this, [this] { ShowMue25(std::nullopt); });
  // toggled, not clicked: a screen reader's toggle action checks the button
  // without a click.
  connect(rbUeT_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) gb::widgets::Guarded([this] { rbUeTClick(); })();
  });
  connect(rbUeTT_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) gb::widgets::Guarded([this] { rbUeTTClick(); })();
  });
  connect(chart_, &gb::charts::TChartView::MouseMovedOverData, this, &TUeTPage::ShowReading);
}

gb::calc::TUeTInputs TUeTPage::Inputs() const {
  gb::calc::TUeTInputs in;
  in.SetSelection(form_.SelectedCore(), form_.SelectedMaterial());
  in.s = neUes_->Value();
  in.sText = neUes_->text();
  in.relative = rbUeTT_->isChecked();
  in.T1 = neUeTemp_->Value();
  return in;
}

void TUeTPage::Show(const gb::calc::TUeTResults& r) {
  QStringList shown;  // each warning once
  for (const auto& w : r.warnings) {
    if (shown.contains(w.text)) continue;
    shown << w.text;
    gb::widgets::ShowWarning(w.text, this);
    if (auto* focus = findChild<QWidget*>(w.focus); focus && !w.focus.isEmpty()) focus->setFocus();
  }
  if (!r.curve) return;
  QXYSeries* series = gb::charts::AddNewSeries(chart_, gb::charts::kLineWithPoints, r.curve->title, r.curve->tag);
  chart_->AddPoints(series, r.curve->points);
}

void TUeTPage::DrawUeTCurve() { Show(gb::calc::DrawUeTCurve(form_.Dm(), Inputs())); }

QString TUeTPage::SelectionKey() const { return form_.CoreKey() + QLatin1Char('/') + form_.MaterialKey(); }

void TUeTPage::ShowMue25(const std::optional<double>& mue25) {
  // A result that does not belong to these inputs is not left standing.
  if (mue25) {
    neMue25_->SetValue(*mue25);
    resultsFor_ = SelectionKey();
  } else {
    neMue25_->Clear();
    resultsFor_.clear();
  }
}

void TUeTPage::CalculateUe25() {
  gb::calc::TUeTInputs in;
  try {
    in = Inputs();
  } catch (const gb::widgets::InvalidNumericValue&) {
    ShowMue25(std::nullopt);
    throw;
  }
  const gb::calc::TUeTResults r = gb::calc::CalculateUe25(form_.Dm(), in);
  Show(r);
  ShowMue25(r.mue25);
}

void TUeTPage::acUevsTExecute() {
  gb::widgets::BusyCursor busy;
  gb::calc::TUeTInputs in;
  try {
    in = Inputs();
  } catch (const gb::widgets::InvalidNumericValue&) {
    ShowMue25(std::nullopt);
    throw;
  }
  const gb::calc::TUeTResults r = gb::calc::CalculateUeT(form_.Dm(), in);
  ShowMue25(r.mue25);
  Show(r);
}

void TUeTPage::SelectionChanged() { acUevsTExecute(); }

void TUeTPage::DropStaleResults() {
  if (!resultsFor_.isEmpty() && resultsFor_ != SelectionKey()) ShowMue25(std::nullopt);
}

void TUeTPage::SetMode(bool relative) {
  if (relative == relativeShown_) return;  // a click on the checked button changes nothing
  relativeShown_ = relative;
  chart_->SetTitle(gb::calc::UeTChartTitle(relative));
  chart_->SetLeftAxis(gb::calc::UeTLeftAxisTitle(relative));
  lblUeue_->setText(gb::calc::UeTReaderYLabel(relative));
  gb::charts::DeleteSeriesFromChart(chart_);
  DrawUeTCurve();
}

void TUeTPage::rbUeTClick() { SetMode(false); }
void TUeTPage::rbUeTTClick() { SetMode(true); }

void TUeTPage::ShowReading(const QPointF& value) {
  lbledtueT_->setText(gb::calc::PlainNumber(value.x(), 1));
  lbledtueue_->setText(gb::calc::PlainNumber(value.y(), 2));
}

}  // namespace gb::corewin
