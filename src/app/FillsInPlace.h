// Painting stays on the thread that paints.
//
// Qt's raster engine splits a fill (or an image conversion or scaling) of more
// than about a hundred lines into pieces, hands them to a thread pool and
// waits until every piece is done. A window is mostly such fills: the
// backgrounds, frames and panels of its widgets, a few hundred lines each.
// For those the hand-off costs more than the fill: the painting thread wakes a
// pool thread per piece and waits for it, and on a virtual machine every
// wake-up is a round trip through the host. Opening a core window took
// 11-15 ms with the pool and 7-11 ms without it (gaussbench_gui_bench), and
// varied half as much. At start the icons painted ahead on the warm-up thread
// made the pool start its threads while the main window was being built.
//
// Newer Qt gives these pieces a pool of their own, with a switch to turn it
// off (QT_NO_GUI_THREADPOOL), which the program sets. The Qt 6.4 of Debian
// 12 has no switch and uses its global pool, so there this unit gives the
// program its own QThreadPool::start for functions: a function handed to the
// global pool runs at once, on the caller's thread. In Qt 6.4 only Qt's GUI
// module hands functions to the global pool, and only such pieces, which the
// caller waits for anyway. Everything else (other pools, QRunnables, and so
// QtConcurrent) goes to a pool thread as before; the program itself hands no
// function to the global pool: it would run in place.
#pragma once

namespace gb::app {

// Sets Qt's own switch where it has one. Called by the application object,
// before anything is painted; linking it in also brings in QThreadPool::start.
void KeepFillsInPlace();

}  // namespace gb::app
