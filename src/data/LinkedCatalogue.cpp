// Linked into every program that carries the catalogue store itself (the
// tests, the tools and the benchmarks: CMake target gb_gui), before main:
// hands the store's maker to the program's start, which then loads no library.
#include "TDm.h"

namespace {

[[maybe_unused]] const bool handedOver = [] {
  gb::data::SetLinkedCatalogueMaker([]() -> gb::data::TCatalogue* { return new gb::data::TDm; });
  return true;
}();

}  // namespace
