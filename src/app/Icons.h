// The program's icons, painted at run time (no image files to ship).
#pragma once

#include <QIcon>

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
};

QIcon MakeIcon(IconKind kind);

// The program logo (a wound toroid), drawn into `bounds`.
void PaintLogo(QPainter& painter, const QRectF& bounds);

}  // namespace gb::app
