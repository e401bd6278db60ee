#include "ImpedancePage.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLogValueAxis>
#include <QPushButton>
#include <QVBoxLayout>
#include <QXYSeries>
#include <algorithm>
#include <limits>

#include "TCoreForm.h"
#include "calc/Impedance.h"
#include "charts/TChartView.h"
#include "magnetics/AxisRange.h"
#include "magnetics/Numeric.h"
#include "widgets/ControlHelpers.h"
#include "widgets/BusyCursor.h"
#include "widgets/Guarded.h"
#include "widgets/Reporter.h"
#include "widgets/ScrollPanel.h"
#include "widgets/TNumEdit.h"

namespace gb::corewin {

using gb::widgets::TNumEdit;

namespace {
// Decade labels as powers of ten ("1e+03").
void ExponentLabels(QAbstractAxis* axis) {
  if (auto* log = qobject_cast<QLogValueAxis*>(axis)) log->setLabelFormat(QStringLiteral("%.0e"));
}
}  // namespace

TImpedancePage::TImpedancePage(TCoreForm& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName(QStringLiteral("tsImpedance"));
  auto* layout = new QHBoxLayout(this);

  chart_ = new gb::charts::TChartView(this);
  chart_->setObjectName(QStringLiteral("chtZ"));
  chart_->SetTitle(QStringLiteral("Impedance Z"));
  chart_->SetBottomAxis(QStringLiteral("f [kHz]"), true);
  chart_->SetLeftAxis(QStringLiteral("Z [Ω]"), true);
  ExponentLabels(chart_->BottomAxis());
  ExponentLabels(chart_->LeftAxis());
  layout->addWidget(chart_, 1);

  auto* panel = new QVBoxLayout();
  auto* reader = new QGroupBox(QStringLiteral("Data point reader"), this);
  reader->setObjectName(QStringLiteral("GroupBox1"));
  auto* readerForm = new QFormLayout(reader);
  edtZFreq_ = new TNumEdit(reader);
  edtZFreq_->setObjectName(QStringLiteral("edtZFreq"));
  edtZFreq_->SetCaption(QStringLiteral("f [kHz]"));
  edtZFreq_->SetDecimals(0);
  // The reader refuses a frequency outside 1 Hz … 100 MHz, and one outside
  // the material's complex permeability table, naming the box and the
  // table's frequencies; the box itself refuses only a text that is no number.
  edtZFreq_->setAlignment(Qt::AlignCenter);
  edtZFreq_->setMinimumWidth(110);
  edtZ_ = new TNumEdit(reader);
  edtZ_->setObjectName(QStringLiteral("edtZ"));
  edtZ_->SetDecimals(2);
  edtZ_->SetReadOnlyResult(true);
  edtZ_->setAlignment(Qt::AlignCenter);
  edtZ_->setMinimumWidth(110);
  edtZ_->Clear();
  readerForm->addRow(QStringLiteral("f [kHz]"), edtZFreq_);
  readerForm->addRow(QStringLiteral("Z [Ω]"), edtZ_);
  auto* button = new QPushButton(QStringLiteral("Calculate"), reader);
  button->setObjectName(QStringLiteral("btnImpedance"));
  QAction* action = form_.Action(QStringLiteral("acImpedance"));
  gb::widgets::BindButton(button, action);
  connect(action, &QAction::triggered, this, gb::widgets::Guarded([this] { CalculateImpedance(false); }));
  readerForm->addRow(button);
  panel->addWidget(reader);
  panel->addStretch();
  layout->addWidget(gb::widgets::ScrollPanel(panel, this));

  connect(chart_, &gb::charts::TChartView::MouseMovedOverData, this, &TImpedancePage::ShowReading);
  // |Z| belongs to the frequency it was read at.
  connect(edtZFreq_, &QLineEdit::textEdited, this, [this] { ClearReading(); });
}

QString TImpedancePage::SelectionKey() const {
  return form_.CoreKey() + QLatin1Char('/') + form_.MaterialKey() + QLatin1Char('/') + QString::number(form_.Turns());
}

void TImpedancePage::ClearReading() {
  edtZ_->Clear();
  resultsFor_.clear();
}

void TImpedancePage::DropStaleResults() {
  if (!resultsFor_.isEmpty() && resultsFor_ != SelectionKey()) ClearReading();
}

void TImpedancePage::CalculateImpedance(bool draw) {
  gb::widgets::BusyCursor busy;
  gb::calc::TImpedanceInputs in;
  in.SetSelection(form_.SelectedCore(), form_.SelectedMaterial());
  in.turns = form_.Turns();
  in.turnsText = form_.TurnsText();
  in.turnsShown = form_.TurnsShown();
  double f = 0;
  if (!draw) {
    ClearReading();  // read anew: no value of another frequency stays
    f = edtZFreq_->Value();
  }
  const gb::calc::TImpedanceResults r = gb::calc::CalculateImpedance(form_.Dm(), in, draw, f);
  if (r.z) {
    edtZ_->SetValue(*r.z);
    resultsFor_ = SelectionKey();
  }
  for (const auto& w : r.warnings) {
    gb::widgets::ShowWarning(w.text, this);
    if (auto* focus = w.focus.isEmpty() ? nullptr : findChild<gb::widgets::TNumEdit*>(w.focus)) {
      focus->setFocus();
      focus->selectAll();
    }
  }
  if (!r.curve) return;
  QXYSeries* series = gb::charts::AddNewSeries(chart_, gb::charts::kLineWithPoints, r.curve->title, r.curve->tag);
  chart_->AddPoints(series, r.curve->points);
  GrowLeftMaximum(r.largest);
}

void TImpedancePage::GrowLeftMaximum(double largest) {
  const double top = gb::magnetics::CalculateMaximum(largest);
  if (!(top > 0)) return;
  auto* axis = qobject_cast<QLogValueAxis*>(chart_->LeftAxis());
  if (!axis) return;
  const double max = std::max(top, axis->max());
  // The lower bound follows the smallest value on the chart.
  double smallest = std::numeric_limits<double>::infinity();
  for (QXYSeries* s : chart_->Curves())
    for (const QPointF& p : s->points())
      if (p.y() > 0) smallest = std::min(smallest, p.y());
  double min = std::isfinite(smallest) ? gb::magnetics::CalculateMinimum(smallest) : max / 1000;
  if (!(min > 0) || min >= max) min = max / 1000;
  chart_->SetLeftRange(min, max);
}

void TImpedancePage::ShowReading(const QPointF& value) {
  edtZFreq_->SetValue(gb::magnetics::RoundHalfEven(value.x(), 3));
  edtZ_->SetValue(gb::magnetics::RoundHalfEven(value.y(), 3));
  resultsFor_ = SelectionKey();
}

}  // namespace gb::corewin
