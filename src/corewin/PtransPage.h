// Page "Ptrans": flux density sweep, current density and transferable power
// of a transformer on the selected core and material.
#pragma once

#include <QWidget>

class QLineEdit;
class QRadioButton;

namespace gb::widgets {
class TNumEdit;
}

namespace gb::corewin {

class TCoreForm;

class TPtransPage : public QWidget {
  Q_OBJECT

 public:
  TPtransPage(TCoreForm& form, QWidget* parent);

  // "Calculate"; also run when a core or material is picked on this page.
  void CalculatePtrans();
  // "Get Rac/Rdc from wire calculation".
  void btnRacRdcClick();
  // Presets from the selection: the core type's Rth, the material's dT/2
  // into both temperature rises (and its dT into the read-only box).
  void PresetRth(double rth);
  void PresetTemperatureRise(double dT, double dt2);
  // Empties the three results (every input change does).
  void ClearResults();
  // A new core or material: results of another selection are emptied.
  void DropStaleResults();

  int ConverterType() const;
  void SetConverterType(int item);

 private:
  TCoreForm& form_;
  gb::widgets::TNumEdit* nePRth_ = nullptr;
  gb::widgets::TNumEdit* nePFreq_ = nullptr;
  QRadioButton* converters_[3] = {nullptr, nullptr, nullptr};
  gb::widgets::TNumEdit* nePTfCu_ = nullptr;
  gb::widgets::TNumEdit* neRacRdc_ = nullptr;
  QLineEdit* dbedtTmax_ = nullptr;
  gb::widgets::TNumEdit* nePTCu_ = nullptr;
  gb::widgets::TNumEdit* nePTFe_ = nullptr;
  gb::widgets::TNumEdit* nePdB_ = nullptr;
  gb::widgets::TNumEdit* nePS_ = nullptr;
  gb::widgets::TNumEdit* nePTrans_ = nullptr;
  QString resultsFor_;  // the selection the shown results belong to ("" = none shown)

  QString SelectionKey() const;
};

}  // namespace gb::corewin
