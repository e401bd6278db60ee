// Writing SQL safely: names as quoted identifiers, values as bound parameters.
#pragma once

#include <QString>
#include <QVariantMap>

class QSqlDatabase;

namespace gb::data {

// A name (a table, a column: a material's name is one) written into SQL as a
// quoted identifier: inside double quotes, a double quote doubled, so that no
// name can end the identifier.  The caller has checked the name against the
// catalogue; the quoting keeps even an unchecked one a name.
inline QString QuoteIdentifier(const QString& name) {
  return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Runs one statement with its values bound to its ":name" parameters; a
// failure throws (see ThrowStorageError).
void ExecStatement(QSqlDatabase db, const QString& sql, const QVariantMap& params = {});

}  // namespace gb::data
