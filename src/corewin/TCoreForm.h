// The core calculations window: the selection band (core type, variants,
// material, temperature, turns) over nine calculation pages.
#pragma once

#include <QWidget>

class QTabWidget;

namespace gb::data {
class TDm;
}
namespace gb::charts {
class TChartView;
}

namespace gb::corewin {

class TCoreForm : public QWidget {
  Q_OBJECT

 public:
  enum Page {
    DataOverview = 0,
    AlValue = 1,
    UeT = 2,
    PTrans = 3,
    Bias = 4,
    HarmDist = 5,
    WireCalc = 6,
    Nonsinus = 7,
    Impedance = 8,
  };

  explicit TCoreForm(gb::data::TDm& dm, QWidget* parent = nullptr);
  ~TCoreForm() override;

  QTabWidget* pgMain() const { return pgMain_; }
  // Re-filters the lists for the active page and runs the page's entry step.
  void pgMainChange();
  // The chart the chart commands act on, or nullptr on pages without one.
  gb::charts::TChartView* ActiveChart() const;

 private:
  gb::data::TDm& dm_;
  QTabWidget* pgMain_ = nullptr;
};

}  // namespace gb::corewin
