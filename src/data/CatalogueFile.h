// Writing catalogue files: the schema, SQL scripts, and a safe replace of the
// file on disk.  Used by the catalogue builder and by the tests.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace gb::data {

// The catalogue schema (schema.sql), built into the program.
QString SchemaSql();

// Splits an SQL script into statements at ";" outside quotes and comments.
QStringList SplitSqlScript(const QString& script);

// Runs every statement of `script` on `db`; throws DataError naming the
// statement that failed.
void ExecuteScript(const QSqlDatabase& db, const QString& script);

// Writes a new catalogue at `path`: the schema, then `scripts` in order, then
// `fill` (may be empty) with the open connection, all in one transaction.  The
// file is written under a temporary name and renamed over `path` only when
// everything succeeded; on failure `path` is left as it was and DataError is thrown.
void WriteCatalogue(const QString& path, const QStringList& scripts,
                    const std::function<void(QSqlDatabase&)>& fill = {});

}  // namespace gb::data
