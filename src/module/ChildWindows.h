// The child windows module: the core calculations window, the material
// properties window and the chart commands, behind the interface the main
// window knows (widgets/TChildWindows.h).  The program loads it as a shared
// module, libgaussbench-windows.so, on first use and finds it through the
// entry point below; programs that link the windows in get them from
// ChildWindows() directly.
#pragma once

#include "widgets/TChildWindows.h"

namespace gb::module {

// The one implementation, made on the first call.
gb::widgets::TChildWindows& ChildWindows();

}  // namespace gb::module

// The module's entry point, found by name when the module is loaded.
extern "C" gb::widgets::TChildWindows* gaussbench_child_windows();
