// The accessibility benchmarks of gaussbench_gui_bench keep their windows
// between runs; main() releases them while the application still exists.
#pragma once

namespace gb::bench {
void ReleaseAccessibilityWindows();
}
