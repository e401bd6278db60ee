#include "MatPageSupport.h"

#include <QAction>
#include <QPushButton>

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
  chart->AddPoints(series, curve.points);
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
