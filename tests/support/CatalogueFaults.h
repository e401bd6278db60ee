// Faults of a catalogue file for the tests: a damaged page, another program
// holding the file locked, and what a connection holds between user actions.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace gb::test {

// Overwrites a page of `table` in the catalogue file with bytes that are no
// b-tree page, as a disk fault would: its root page (SQLite then reports the
// file as malformed whenever the table is read), or its last leaf page (a
// scan reads the rows before it first).  The rest of the file, the schema
// included, stays as it was.
enum class DamagedPage { Root, LastLeaf };
void DamageTable(const QString& file, const QString& table, DamagedPage page = DamagedPage::Root);

// Another program's connection in an exclusive transaction on `file`: no one
// else can read or write it (in a rollback-journal file) until it ends.
class ExclusiveLock {
 public:
  explicit ExclusiveLock(const QString& file);
  ~ExclusiveLock();
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;

 private:
  QString connection_;
};

// What a connection holds: statements started and not yet finished (each
// keeps SQLite's read lock on its file), and whether a transaction is open.
struct ConnectionState {
  int runningStatements = 0;
  bool inTransaction = false;
};
ConnectionState StateOf(const QSqlDatabase& db);

// How long the connection waits for another program's lock (ms).
void SetBusyTimeout(const QSqlDatabase& db, int milliseconds);

}  // namespace gb::test
