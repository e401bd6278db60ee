// Page "µ' - µ'' vs. f": one of seven quantities of the complex permeability
// over frequency on logarithmic axes, the self-widening left axis, and the
// interpolating reader.
#pragma once

#include <QPointF>
#include <QWidget>

class QAction;
class QLabel;

namespace gb::widgets {
class TNumEdit;
}
namespace gb::charts {
class TChartView;
}

namespace gb::matwin {

class TMaterialPropertiesForm;

class TComplexPage : public QWidget {
  Q_OBJECT

 public:
  TComplexPage(TMaterialPropertiesForm& form, QWidget* parent);

  gb::charts::TChartView* Chart() const { return chart_; }
  QAction* acCalcComplexPerm() const { return acCalcComplexPerm_; }

  // DrawCurve true adds a curve; false is the reader's calculation.
  void ComplexPermeabilityCurve(bool DrawCurve);
  void rgParamClick();
  void acCalcComplexPermExecute();
  // Entering the page: no curves, left-axis maximum := minimum + 1.
  void ResetChart();
  void ShowReading(const QPointF& value);

 private:
  QString ReadingKey() const;
  void ClearReading();

  TMaterialPropertiesForm& form_;
  gb::charts::TChartView* chart_ = nullptr;
  QLabel* lbluiRes_ = nullptr;
  gb::widgets::TNumEdit* neuiFreq_ = nullptr;
  gb::widgets::TNumEdit* neuiRes_ = nullptr;
  QAction* acCalcComplexPerm_ = nullptr;
  QString readingFor_;  // the material and parameter the reader's value belongs to ("" = none)
};

}  // namespace gb::matwin
