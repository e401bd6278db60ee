// Page "Non-sinusoidal core loss density": the loss density of a power grade
// under the flux waveform of a switching converter, by the equivalent-
// frequency method and by the iGSE, with the loss over f, B or T and the
// loss ratio over the duty cycle.
#pragma once

#include <QPointF>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLabel;
class QRadioButton;
class QTabWidget;

namespace gb::widgets {
class TNumEdit;
}
namespace gb::charts {
class TChartView;
}

namespace gb::corewin {

class TCoreForm;

class TNonsinusPage : public QWidget {
  Q_OBJECT

 public:
  TNonsinusPage(TCoreForm& form, QWidget* parent);

  // The chart of the inner page that is shown.
  gb::charts::TChartView* ActiveChart() const;
  gb::charts::TChartView* SinPvChart() const { return sinPvChart_; }
  gb::charts::TChartView* SinDutyCycleChart() const { return sinDutyCycleChart_; }

  // "Calculate".
  void CalculateCoreLossDensity();
  // The extinction cycle is shown for the discontinuous flyback only.
  void cbSinConverterChange();
  // x-axis choice: empties the loss chart, then "Calculate".
  void rgSinParameterClick(int item);
  // Inner page change: empties the chart coming into view, then "Calculate".
  void pgSinusChange();
  // Data-point readers.
  void SinPvChartMouseMove(const QPointF& value);
  void SinDutyCycleChartMouseMove(const QPointF& value);
  // A new material: results of another grade are emptied.
  void DropStaleResults();

 private:
  // Empties the result boxes (an input refused).
  void ClearResults();
  int XAxisItem() const;

  TCoreForm& form_;
  QComboBox* cbSinConverter_ = nullptr;
  QComboBox* cbSinFreq_ = nullptr;
  QComboBox* cbSinFluxDen_ = nullptr;
  QComboBox* cbSinTemperature_ = nullptr;
  gb::widgets::TNumEdit* neSinDelta_ = nullptr;
  gb::widgets::TNumEdit* neSinCicle_ = nullptr;
  QLabel* lblExtinCycle_ = nullptr;
  gb::widgets::TNumEdit* neSinEqFreq_ = nullptr;
  gb::widgets::TNumEdit* neSinCoreLossConv_ = nullptr;
  gb::widgets::TNumEdit* neSinCoreLoss_ = nullptr;
  gb::widgets::TNumEdit* neSinCorePv_ = nullptr;
  gb::widgets::TNumEdit* neSinCoreLossIgse_ = nullptr;
  QLabel* lblSinPvX_ = nullptr;
  QLabel* lblSinPvY_ = nullptr;
  QTabWidget* pgSinus_ = nullptr;
  QButtonGroup* rgSinParameter_ = nullptr;
  gb::charts::TChartView* sinPvChart_ = nullptr;
  gb::charts::TChartView* sinDutyCycleChart_ = nullptr;
  QString resultsFor_;  // the material the shown results belong to ("" = none shown)
};

}  // namespace gb::corewin
