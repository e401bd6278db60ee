// The program's icons, painted at run time (no image files to ship).
#pragma once

#include <QIcon>
#include <utility>
#include <vector>

class QPainter;
class QRectF;

namespace gb::app {

enum class IconKind {
  Material,       // a hysteresis loop
  Core,           // an E core with its winding
  Adviser,        // design points and their Pareto front
  Print,          // a printer
  ClearChart,     // a chart crossed out
  CopyChart,      // two sheets
  ChartSettings,  // a chart with slider knobs
  Export,         // a table with an arrow
  Exit,
  Options,
  Help,
  Document,
  Web,
  Licence,
  About,
  Program,        // the program's own icon: a wound toroid
  MoreRight,      // a bar's button to the items that do not fit: a double chevron »
  MoreDown,       // the same, pointing down
};

QIcon MakeIcon(IconKind kind);

// Paints the pictures of these icons at these sizes (pixels) ahead, on any
// thread: an icon of the kind shown at one of these sizes takes its picture
// instead of painting it then. For the icons the main window shows first.
// Icons with lettering are not painted ahead (text is laid out on the
// main thread).
void PaintIconsAhead(const std::vector<std::pair<IconKind, int>>& icons);

// The program logo (a wound toroid), drawn into `bounds`.
void PaintLogo(QPainter& painter, const QRectF& bounds);

}  // namespace gb::app
