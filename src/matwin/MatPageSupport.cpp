#include "MatPageSupport.h"

#include <QAction>
#include <QPushButton>
#include <QValueAxis>
#include <cmath>

#include "charts/TChartView.h"
#include "widgets/TNumEdit.h"

namespace gb::matwin {

gb::widgets::TNumEdit* ReaderEdit(QWidget* parent, const QString& name, int decimals, bool readOnly,
                                  const QString& caption) {
  auto* edit = new gb::widgets::TNumEdit(parent);
  edit->setObjectName(name);
  edit->SetDecimals(decimals);
  edit->SetCaption(caption);
  edit->setAlignment(Qt::AlignCenter);
  edit->setMaximumWidth(130);
  if (readOnly) edit->SetReadOnlyResult(true);
  return edit;
}

bool HasCurveTag(const gb::charts::TChartView* chart, int tag) {
  for (const QXYSeries* s : chart->Curves())
    if (gb::charts::SeriesTag(s) == tag) return true;
  return false;
}

void DrawCurve(gb::charts::TChartView* chart, int kind, const gb::calc::TCurve& curve) {
  QXYSeries* series = gb::charts::AddNewSeries(chart, kind, curve.title, curve.tag);
  if (!series) return;
  WidenTickIntervals(chart);
  chart->AddPoints(series, curve.points);
  FitTickIntervals(chart);
}

void SetLeftMaximum(gb::charts::TChartView* chart, double maximum) {
  WidenTickIntervals(chart);
  chart->SetLeftMaximum(maximum);
  FitTickIntervals(chart);
}

void SetLeftMinimum(gb::charts::TChartView* chart, double minimum) {
  WidenTickIntervals(chart);
  chart->SetLeftMinimum(minimum);
  FitTickIntervals(chart);
}

void WidenTickIntervals(gb::charts::TChartView* chart) {
  for (QAbstractAxis* axis : {chart->BottomAxis(), chart->LeftAxis()})
    if (auto* value = qobject_cast<QValueAxis*>(axis)) value->setTickInterval(1e300);
}

void FitTickIntervals(gb::charts::TChartView* chart) {
  for (QAbstractAxis* axis : {chart->BottomAxis(), chart->LeftAxis()}) {
    auto* value = qobject_cast<QValueAxis*>(axis);
    if (!value) continue;
    const double span = value->max() - value->min();
    if (!(span > 0) || !std::isfinite(span)) continue;
    // 1, 2, 2.5 or 5 times a power of ten, about eight steps.
    const double raw = span / 8;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    const double step = (norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 2.5 ? 2.5 : norm <= 5 ? 5 : 10) * magnitude;
    value->setTickType(QValueAxis::TicksDynamic);
    value->setTickAnchor(std::ceil(value->min() / step) * step);
    value->setTickInterval(step);
  }
}

QPushButton* CalculateButton(QWidget* parent, QAction* action, const QString& buttonName) {
  auto* button = new QPushButton(action->text(), parent);
  button->setObjectName(buttonName);
  button->setDefault(true);
  button->setAutoDefault(true);
  QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
  return button;
}

}  // namespace gb::matwin
