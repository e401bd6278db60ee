// Page "Harm. distortion": k3c, the third harmonic that the core's hysteresis
// adds to a transformer, from either description of the transformer (turn
// ratio, L1, R1, R2, fCu, or turns, AL and wire diameters).  The page reads
// its fields, calls the distortion calculation and writes back what comes.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;

namespace gb::widgets {
class TNumEdit;
}

namespace gb::corewin {

class TCoreForm;

class THarmDistPage : public QWidget {
  Q_OBJECT

 public:
  THarmDistPage(TCoreForm& form, QWidget* parent);

  // "Calculate", also run by a new core or material pick on this page.
  void CalculateHarmonicDistortion();
  // Mode switch: exactly one description is the input.
  void cbInput1Click();
  void cbInput2Click();
  // Enables or disables the inputs of a group (not its check box and labels).
  static void EnableGroupInputs(QGroupBox* group, bool enable);
  // A new core or material: k3c of another selection is emptied.
  void DropStaleResults();

 private:
  void FillLists();
  void DropResult();
  QString SelectionKey() const;

  TCoreForm& form_;
  gb::widgets::TNumEdit* neccFreq_ = nullptr;
  gb::widgets::TNumEdit* neccRs_ = nullptr;
  gb::widgets::TNumEdit* neccVolt_ = nullptr;
  gb::widgets::TNumEdit* neccRl_ = nullptr;
  QComboBox* cbccTemp_ = nullptr;
  gb::widgets::TNumEdit* neccK3C_ = nullptr;
  QGroupBox* gbInput1_ = nullptr;
  QGroupBox* gbInput2_ = nullptr;
  QCheckBox* cbInput1_ = nullptr;
  QCheckBox* cbInput2_ = nullptr;
  gb::widgets::TNumEdit* neInput1N1_ = nullptr;
  gb::widgets::TNumEdit* neInput1N2_ = nullptr;
  gb::widgets::TNumEdit* neInput1L1_ = nullptr;
  gb::widgets::TNumEdit* neInput1R1_ = nullptr;
  gb::widgets::TNumEdit* neInput1R2_ = nullptr;
  gb::widgets::TNumEdit* neInput1fCu_ = nullptr;
  gb::widgets::TNumEdit* neInput2N1_ = nullptr;
  gb::widgets::TNumEdit* neInput2N2_ = nullptr;
  gb::widgets::TNumEdit* neInput2Al_ = nullptr;
  QComboBox* cbInput2D1_ = nullptr;
  QComboBox* cbInput2D2_ = nullptr;
  QString resultsFor_;  // the selection k3c belongs to ("" = none shown)
};

}  // namespace gb::corewin
