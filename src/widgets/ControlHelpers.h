// Helpers every window uses for its input controls: the items of filled
// lists and the key of the selected item, and uniform enabling, disabling
// and checking of inputs.  Filling lists from catalogue rows: DataSetLists.h.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

class QAbstractButton;
class QAction;
class QComboBox;
class QGroupBox;
class QWidget;

namespace gb::widgets {

// An item of a filled list: its text and, unless the list was filled
// without keys, the integer key attached to it.
struct TStringItem {
  QString Text;
  QVariant Id;  // int, or invalid when no key is attached
};
using TStringItems = QList<TStringItem>;

// The IDField value that fills a list without keys.
inline QString NoIdField() { return QStringLiteral("{No ID}"); }

// The key attached to the selected item; -1 when nothing is selected, 0
// when the item has no key.
int IDFromCombo(const QComboBox* Combo);

// Selects the first item whose text equals Str, letter case ignored, and
// returns true; changes nothing and returns false when there is none.  The
// drop-down emits currentIndexChanged (but not activated, which stays the
// signal of the user's own choices).
bool PositionComboToStr(QComboBox* Combo, const QString& Str);

// Background colours of input controls.
QColor DisabledControlColor();  // the tooltip background
// The WCAG contrast ratio of two colours (1 … 21).
double ContrastRatio(const QColor& a, const QColor& b);
// `preferred`, or the nearest shade of it towards black or white that reads
// on `background` with a contrast of at least `ratio`.
QColor ReadableOn(const QColor& background, const QColor& preferred, double ratio = 4.5);
QColor EnabledControlColor();   // the ordinary input background
QColor FailedControlColor();    // #FF6262

// Disables a control and gives it the disabled background, or enables it
// with the ordinary background.
void DisableControl(QWidget* Control);
void EnableControl(QWidget* Control);

// The input background a control shows (its palette's base colour).
QColor ControlColor(const QWidget* Control);

// A push button for a command: a click triggers it, and the button is
// enabled as the command is, now and after every change.
void BindButton(QAbstractButton* button, QAction* action);

// Lays out now what a window or page just shown left to the event loop, and
// joins the painting its widgets asked for.  Layouts settle one level per
// turn of the loop, a tab widget repaints whole at each, and each widget
// shown asks for its own painting: settled at once, the window is painted
// once.
void SettleLayouts();

// Run by the calculation windows once their controls exist: every control
// keeps its own size and style from now on (its family still follows the
// window), and every group box whose "tag" property is 0 or absent gets the
// heading style, 10 points bold.  With `Heading`, for a part made after the
// window (a page first shown later): its controls take the window's font as
// it is now (those inside a heading keep it as their own), and its headings
// take that heading's size and weight, so they match the window's as the
// user's font has set them.
void SetGroupBoxHeaderCaptions(QWidget* Owner, const QGroupBox* Heading = nullptr);

// An empty one-line edit (also a spin box's text, or an editable drop-down)
// fails: the warning "This field must be filled!", the failed colour and the
// keyboard focus; false.  A filled one gets the ordinary colour back; true.
// Other controls pass.
bool CheckDataInControl(QWidget* Control);

// A dialog shows the font and colours the user chose, as the window it
// belongs to does (a window does not take them from its parent by itself).
void FollowParentFont(QWidget* dialog);

}  // namespace gb::widgets
