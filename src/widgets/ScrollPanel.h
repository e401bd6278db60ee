// The side panel of a page (inputs, results, buttons) inside a vertical
// scroll area: at a small window size or a large font every control stays
// reachable, and the chart beside it takes the space that is left.
#pragma once

#include <QScrollArea>

class QLayout;
class QWidget;

namespace gb::widgets {

// Wraps `content` (a layout with the panel's controls) in a scroll area that
// scrolls vertically, is as wide as the content wants (plus the scroll bar)
// and never scrolls sideways.  The caller adds the result to the page.
QScrollArea* ScrollPanel(QLayout* content, QWidget* parent);

// The same for a whole page without a chart: the page's layout scrolls both
// ways when the window is smaller than the page.
QScrollArea* ScrollPage(QLayout* content, QWidget* parent);

}  // namespace gb::widgets
