#include "CatalogueFaults.h"

#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <sqlite3.h>
#include <stdexcept>

namespace gb::test {

namespace {

sqlite3* Handle(const QSqlDatabase& db) {
  const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
    throw std::runtime_error("not an SQLite connection");
  return *static_cast<sqlite3* const*>(handle.constData());
}

}  // namespace

void DamageTable(const QString& file, const QString& table, DamagedPage page) {
  qint64 pageSize = 0, damaged = 0;  // the page's number, from 1
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
    db.setDatabaseName(file);
    if (!db.open()) throw std::runtime_error("cannot open the catalogue to damage");
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("PRAGMA page_size")) && query.next()) pageSize = query.value(0).toLongLong();
    query.prepare(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = :t"));
    query.bindValue(QStringLiteral(":t"), table);
    if (query.exec() && query.next()) damaged = query.value(0).toLongLong();
    if (page == DamagedPage::LastLeaf) {
      query.prepare(QStringLiteral("SELECT MAX(pageno) FROM dbstat WHERE name = :t AND pagetype = 'leaf'"));
      query.bindValue(QStringLiteral(":t"), table);
      damaged = query.exec() && query.next() ? query.value(0).toLongLong() : 0;
    }
    query = QSqlQuery();
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("damage"));
  if (pageSize <= 0 || damaged <= 1) throw std::runtime_error("no such table to damage");

  QFile f(file);
  if (!f.open(QIODevice::ReadWrite) || !f.seek((damaged - 1) * pageSize))
    throw std::runtime_error("cannot write the catalogue to damage");
  f.write(QByteArray(static_cast<int>(pageSize), '\xA5'));
}

ExclusiveLock::ExclusiveLock(const QString& file) {
  static std::atomic<int> counter{0};
  connection_ = QStringLiteral("exclusive-lock-%1").arg(++counter);
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
  db.setDatabaseName(file);
  if (!db.open()) throw std::runtime_error("cannot open the file to lock");
  QSqlQuery lock(db);
  if (!lock.exec(QStringLiteral("BEGIN EXCLUSIVE")))
    throw std::runtime_error(("cannot lock: " + lock.lastError().text()).toStdString());
}

ExclusiveLock::~ExclusiveLock() {
  {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    db.close();
  }
  QSqlDatabase::removeDatabase(connection_);
}

ConnectionState StateOf(const QSqlDatabase& db) {
  sqlite3* handle = Handle(db);
  ConnectionState state;
  for (sqlite3_stmt* s = sqlite3_next_stmt(handle, nullptr); s; s = sqlite3_next_stmt(handle, s))
    if (sqlite3_stmt_busy(s)) ++state.runningStatements;
  state.inTransaction = sqlite3_get_autocommit(handle) == 0;
  return state;
}

void SetBusyTimeout(const QSqlDatabase& db, int milliseconds) { sqlite3_busy_timeout(Handle(db), milliseconds); }

}  // namespace gb::test
