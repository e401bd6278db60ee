// The base of every window of the program: a minimum size rule, the display
// scale, and a small command/status protocol.
//
// Our windows are of different Qt kinds (the main window is a QMainWindow,
// dialogs are QDialogs, child windows plain QWidgets), so this is a mixin
// beside the Qt base class rather than a base class of its own: it decorates
// the widget handed to its constructor.  A window builds its controls and
// then calls FinishCreate(), which applies the rules to what it built.
#pragma once

#include <cstdint>

class QWidget;

namespace gb::widgets {

// Commands a window can be given (values in this order).
enum TamiqFormCommand : std::uint8_t {
  tfcEdit = 0,
  tfcView = 1,
  tfcCreate = 2,
  tfcMultiple = 3,
  tfcUpdate = 4,
  tfcDelete = 5,
  tfcSearch = 6,
  tfcClose = 7,
};

// Statuses a window can be in (values in this order).
enum enmTamiqFormStatus : std::uint8_t {
  tfsClosed = 0,
  tfsOpen = 1,
  tfsOK = 2,
  tfsCancel = 3,
  tfsError = 4,
  tfsCreate = 5,
  tfsEdit = 6,
  tfsDelete = 7,
  tfsView = 8,
  tfsSave = 9,
  tfsDoSelect = 10,
  tfsSearch = 11,
  tfsUpdate = 12,
  tfsSubForm = 13,
};

// Display scale in percent for a dots-per-inch value: dpi * 100 / 96,
// integer division (96 -> 100, 120 -> 125, 144 -> 150).
int DisplayScalePercent(int dotsPerInch);

class TTamiqForm {
 public:
  // Minimum size a window gets when its own design sets none.
  static constexpr int kDefaultMinimumHeight = 450;
  static constexpr int kDefaultMinimumWidth = 400;

  explicit TTamiqForm(QWidget* form);
  virtual ~TTamiqForm();
  TTamiqForm(const TTamiqForm&) = delete;
  TTamiqForm& operator=(const TTamiqForm&) = delete;

  QWidget* Form() const { return form_; }

  // The last command given; assigning one stores it and runs OnCommand.
  TamiqFormCommand TamiqCommand() const { return fCommand_; }
  void SetTamiqCommand(TamiqFormCommand command);

  enmTamiqFormStatus TamiqFormStatus() const { return status_; }
  void SetTamiqFormStatus(enmTamiqFormStatus status) { status_ = status; }

  // The display scale in percent, recorded by FinishCreate.  Nothing in the
  // program scales by it; Qt handles high-density screens itself.
  int PixelsPerInch() const { return pixelsPerInch_; }

 protected:
  // Applies the minimum size rule to the window as built and records the
  // display scale.  Call at the end of the window's constructor.
  void FinishCreate();

  // Edit, View, Create and Update set the matching status; Close closes the
  // window (status unchanged); Multiple, Delete and Search do nothing.
  virtual void OnCommand(TamiqFormCommand command);

 private:
  QWidget* form_;
  TamiqFormCommand fCommand_ = tfcEdit;
  enmTamiqFormStatus status_ = tfsClosed;
  int pixelsPerInch_ = 100;
};

}  // namespace gb::widgets
