// The about box: product name, version, credits and contact.
#pragma once

#include <QDialog>
#include <QString>

#include "widgets/TTamiqForm.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace gb::app {

class TAboutBox : public QDialog, public gb::widgets::TTamiqForm {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QLabel* lblVersion() const { return lblVersion_; }

  // Contact shown in the box.
  static QString ContactEmail() { return QStringLiteral("info@gaussbench.example.org"); }
  static QString ContactPhone() { return QStringLiteral("+1 555 0100"); }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void UpdateVersionLabel();

  QLabel* lblVersion_ = nullptr;
};

}  // namespace gb::app
