#include "TChildWindows.h"

namespace gb::widgets {

namespace {
TChildWindows* linked = nullptr;
}

TChildWindows* LinkedChildWindows() { return linked; }

void SetLinkedChildWindows(TChildWindows* windows) { linked = windows; }

}  // namespace gb::widgets
