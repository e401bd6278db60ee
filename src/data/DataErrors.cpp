#include "DataErrors.h"

#include <QSqlError>
#include <sqlite3.h>

namespace gb::data {

namespace {

QString ReadErrorText(CatalogueReadError::Cause cause, const QString& reason) {
  return cause == CatalogueReadError::Cause::Damaged ? QStringLiteral("the catalogue is damaged: %1").arg(reason)
                                                     : reason;
}

}  // namespace

CatalogueReadError::CatalogueReadError(Cause cause, const QString& reason)
    : std::runtime_error(ReadErrorText(cause, reason).toStdString()), cause_(cause), reason_(reason) {}

QString ErrorText(const QSqlError& error) {
  return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

void ThrowIfUnreadable(const QSqlError& error) {
  if (!error.isValid()) return;
  // Qt's SQLite driver gives SQLite's result code (extended codes keep the
  // primary one in their low byte).
  bool ok = false;
  const int code = error.nativeErrorCode().toInt(&ok);
  if (!ok || code <= 0) return;
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      throw CatalogueReadError(CatalogueReadError::Cause::Damaged, ErrorText(error));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      throw CatalogueReadError(CatalogueReadError::Cause::Locked, ErrorText(error));
    default:
      return;
  }
}

void ThrowStorageError(const QSqlError& error) {
  ThrowIfUnreadable(error);
  throw DataError(ErrorText(error));
}

}  // namespace gb::data
