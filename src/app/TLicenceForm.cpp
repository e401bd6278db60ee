/*
 * Shows the licence text in a read-only text box above an OK button that accepts the dialog. The
 * vertical scroll bar is always shown. LicenceText supplies the text. The constructor gives the
 * form, the text box and the OK button object names.
 */
#include "TLicenceForm.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gb::app {

using namespace gb::widgets;  // the shared widgets and helpers the shell is built from

// Returns the same fixed text on every call. Its last section repeats the note on the material
// data that the about box also shows.
QString LicenceText() {
  return QStringLiteral(
      "GAUSSBENCH LICENCE AGREEMENT\n"
      "\n"
      "Copyright (c) the Gaussbench authors.\n"
      "\n"
      "Permission is hereby granted, free of charge, to any person obtaining a copy of this software and "
      "associated documentation files (the \"Software\"), to deal in the Software without restriction, including "
      "without limitation the rights to use, copy, modify, merge, publish, distribute, sublicense, and/or sell "
      "copies of the Software, and to permit persons to whom the Software is furnished to do so, subject to the "
      "following conditions:\n"
      "\n"
      "The above copyright notice and this permission notice shall be included in all copies or substantial "
      "portions of the Software.\n"
      "\n"
      "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT "
      "LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO "
      "EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER "
      "IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE "
      "USE OR OTHER DEALINGS IN THE SOFTWARE.\n"
      "\n"
      "ABOUT THE RESULTS\n"
      "\n"
      "Gaussbench is a design aid. Its results are estimates from closed-form models and from the material and "
      "core data in its catalogue. The material data shipped with the program are representative model data for "
      "design exploration, not a supplier's data sheet. Check every design against the data of the parts you "
      "actually use and by measurement before relying on it.\n");
}

TLicenceForm::TLicenceForm(QWidget* parent) : QDialog(parent), TTamiqForm(this) {
  setObjectName(QStringLiteral("LicenceForm"));
  setWindowTitle(QStringLiteral("Licence"));
  // CustomizeWindowHint turns off the platform's default frame buttons, so only the title, the
  // system menu and the close button listed here appear.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);

  mmoLicence_ = new QPlainTextEdit(this);
  mmoLicence_->setObjectName(QStringLiteral("mmoLicence"));
  mmoLicence_->setReadOnly(true);
  // With the bar always present, the width left for the text does not depend on whether the text
  // overflows.
  mmoLicence_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mmoLicence_->setPlainText(LicenceText());

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
  // OK accepts the dialog, which ends exec() in TMainForm::acLicenceExecute.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  // Stretch 1: on a resize the text box takes all extra height, and the button row keeps its own
  // height.
  layout->addWidget(mmoLicence_, 1);
  layout->addWidget(buttons);

  resize(520, 450);
  FinishCreate();
}

}  // namespace gb::app
