// The options dialog: shows the application font and lets the user change it.
#pragma once

#include <QDialog>
#include <QFont>
#include <functional>
#include <optional>

#include "widgets/TTamiqForm.h"

class QLineEdit;
class QPushButton;

namespace gb::app {

class TMyFontClass;

class TSettingsForm : public QDialog, public gb::widgets::TTamiqForm {
  Q_OBJECT

 public:
  // Asks the user for a font, preset with `initial`; nothing when cancelled.
  using FontChooser = std::function<std::optional<QFont>(const QFont& initial, QWidget* parent)>;

  explicit TSettingsForm(TMyFontClass& appFont, QWidget* parent = nullptr);

  // Replaces the font dialog (tests answer without a modal dialog).
  void SetFontChooser(FontChooser chooser) { chooser_ = std::move(chooser); }

  QLineEdit* edtFont() const { return edtFont_; }
  QPushButton* btnChange() const { return btnChange_; }

 signals:
  // The application font was changed; the main window re-applies it to
  // its child windows.
  void FontChanged();

 public slots:
  void btnChangeClick();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void ShowFont();

  TMyFontClass& appFont_;
  FontChooser chooser_;
  QLineEdit* edtFont_ = nullptr;
  QPushButton* btnChange_ = nullptr;
};

// The standard font dialog.
std::optional<QFont> ChooseFontWithDialog(const QFont& initial, QWidget* parent);

}  // namespace gb::app
