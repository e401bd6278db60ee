#include "DataErrors.h"

namespace gb::data {

namespace {

QString ReadErrorText(CatalogueReadError::Cause cause, const QString& reason) {
  return cause == CatalogueReadError::Cause::Damaged ? QStringLiteral("the catalogue is damaged: %1").arg(reason)
                                                     : reason;
}

}  // namespace

CatalogueReadError::CatalogueReadError(Cause cause, const QString& reason)
    : std::runtime_error(ReadErrorText(cause, reason).toStdString()), cause_(cause), reason_(reason) {}

}  // namespace gb::data
