// The licence window: the program's licence agreement, read-only, with OK.
#pragma once

#include <QDialog>
#include <QString>

#include "widgets/TTamiqForm.h"

class QPlainTextEdit;

namespace gb::app {

// The licence agreement text of Gaussbench.
QString LicenceText();

class TLicenceForm : public QDialog, public gb::widgets::TTamiqForm {
  Q_OBJECT

 public:
  explicit TLicenceForm(QWidget* parent = nullptr);

  QPlainTextEdit* mmoLicence() const { return mmoLicence_; }

 private:
  QPlainTextEdit* mmoLicence_ = nullptr;
};

}  // namespace gb::app
