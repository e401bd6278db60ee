// Page "µi vs. T": initial permeability over temperature, one curve per
// material, and the interpolating reader.
#pragma once

#include <QPointF>
#include <QWidget>

class QAction;

namespace gb::widgets {
class TNumEdit;
}
namespace gb::charts {
class TChartView;
}

namespace gb::matwin {

class TMaterialPropertiesForm;

class TMuiTPage : public QWidget {
  Q_OBJECT

 public:
  TMuiTPage(TMaterialPropertiesForm& form, QWidget* parent);

  gb::charts::TChartView* Chart() const { return chart_; }
  QAction* acUiTCalc() const { return acUiTCalc_; }
  void AddMuiTCurve();
  void tsuiTShow();
  void acUiTCalcExecute();
  void ShowReading(const QPointF& value);

 private:
  TMaterialPropertiesForm& form_;
  gb::charts::TChartView* chart_ = nullptr;
  gb::widgets::TNumEdit* neuiT_ = nullptr;
  gb::widgets::TNumEdit* neuiui_ = nullptr;
  QAction* acUiTCalc_ = nullptr;
};

}  // namespace gb::matwin
