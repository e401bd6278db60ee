#include "TTamiqForm.h"

#include <QWidget>

namespace gb::widgets {

int DisplayScalePercent(int dotsPerInch) { return dotsPerInch * 100 / 96; }

TTamiqForm::TTamiqForm(QWidget* form) : form_(form) {}

TTamiqForm::~TTamiqForm() = default;

void TTamiqForm::SetTamiqCommand(TamiqFormCommand command) {
  fCommand_ = command;
  OnCommand(command);
}

void TTamiqForm::FinishCreate() {
  if (form_->minimumHeight() <= 0) form_->setMinimumHeight(kDefaultMinimumHeight);
  if (form_->minimumWidth() <= 0) form_->setMinimumWidth(kDefaultMinimumWidth);
  pixelsPerInch_ = DisplayScalePercent(form_->logicalDpiY());
}

void TTamiqForm::OnCommand(TamiqFormCommand command) {
  switch (command) {
    case tfcEdit:
      status_ = tfsEdit;
      break;
    case tfcView:
      status_ = tfsView;
      break;
    case tfcCreate:
      status_ = tfsCreate;
      break;
    case tfcUpdate:
      status_ = tfsUpdate;
      break;
    case tfcClose:
      form_->close();
      break;
    case tfcMultiple:
    case tfcDelete:
    case tfcSearch:
      break;
  }
}

}  // namespace gb::widgets
