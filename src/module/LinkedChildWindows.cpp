// Linked into every program that carries the child windows itself (the
// tests, the tools and the benchmarks: CMake target gb_gui), before main:
// hands the windows to the main window, which then loads no module.
#include "ChildWindows.h"

namespace {

[[maybe_unused]] const bool handedOver = [] {
  gb::widgets::SetLinkedChildWindows(&gb::module::ChildWindows());
  return true;
}();

}  // namespace
