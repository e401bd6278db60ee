// Page "µe vs. T": curves of the effective permeability of the selected core
// (with an air gap) over temperature, or its relative change against T1.
#pragma once

#include <QWidget>

#include "calc/UeT.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace gb::widgets {
class TNumEdit;
}
namespace gb::charts {
class TChartView;
}

namespace gb::corewin {

class TCoreForm;

class TUeTPage : public QWidget {
  Q_OBJECT

 public:
  TUeTPage(TCoreForm& form, QWidget* parent);

  gb::charts::TChartView* Chart() const { return chart_; }

  // Adds one curve for the current selection and inputs.
  void DrawUeTCurve();
  // µe at 25 °C into its box.
  void CalculateUe25();
  // "Calculate": a curve, then µe at 25 °C (each warning once).
  void acUevsTExecute();
  // Entering the page and a new core or material: as "Calculate", so that
  // µe at 25 °C never belongs to an earlier selection.
  void SelectionChanged();
  // A new core or material while the page is not computing: µe at 25 °C of
  // another selection is emptied.
  void DropStaleResults();
  // Mode switches: clear the chart, then one curve in the new mode.
  void rbUeTClick();
  void rbUeTTClick();
  // The data-point reader.
  void ShowReading(const QPointF& value);

 private:
  void SetMode(bool relative);
  gb::calc::TUeTInputs Inputs() const;
  void Show(const gb::calc::TUeTResults& r);
  void ShowMue25(const std::optional<double>& mue25);
  QString SelectionKey() const;

  TCoreForm& form_;
  gb::charts::TChartView* chart_ = nullptr;
  QLineEdit* lbledtueT_ = nullptr;
  QLineEdit* lbledtueue_ = nullptr;
  QLabel* lblUeue_ = nullptr;
  gb::widgets::TNumEdit* neUes_ = nullptr;
  gb::widgets::TNumEdit* neMue25_ = nullptr;
  QRadioButton* rbUeT_ = nullptr;
  QRadioButton* rbUeTT_ = nullptr;
  gb::widgets::TNumEdit* neUeTemp_ = nullptr;
  bool relativeShown_ = false;  // the mode the chart's curves are drawn in
  QString resultsFor_;          // the selection µe (T=25°C) belongs to ("" = none shown)
};

}  // namespace gb::corewin
