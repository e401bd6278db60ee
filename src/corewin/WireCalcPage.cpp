#include "WireCalcPage.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

#include "TCoreForm.h"
#include "calc/InputRange.h"
#include "calc/WireCalc.h"
#include "charts/TChartView.h"
#include "widgets/ControlHelpers.h"
#include "widgets/BusyCursor.h"
#include "widgets/Guarded.h"
#include "widgets/Reporter.h"
#include "widgets/ScrollPanel.h"
#include "widgets/TNumEdit.h"

namespace gb::corewin {

namespace {
gb::widgets::TNumEdit* WireNumEdit(const QString& name, const QString& caption, int decimals, bool result,
                                   QWidget* parent) {
  auto* edit = new gb::widgets::TNumEdit(parent);
  edit->setObjectName(name);
  edit->SetDecimals(decimals);
  edit->SetCaption(caption);
  edit->SetReadOnlyResult(result);
  // The calculation refuses a value outside the input's accepted range with
  // the box's label and the range; the box itself refuses only a text that is
  // no number.
  if (!result) edit->SetRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
  if (result) edit->Clear();  // no result before a calculation
  edit->setMinimumWidth(90);
  return edit;
}
}  // namespace

TWireCalcPage::TWireCalcPage(TCoreForm& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName(QStringLiteral("tsWireCalc"));
  auto* layout = new QHBoxLayout(this);

  chart_ = new gb::charts::TChartView(this);
  chart_->setObjectName(QStringLiteral("WireChart"));
  chart_->SetTitle(QStringLiteral("Rac/Rdc vs. frequency"));
  chart_->SetBottomAxis(QStringLiteral("f [kHz]"), true);
  chart_->SetLeftAxis(QStringLiteral("Rac/Rdc"), true);
  chart_->viewport()->setCursor(Qt::CrossCursor);
  layout->addWidget(chart_, 1);

  auto* panel = new QVBoxLayout();
  auto* box = new QGroupBox(this);
  box->setObjectName(QStringLiteral("gbWire"));
  auto* grid = new QGridLayout(box);
  // Layers and turns show the number as typed, the one the calculation uses.
  neLayer_ = WireNumEdit(QStringLiteral("neLayer"), QStringLiteral("Layer"), -1, false, box);
  neLayer_->SetValue(1);
  neNTotal_ = WireNumEdit(QStringLiteral("neNTotal"), QStringLiteral("N-total"), -1, false, box);
  neFw_ = WireNumEdit(QStringLiteral("neFw"), QStringLiteral("fw [%]"), 0, true, box);
  edtWireD_ = new QLineEdit(box);
  edtWireD_->setObjectName(QStringLiteral("edtWireD"));
  edtWireD_->setReadOnly(true);
  edtWireD_->setFocusPolicy(Qt::ClickFocus);
  edtWireD_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edtWireD_->setMinimumWidth(110);
  neRdc_ = WireNumEdit(QStringLiteral("neRdc"), QStringLiteral("Rdc [Ω]"), 3, true, box);
  neWireFreq_ = WireNumEdit(QStringLiteral("neWireFreq"), QStringLiteral("f [kHz]"), -1, false, box);
  neWireFreq_->SetValue(10);
  neDP_ = WireNumEdit(QStringLiteral("neDP"), QStringLiteral("d_p [mm]"), 3, true, box);
  neRac_ = WireNumEdit(QStringLiteral("neRac"), QStringLiteral("Rac [Ω]"), 2, true, box);

  const struct {
    const char* label;
    QWidget* edit;
  } rows[] = {{"Layer *", neLayer_},  {"N-total *", neNTotal_}, {"fw [%]", neFw_},     {"d [mm]", edtWireD_},
              {"Rdc [Ω]", neRdc_},    {"f [kHz] *", neWireFreq_}, {"d_p [mm]", neDP_}, {"Rac [Ω]", neRac_}};
  int r = 0;
  for (const auto& row : rows) {
    auto* label = new QLabel(QString::fromUtf8(row.label), box);
    label->setBuddy(row.edit);
    grid->addWidget(label, r, 0);
    grid->addWidget(row.edit, r, 1);
    ++r;
    if (row.edit == edtWireD_ || row.edit == neRdc_) grid->setRowMinimumHeight(r++, 6);  // inputs | results
  }
  panel->addWidget(box);

  auto* button = new QPushButton(QStringLiteral("Calculate"), this);
  button->setObjectName(QStringLiteral("btnWireCalc"));
  QAction* action = form_.Action(QStringLiteral("acWireCalc"));
  gb::widgets::BindButton(button, action);
  connect(action, &QAction::triggered, this, gb::widgets::Guarded([this] { acWireCalcExecute(); }));
  panel->addWidget(button);

  auto* reader = new QGroupBox(QStringLiteral("Data point reader"), this);
  reader->setObjectName(QStringLiteral("GroupBox2"));
  auto* readerLayout = new QVBoxLayout(reader);
  lblRacRdc_ = new QLabel(reader);
  lblRacRdc_->setObjectName(QStringLiteral("lblRacRdc"));
  lblRacFreq_ = new QLabel(reader);
  lblRacFreq_->setObjectName(QStringLiteral("lblRacFreq"));
  for (QLabel* l : {lblRacRdc_, lblRacFreq_}) {
    l->setMinimumWidth(140);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    readerLayout->addWidget(l);
  }
  panel->addWidget(reader);
  panel->addStretch();
  layout->addWidget(gb::widgets::ScrollPanel(panel, this));

  connect(chart_, &gb::charts::TChartView::MouseMovedOverData, this, &TWireCalcPage::ShowReading);

  // A typed input makes the results it gave stale: the winding all of them,
  // the frequency d_p and Rac.
  for (gb::widgets::TNumEdit* edit : {neLayer_, neNTotal_})
    connect(edit, &QLineEdit::textEdited, this, [this] { ClearResults(); });
  connect(neWireFreq_, &QLineEdit::textEdited, this, [this] { ClearAcResults(); });
}

void TWireCalcPage::ClearResults() {
  const std::pair<gb::widgets::TNumEdit*, int> results[] = {{neFw_, 0}, {neRdc_, 3}, {neDP_, 3}, {neRac_, 2}};
  for (const auto& [edit, decimals] : results) {
    edit->SetDecimals(decimals);
    edit->Clear();
  }
  edtWireD_->clear();
  wireLength_ = 0;
  racRdc_.reset();
  resultsFor_.clear();
}

void TWireCalcPage::ClearAcResults() {
  neDP_->Clear();
  neRac_->Clear();
  racRdc_.reset();
}

void TWireCalcPage::DropStaleResults() {
  if (!resultsFor_.isEmpty() && resultsFor_ != form_.CoreKey()) ClearResults();
}

namespace {
// A result with the decimals that show it (a small value keeps two significant digits).
void ShowWireResult(gb::widgets::TNumEdit* box, double value, int decimals) {
  box->SetDecimals(gb::calc::DecimalsShown(value, decimals));
  box->SetValue(value);
}
}  // namespace

void TWireCalcPage::CalculateWire(bool interactive) {
  gb::calc::TWireInputs in;
  in.SetSelection(form_.SelectedCore(), form_.SelectedMaterial());
  in.interactive = interactive;
  try {
    in.neLayer = neLayer_->Value();
    in.layerText = neLayer_->text();
    in.neNTotal = neNTotal_->Value();
    in.neWireFreq = neWireFreq_->Value();
  } catch (const gb::widgets::InvalidNumericValue&) {
    ClearResults();  // nothing shown may belong to other inputs
    throw;
  }

  gb::widgets::BusyCursor busy;
  const gb::calc::TWireResults r = gb::calc::CalculateWire(form_.Dm(), in);
  // Every result is computed anew: a box without a new value is emptied (no
  // Rdc of an earlier wire beside a new one, no Rac of 0 beside an Rdc).
  ClearResults();
  wireLength_ = r.wireLength;
  if (r.fw) ShowWireResult(neFw_, *r.fw, 0);
  if (r.wire) edtWireD_->setText(*r.wire);
  if (r.fw || r.wire) resultsFor_ = form_.CoreKey();
  if (!r.error.isEmpty()) {
    gb::widgets::ReportFailure(r.error);
    return;
  }
  if (r.rdc) ShowWireResult(neRdc_, *r.rdc, 3);
  if (r.curve) {
    QXYSeries* series = gb::charts::AddNewSeries(chart_, gb::charts::kLineWithPoints, r.curve->title, r.curve->tag);
    chart_->AddPoints(series, r.curve->points);
  }
  if (r.dp) ShowWireResult(neDP_, *r.dp, 3);
  if (r.rac) {
    ShowWireResult(neRac_, *r.rac, 2);
    racRdc_ = r.racRdc;  // none beside an Rac of 0 (not computed for the Rdc shown)
  }
  for (const auto& w : r.warnings) {
    gb::widgets::ShowWarning(w.text, this);
    if (auto* focus = findChild<QWidget*>(w.focus); focus && !w.focus.isEmpty()) focus->setFocus();
  }
  if (!r.focus.isEmpty())
    if (auto* focus = findChild<QWidget*>(r.focus)) focus->setFocus();
}

void TWireCalcPage::ShowReading(const QPointF& value) {
  const QString x = gb::calc::WireReaderXText(chart_->BottomTitle(), value.x());
  if (!x.isEmpty()) lblRacRdc_->setText(x);
  lblRacFreq_->setText(gb::calc::WireReaderYText(value.y()));
}

}  // namespace gb::corewin
