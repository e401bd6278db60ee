#include "Catalogue.h"

namespace gb::data {

namespace {
TCatalogueMaker linked = nullptr;
}

TCatalogueMaker LinkedCatalogueMaker() { return linked; }

void SetLinkedCatalogueMaker(TCatalogueMaker maker) { linked = maker; }

}  // namespace gb::data
