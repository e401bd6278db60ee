#include "TSettingsForm.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "TGaussbenchApplication.h"
#include "TMyFontClass.h"

namespace gb::app {

using namespace gb::widgets;  // the shared widgets and helpers the shell is built from

std::optional<QFont> ChooseFontWithDialog(const QFont& initial, QWidget* parent) {
  QFontDialog dialog(initial, parent);
  dialog.setObjectName(QStringLiteral("dlgFontMain"));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.selectedFont();
}

TSettingsForm::TSettingsForm(TMyFontClass& appFont, QWidget* parent)
    : QDialog(parent), TTamiqForm(this), appFont_(appFont), chooser_(ChooseFontWithDialog) {
  setObjectName(QStringLiteral("SettingsForm"));
  setWindowTitle(QStringLiteral("Options"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setMinimumSize(225, 174);

  auto* label = new QLabel(QStringLiteral("Current font"), this);
  label->setObjectName(QStringLiteral("lblCurrentFont"));
  edtFont_ = new QLineEdit(this);
  edtFont_->setObjectName(QStringLiteral("edtFont"));
  edtFont_->setReadOnly(true);
  label->setBuddy(edtFont_);
  btnChange_ = new QPushButton(QStringLiteral("Change"), this);
  btnChange_->setObjectName(QStringLiteral("btnChange"));
  btnChange_->setAutoDefault(false);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));

  auto* grid = new QGridLayout;
  grid->addWidget(label, 0, 0, 1, 2);
  grid->addWidget(edtFont_, 1, 0);
  grid->addWidget(btnChange_, 1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addWidget(buttons);

  connect(btnChange_, &QPushButton::clicked, this, Guarded([this] { btnChangeClick(); }));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  ShowFont();
  resize(300, 174);
  FinishCreate();
}

void TSettingsForm::ShowFont() { edtFont_->setText(TMyFontClass::FontText(appFont_.ApplicationFont())); }

void TSettingsForm::btnChangeClick() {
  std::optional<QFont> chosen = chooser_(appFont_.ApplicationFont(), this);
  if (!chosen) return;
  if (chosen->pointSize() > TMyFontClass::kMaxFontSize) chosen->setPointSize(TMyFontClass::kMaxFontSize);
  if (chosen->pointSize() > 0 && chosen->pointSize() < TMyFontClass::kMinFontSize)
    chosen->setPointSize(TMyFontClass::kMinFontSize);
  appFont_.SetApplicationFont(*chosen);
  ShowFont();
  appFont_.SetActualFont(this);
  emit FontChanged();
}

void TSettingsForm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) appFont_.SetActualFont(this);
}

}  // namespace gb::app
