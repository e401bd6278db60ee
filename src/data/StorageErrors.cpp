// The storage layer's errors read from Qt SQL's error of a statement (the
// catalogue library's part of DataErrors.h), and one statement run with them.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

#include "DataErrors.h"
#include "SqlStatements.h"

namespace gb::data {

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

void ExecStatement(QSqlDatabase db, const QString& sql, const QVariantMap& params) {
  QSqlQuery query(db);
  if (!query.prepare(sql)) ThrowStorageError(query.lastError());
  for (auto it = params.constBegin(); it != params.constEnd(); ++it)
    query.bindValue(QLatin1Char(':') + it.key(), it.value());
  if (!query.exec()) ThrowStorageError(query.lastError());
}

}  // namespace gb::data
