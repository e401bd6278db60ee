// Page "Hysteresis": static loops B(H) at 25 or 100 °C, one per material and
// temperature, zoom in and out, and the data-point reader.
#pragma once

#include <QPointF>
#include <QWidget>

namespace gb::widgets {
class TNumEdit;
}
namespace gb::charts {
class TChartView;
}

namespace gb::matwin {

class TMaterialPropertiesForm;

class THysteresisPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kZoomStep = 10;  // percent

  THysteresisPage(TMaterialPropertiesForm& form, QWidget* parent);

  gb::charts::TChartView* Chart() const { return chart_; }
  // The loop of the selected material at the chosen temperature, once.
  void AddHysteresisCurve();
  void tsHysteresisShow();
  void btnZoomInClick();
  void btnZoomOutClick();
  void ShowReading(const QPointF& value);

 private:
  TMaterialPropertiesForm& form_;
  gb::charts::TChartView* chart_ = nullptr;
  gb::widgets::TNumEdit* neHystB_ = nullptr;
  gb::widgets::TNumEdit* neHystH_ = nullptr;
};

}  // namespace gb::matwin
