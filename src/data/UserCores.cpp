#include "UserCores.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <cmath>
#include <vector>

#include "DataErrors.h"
#include "TDm.h"

namespace gb::data {

namespace {

// The user database's own table: a name no catalogue table has, so that the
// view's triggers can name it unqualified (SQLite allows no schema there).
const QString kUserTable = QStringLiteral("UserKernform");

QString ErrorText(const QSqlError& error) {
  return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

QString Quoted(const QString& name) {
  return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

void Exec(QSqlDatabase db, const QString& sql, const QVariantMap& params = {}) {
  QSqlQuery query(db);
  if (!query.prepare(sql)) throw DataError(ErrorText(query.lastError()));
  for (auto it = params.constBegin(); it != params.constEnd(); ++it)
    query.bindValue(QLatin1Char(':') + it.key(), it.value());
  if (!query.exec()) throw DataError(ErrorText(query.lastError()));
}

std::vector<QVariant> Column(QSqlDatabase db, const QString& sql, const QVariantMap& params = {}) {
  QSqlQuery query(db);
  if (!query.prepare(sql)) throw DataError(ErrorText(query.lastError()));
  for (auto it = params.constBegin(); it != params.constEnd(); ++it)
    query.bindValue(QLatin1Char(':') + it.key(), it.value());
  if (!query.exec()) throw DataError(ErrorText(query.lastError()));
  std::vector<QVariant> values;
  while (query.next()) values.push_back(query.value(0));
  return values;
}

struct ColumnInfo {
  QString name;
  QString type;
};

std::vector<ColumnInfo> TableInfo(QSqlDatabase db, const QString& schema, const QString& table) {
  QSqlQuery query(db);
  query.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(:t, :s)"));
  query.bindValue(QStringLiteral(":t"), table);
  query.bindValue(QStringLiteral(":s"), schema);
  if (!query.exec()) throw DataError(ErrorText(query.lastError()));
  std::vector<ColumnInfo> columns;
  while (query.next()) columns.push_back({query.value(0).toString(), query.value(1).toString()});
  return columns;
}

}  // namespace

TWriteTransaction::TWriteTransaction(QSqlDatabase db) : db_(db) {
  QSqlQuery begin(db_);
  if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) throw DataError(ErrorText(begin.lastError()));
  open_ = true;
}

TWriteTransaction::~TWriteTransaction() {
  if (!open_) return;
  QSqlQuery rollback(db_);
  rollback.exec(QStringLiteral("ROLLBACK"));
}

void TWriteTransaction::Commit() {
  QSqlQuery commit(db_);
  if (!commit.exec(QStringLiteral("COMMIT"))) throw DataError(ErrorText(commit.lastError()));
  open_ = false;
}

QString PostUserCores(TDm& dm, QSqlTableModel& model) {
  const QSqlRecord record = model.record();
  const int nColumn = record.indexOf(QStringLiteral("N"));
  const int nameColumn = record.indexOf(QStringLiteral("Kerntyp"));
  // Rows that got their key and name here: given back on failure, so the
  // next Post keys them afresh.
  struct Keyed {
    int row;
    bool named;
  };
  std::vector<Keyed> keyed;
  try {
    TWriteTransaction transaction(dm.conGbx());
    double key = std::trunc(dm.adsKernMaxId());
    int number = dm.adsUserCoreCount();
    for (int r = 0; r < model.rowCount(); ++r) {
      const QSqlRecord row = model.record(r);
      if (!row.isNull(nColumn)) continue;
      const bool named = row.isNull(nameColumn) || row.value(nameColumn).toString().trimmed().isEmpty();
      model.setData(model.index(r, nColumn), key++);
      if (named) model.setData(model.index(r, nameColumn), QStringLiteral("Core %1").arg(number++));
      keyed.push_back({r, named});
    }
    if (!model.submitAll()) throw DataError(ErrorText(model.lastError()));
    transaction.Commit();
    return QString();
  } catch (const DataError& e) {
    for (const Keyed& k : keyed) {
      if (k.row >= model.rowCount()) continue;
      model.setData(model.index(k.row, nColumn), QVariant());
      if (k.named) model.setData(model.index(k.row, nameColumn), QString());
    }
    return e.message();
  }
}

void AttachUserDatabase(QSqlDatabase db, const QString& path) {
  const QFileInfo file(path);
  if (!QDir().mkpath(file.absolutePath()))
    throw DataError(QStringLiteral("The folder %1 cannot be made").arg(file.absolutePath()));
  Exec(db, QStringLiteral("ATTACH DATABASE :path AS %1").arg(UserSchema()), {{QStringLiteral("path"), path}});

  // The user table takes the catalogue table's definition; columns a newer
  // catalogue added are added to it as well.
  const std::vector<QVariant> ddl = Column(
      db, QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = 'Kernform' COLLATE NOCASE"));
  if (ddl.empty()) throw DataError(QStringLiteral("no such table: Kernform"));
  const QString definition = ddl.front().toString();
  const qsizetype body = definition.indexOf(QLatin1Char('('));
  if (body < 0) throw DataError(QStringLiteral("no such table: Kernform"));
  Exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1.%2 ").arg(UserSchema(), kUserTable) + definition.mid(body));

  const std::vector<ColumnInfo> columns = TableInfo(db, QStringLiteral("main"), QStringLiteral("Kernform"));
  const std::vector<ColumnInfo> userColumns = TableInfo(db, UserSchema(), kUserTable);
  static const QRegularExpression plainType(QStringLiteral("^[A-Za-z0-9_ (),]*$"));
  QStringList names, values, assignments;
  for (const ColumnInfo& c : columns) {
    bool present = false;
    for (const ColumnInfo& u : userColumns) present = present || u.name.compare(c.name, Qt::CaseInsensitive) == 0;
    if (!present)
      Exec(db, QStringLiteral("ALTER TABLE %1.%2 ADD COLUMN %3 %4")
                   .arg(UserSchema(), kUserTable, Quoted(c.name),
                        plainType.match(c.type).hasMatch() ? c.type : QString()));
    names << Quoted(c.name);
    values << QStringLiteral("NEW.") + Quoted(c.name);
    assignments << Quoted(c.name) + QStringLiteral(" = NEW.") + Quoted(c.name);
  }
  const QString list = names.join(QStringLiteral(", "));

  {
    // A key the catalogue took over since the core was made moves up.
    TWriteTransaction transaction(db);
    const std::vector<QVariant> taken =
        Column(db, QStringLiteral("SELECT N FROM %1.%2 WHERE N IN (SELECT N FROM main.Kernform)").arg(UserSchema(), kUserTable));
    for (const QVariant& n : taken)
      Exec(db,
           QStringLiteral("UPDATE %1.%2 SET N = (SELECT MAX(m) FROM (SELECT MAX(N) AS m FROM main.Kernform "
                          "UNION ALL SELECT MAX(N) FROM %1.%2)) + 1 WHERE N = :n")
               .arg(UserSchema(), kUserTable),
           {{QStringLiteral("n"), n}});
    transaction.Commit();
  }

  Exec(db, QStringLiteral("CREATE TEMP VIEW Kernform AS SELECT %1 FROM main.Kernform UNION ALL SELECT %1 FROM %2.%3")
               .arg(list, UserSchema(), kUserTable));
  Exec(db, QStringLiteral("CREATE TEMP TRIGGER KernformInsert INSTEAD OF INSERT ON Kernform BEGIN "
                          "INSERT INTO %1 (%2) VALUES (%3); END")
               .arg(kUserTable, list, values.join(QStringLiteral(", "))));
  Exec(db, QStringLiteral("CREATE TEMP TRIGGER KernformUpdate INSTEAD OF UPDATE ON Kernform BEGIN "
                          "UPDATE %1 SET %2 WHERE N = OLD.N; END")
               .arg(kUserTable, assignments.join(QStringLiteral(", "))));
  Exec(db, QStringLiteral("CREATE TEMP TRIGGER KernformDelete INSTEAD OF DELETE ON Kernform BEGIN "
                          "DELETE FROM %1 WHERE N = OLD.N; END")
               .arg(kUserTable));
}

}  // namespace gb::data
