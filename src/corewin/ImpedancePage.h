// Page "Impedance Z": |Z| over frequency of N turns on the selected toroid
// in the selected material, and |Z| at one frequency.
#pragma once

#include <QWidget>

class QPushButton;

namespace gb::widgets {
class TNumEdit;
}
namespace gb::charts {
class TChartView;
}

namespace gb::corewin {

class TCoreForm;

class TImpedancePage : public QWidget {
  Q_OBJECT

 public:
  TImpedancePage(TCoreForm& form, QWidget* parent);

  gb::charts::TChartView* Chart() const { return chart_; }

  // draw: a new curve for the selection; otherwise |Z| at the frequency in
  // edtZFreq into edtZ (emptied, with a warning naming the table's
  // frequencies, when the table does not bracket it).
  void CalculateImpedance(bool draw);
  // The data-point reader: writes into the two boxes.
  void ShowReading(const QPointF& value);
  // A new core, material or number of turns: |Z| of another selection is emptied.
  void DropStaleResults();

 private:
  QString SelectionKey() const;
  void ClearReading();
  // Raises the left axis maximum to 1.05·10^k above the largest |Z|; never lowers it.
  void GrowLeftMaximum(double largest);

  TCoreForm& form_;
  gb::charts::TChartView* chart_ = nullptr;
  gb::widgets::TNumEdit* edtZFreq_ = nullptr;
  gb::widgets::TNumEdit* edtZ_ = nullptr;
  QString resultsFor_;  // the selection |Z| belongs to ("" = none shown)
};

}  // namespace gb::corewin
