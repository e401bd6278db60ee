// Small pieces the material pages share: the reader's number boxes, the
// curve-tag check and drawing a computed curve.
#pragma once

#include <QString>

#include "calc/Curve.h"

class QAction;
class QPushButton;
class QWidget;

namespace gb::widgets {
class TNumEdit;
}
namespace gb::charts {
class TChartView;
}

namespace gb::matwin {

// A centred number box of the data-point reader.
gb::widgets::TNumEdit* ReaderEdit(QWidget* parent, const QString& name, int decimals, bool readOnly,
                                  const QString& caption);
// Whether a curve of the chart carries `tag`.
bool HasCurveTag(const gb::charts::TChartView* chart, int tag);
// Adds the curve with AddNewSeries (kind 1 or 3) and its points.
void DrawCurve(gb::charts::TChartView* chart, int kind, const gb::calc::TCurve& curve);

// A "Calculate" button bound to `action` (category "Calculate"), the page's default button.
QPushButton* CalculateButton(QWidget* parent, QAction* action, const QString& buttonName);

}  // namespace gb::matwin
