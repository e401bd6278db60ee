// The options of "Export SPICE model…" on the DC-BIAS page: Rac at a
// frequency (with the winding's layers) and the core loss at a frequency and
// flux amplitude; an empty box (or 0) leaves the option out.
#pragma once

#include <QDialog>

#include "calc/SpiceModel.h"

namespace gb::widgets {
class TNumEdit;
}

namespace gb::corewin {

class TSpiceExportDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TSpiceExportDialog(QWidget* parent);

  // The options as typed (an empty box is 0); throws InvalidNumericValue for
  // a text that is no number.  The ranges are the export's to check.
  gb::calc::TSpiceOptions Options();

  // OK: a text that is no number, or options the export refuses, are said
  // here and the dialog stays open on the box concerned.
  void accept() override;

 private:
  gb::widgets::TNumEdit* racF_ = nullptr;
  gb::widgets::TNumEdit* layers_ = nullptr;
  gb::widgets::TNumEdit* lossF_ = nullptr;
  gb::widgets::TNumEdit* lossB_ = nullptr;
};

}  // namespace gb::corewin
