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
#include "SqlStatements.h"
#include "TDm.h"

namespace gb::data {

namespace {

// The user database's own table: a name no catalogue table has, so that the
// view's triggers can name it unqualified (SQLite allows no schema there).
const QString kUserTable = QStringLiteral("UserKernform");

std::vector<QVariant> Column(QSqlDatabase db, const QString& sql, const QVariantMap& params = {}) {
  QSqlQuery query(db);
  if (!query.prepare(sql)) ThrowStorageError(query.lastError());
  for (auto it = params.constBegin(); it != params.constEnd(); ++it)
    query.bindValue(QLatin1Char(':') + it.key(), it.value());
  if (!query.exec()) ThrowStorageError(query.lastError());
  std::vector<QVariant> values;
  while (query.next()) values.push_back(query.value(0));
  if (query.lastError().isValid()) ThrowStorageError(query.lastError());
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
  if (!query.exec()) ThrowStorageError(query.lastError());
  std::vector<ColumnInfo> columns;
  while (query.next()) columns.push_back({query.value(0).toString(), query.value(1).toString()});
  if (query.lastError().isValid()) ThrowStorageError(query.lastError());
  return columns;
}

}  // namespace

TWriteTransaction::TWriteTransaction(QSqlDatabase db) : db_(db) {
  const bool userDatabase =
      !Column(db_, QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name = :s"),
              {{QStringLiteral("s"), UserSchema()}})
           .empty();
  QSqlQuery begin(db_);
  if (!begin.exec(userDatabase ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")))
    ThrowStorageError(begin.lastError());
  if (!userDatabase) {
    open_ = true;
    return;
  }
  // The user database's write lock alone, taken at once by a write that
  // changes nothing.  BEGIN IMMEDIATE would take gbx.db's as well, and a
  // program in the middle of reading the catalogue would hold up the commit.
  QSqlQuery lock(db_);
  if (!lock.exec(QStringLiteral("DELETE FROM %1.%2 WHERE 0").arg(UserSchema(), kUserTable))) {
    const QSqlError error = lock.lastError();
    lock = QSqlQuery();
    QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
    ThrowStorageError(error);
  }
  open_ = true;
}

TWriteTransaction::~TWriteTransaction() {
  if (!open_) return;
  QSqlQuery rollback(db_);
  rollback.exec(QStringLiteral("ROLLBACK"));
}

void TWriteTransaction::Commit() {
  QSqlQuery commit(db_);
  if (!commit.exec(QStringLiteral("COMMIT"))) ThrowStorageError(commit.lastError());
  open_ = false;
}

namespace {

// A row that got its key (and its name) in a Post.
struct Keyed {
  int row;
  bool named;
};

// After a failed Post: the rows go back to no key (and no name), so the next
// Post keys them afresh.
void GiveBackKeys(QSqlTableModel& model, const std::vector<Keyed>& keyed, int nColumn, int nameColumn) {
  for (const Keyed& k : keyed) {
    if (k.row >= model.rowCount()) continue;
    model.setData(model.index(k.row, nColumn), QVariant());
    if (k.named) model.setData(model.index(k.row, nameColumn), QString());
  }
}

}  // namespace

TUserCoreTable::TUserCoreTable(const QSqlDatabase& db, QObject* parent) : QSqlTableModel(parent, db) {
  setTable(QStringLiteral("Kernform"));
  setFilter(QStringLiteral("CORE_SOURCE_ID = 2"));
  setEditStrategy(QSqlTableModel::OnManualSubmit);
  setSort(record().indexOf(QStringLiteral("Kerntyp")), Qt::AscendingOrder);
}

bool TUserCoreTable::select() {
  if (!QSqlTableModel::select()) return false;
  // To the last row: only then has SQLite finished the statement.
  while (canFetchMore()) fetchMore();
  // A row that cannot be read ends the fetching as the last row would.
  if (const QSqlError error = query().lastError(); error.isValid()) {
    setLastError(error);
    return false;
  }
  return true;
}

void TUserCoreTable::Reload() {
  if (!select()) ThrowStorageError(lastError());
}

QString PostUserCores(TDm& dm, QSqlTableModel& model) {
  const QSqlRecord record = model.record();
  const int nColumn = record.indexOf(QStringLiteral("N"));
  const int nameColumn = record.indexOf(QStringLiteral("Kerntyp"));
  std::vector<Keyed> keyed;
  try {
    dm.PrepareUserCoreWrite();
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
    if (!model.submitAll()) ThrowStorageError(model.lastError());
    transaction.Commit();
    return QString();
  } catch (const DataError& e) {
    GiveBackKeys(model, keyed, nColumn, nameColumn);
    return e.message();
  } catch (const CatalogueReadError& e) {
    GiveBackKeys(model, keyed, nColumn, nameColumn);
    return e.message();
  }
}

QString JournalMode(QSqlDatabase db, const QString& schema) {
  const std::vector<QVariant> mode = Column(db, QStringLiteral("PRAGMA %1.journal_mode").arg(QuoteIdentifier(schema)));
  return mode.empty() ? QString() : mode.front().toString().toLower();
}

void UseWriteAheadLog(QSqlDatabase db) {
  QSqlQuery query(db);
  // SQLite answers with the mode it has now; where the log cannot be made it
  // keeps the old one (or fails), and the file is as good as before.
  query.exec(QStringLiteral("PRAGMA %1.journal_mode = WAL").arg(UserSchema()));
}

bool AttachUserDatabase(QSqlDatabase db, const QString& path, bool create) {
  const QFileInfo file(path);
  if (!file.exists()) {
    if (!create) return false;
    if (!QDir().mkpath(file.absolutePath()))
      throw DataError(QStringLiteral("The folder %1 cannot be made").arg(file.absolutePath()));
  }
  ExecStatement(db, QStringLiteral("ATTACH DATABASE :path AS %1").arg(UserSchema()), {{QStringLiteral("path"), path}});
  try {
    // A new file starts with the write-ahead log (an empty file takes it
    // before its first table).
    if (create) UseWriteAheadLog(db);

    // The user table takes the catalogue table's definition; columns a newer
    // catalogue added are added to it as well.
    const std::vector<ColumnInfo> columns = TableInfo(db, QStringLiteral("main"), QStringLiteral("Kernform"));
    if (columns.empty()) throw DataError(QStringLiteral("no such table: Kernform"));
    std::vector<ColumnInfo> userColumns = TableInfo(db, UserSchema(), kUserTable);
    if (userColumns.empty()) {
      const std::vector<QVariant> ddl = Column(
          db,
          QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = 'Kernform' COLLATE NOCASE"));
      const QString definition = ddl.empty() ? QString() : ddl.front().toString();
      const qsizetype body = definition.indexOf(QLatin1Char('('));
      if (body < 0) throw DataError(QStringLiteral("no such table: Kernform"));
      ExecStatement(db, QStringLiteral("CREATE TABLE %1.%2 ").arg(UserSchema(), kUserTable) + definition.mid(body));
      userColumns = columns;
    }

    static const QRegularExpression plainType(QStringLiteral("^[A-Za-z0-9_ (),]*$"));
    QStringList names, values, assignments;
    for (const ColumnInfo& c : columns) {
      bool present = false;
      for (const ColumnInfo& u : userColumns) present = present || u.name.compare(c.name, Qt::CaseInsensitive) == 0;
      if (!present)
        ExecStatement(db, QStringLiteral("ALTER TABLE %1.%2 ADD COLUMN %3 %4")
                              .arg(UserSchema(), kUserTable, QuoteIdentifier(c.name),
                                   plainType.match(c.type).hasMatch() ? c.type : QString()));
      names << QuoteIdentifier(c.name);
      values << QStringLiteral("NEW.") + QuoteIdentifier(c.name);
      assignments << QuoteIdentifier(c.name) + QStringLiteral(" = NEW.") + QuoteIdentifier(c.name);
    }
    const QString list = names.join(QStringLiteral(", "));

    // A key the catalogue took over since the core was made moves up.
    const QString takenKeys =
        QStringLiteral("SELECT N FROM %1.%2 WHERE N IN (SELECT N FROM main.Kernform)").arg(UserSchema(), kUserTable);
    if (!Column(db, takenKeys).empty()) {
      TWriteTransaction transaction(db);
      for (const QVariant& n : Column(db, takenKeys))
        ExecStatement(db,
                      QStringLiteral("UPDATE %1.%2 SET N = (SELECT MAX(m) FROM (SELECT MAX(N) AS m FROM main.Kernform "
                                     "UNION ALL SELECT MAX(N) FROM %1.%2)) + 1 WHERE N = :n")
                          .arg(UserSchema(), kUserTable),
                      {{QStringLiteral("n"), n}});
      transaction.Commit();
    }

    ExecStatement(
        db, QStringLiteral("CREATE TEMP VIEW Kernform AS SELECT %1 FROM main.Kernform UNION ALL SELECT %1 FROM %2.%3")
                .arg(list, UserSchema(), kUserTable));
    ExecStatement(db, QStringLiteral("CREATE TEMP TRIGGER KernformInsert INSTEAD OF INSERT ON Kernform BEGIN "
                                     "INSERT INTO %1 (%2) VALUES (%3); END")
                          .arg(kUserTable, list, values.join(QStringLiteral(", "))));
    ExecStatement(db, QStringLiteral("CREATE TEMP TRIGGER KernformUpdate INSTEAD OF UPDATE ON Kernform BEGIN "
                                     "UPDATE %1 SET %2 WHERE N = OLD.N; END")
                          .arg(kUserTable, assignments.join(QStringLiteral(", "))));
    ExecStatement(db, QStringLiteral("CREATE TEMP TRIGGER KernformDelete INSTEAD OF DELETE ON Kernform BEGIN "
                                     "DELETE FROM %1 WHERE N = OLD.N; END")
                          .arg(kUserTable));
  } catch (...) {
    // The connection goes back to the catalogue alone.
    QSqlQuery cleanup(db);
    cleanup.exec(QStringLiteral("DROP VIEW IF EXISTS temp.Kernform"));
    cleanup.exec(QStringLiteral("DETACH DATABASE %1").arg(UserSchema()));
    throw;
  }
  return true;
}

}  // namespace gb::data
