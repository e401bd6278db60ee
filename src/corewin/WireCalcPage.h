// Page "Wire calculation": wire size, fill factor and DC resistance of a
// winding on the selected core, and Rac/Rdc over frequency as curves.
#pragma once

#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;

namespace gb::widgets {
class TNumEdit;
}
namespace gb::charts {
class TChartView;
}

namespace gb::corewin {

class TCoreForm;

class TWireCalcPage : public QWidget {
  Q_OBJECT

 public:
  TWireCalcPage(TCoreForm& form, QWidget* parent);

  gb::charts::TChartView* Chart() const { return chart_; }

  // The page calculation; `interactive` is set by the command and clear when
  // the page is entered (no warning about N then, no Rac).
  void CalculateWire(bool interactive);
  void acWireCalcExecute() { CalculateWire(true); }
  // The data-point reader.
  void ShowReading(const QPointF& value);

  // The bare diameter of the chosen wire in mm; 0 while none is chosen.
  double wireLength() const { return wireLength_; }
  // Rac/Rdc at f of the Rac shown, unrounded (Ptrans takes it); none while no
  // Rac is shown for the wire and Rdc shown.
  std::optional<double> RacRdc() const { return racRdc_; }
  // A new core: results computed for another one are emptied (the page
  // computes when it is entered and on its command).
  void DropStaleResults();

 private:
  TCoreForm& form_;
  gb::charts::TChartView* chart_ = nullptr;
  gb::widgets::TNumEdit* neLayer_ = nullptr;
  gb::widgets::TNumEdit* neNTotal_ = nullptr;
  gb::widgets::TNumEdit* neFw_ = nullptr;
  QLineEdit* edtWireD_ = nullptr;
  gb::widgets::TNumEdit* neRdc_ = nullptr;
  gb::widgets::TNumEdit* neWireFreq_ = nullptr;
  gb::widgets::TNumEdit* neDP_ = nullptr;
  gb::widgets::TNumEdit* neRac_ = nullptr;
  QLabel* lblRacRdc_ = nullptr;
  QLabel* lblRacFreq_ = nullptr;
  double wireLength_ = 0;
  std::optional<double> racRdc_;

  QString resultsFor_;  // the core the shown results belong to ("" = none shown)

  // Empties the result boxes (inputs refused, or no wire fits them).
  void ClearResults();
  // Empties d_p and Rac (a new frequency).
  void ClearAcResults();
};

}  // namespace gb::corewin
