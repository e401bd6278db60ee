// User-defined cores: how they are keyed and written when several programs
// share one catalogue, and where they live when the catalogue itself is
// read-only (installed under /usr/share): in a user database beside it.
#pragma once

#include <QSqlDatabase>
#include <QSqlTableModel>
#include <QString>

namespace gb::data {

class TDm;

// A write transaction that takes the write lock at once (BEGIN IMMEDIATE),
// so that a second program on the same catalogue waits until the first has
// committed and then reads the keys it wrote.  With a user database attached
// only its lock is taken: gbx.db is then only read.  Rolled back unless
// committed.  Throws DataError with SQLite's message (CatalogueReadError
// when another program holds the lock past the wait, or the file is damaged).
class TWriteTransaction {
 public:
  explicit TWriteTransaction(QSqlDatabase db);
  ~TWriteTransaction();
  TWriteTransaction(const TWriteTransaction&) = delete;
  TWriteTransaction& operator=(const TWriteTransaction&) = delete;
  void Commit();

 private:
  QSqlDatabase db_;
  bool open_ = false;
};

// The user-core grid's rows: the user-defined cores of table Kernform
// (CORE_SOURCE_ID = 2) by name, edited in the grid and written by
// PostUserCores.  Every select reads its rows to the end: Qt's SQL models
// read 256 at a time and keep the statement running for the rest, and a
// running statement holds SQLite's read lock, so that a window idling on
// many user cores would keep every other program from committing a write.
class TUserCoreTable : public QSqlTableModel {
  Q_OBJECT

 public:
  explicit TUserCoreTable(const QSqlDatabase& db, QObject* parent = nullptr);
  // Also called by submitAll after a successful write.  False (with
  // lastError) when the rows cannot be read.
  bool select() override;
  // select() for a user's refresh: a damaged or locked file, or any other
  // failure, throws (see ThrowStorageError).
  void Reload();
};

// Writes the pending edits of the user-core grid in one write transaction.
// A new row (no key N yet) gets its key there, one above the largest key,
// and, when its name was left empty, "Core <user cores + 1>".  The user
// database is made first where the user cores live in one (see
// TDm::PrepareUserCoreWrite).  Returns an empty text on success; otherwise
// SQLite's message ("the catalogue is damaged: ..." for a damaged file), with
// everything rolled back and the grid's edits kept as the user typed them.
QString PostUserCores(TDm& dm, QSqlTableModel& model);

// The schema name of the user database once attached.
inline QString UserSchema() { return QStringLiteral("usercores"); }

// Attaches the user database `path` to the open catalogue connection and
// makes table Kernform show the catalogue's cores followed by the user's: a
// temporary view over both whose inserts, updates and deletes go to the user
// database.  A user core whose key a newer catalogue now uses gets a free
// key.  A missing file is made (with its folder) only when `create` is true;
// otherwise nothing happens and the result is false, for a program that only
// reads: no user database is no user cores.  Nothing is written to an
// existing file unless it needs it (new catalogue columns, a key to move).
// Not inside a transaction.  Throws DataError (CatalogueReadError for a
// damaged or locked file); the file is then detached again.
bool AttachUserDatabase(QSqlDatabase db, const QString& path, bool create);

// Gives the attached user database the write-ahead log, in which readers
// never block a writer and a writer never blocks readers.  Where SQLite
// cannot set it (a read-only file or folder, a file system without shared
// memory) the file keeps its rollback journal: no error.  Not inside a
// transaction.
void UseWriteAheadLog(QSqlDatabase db);

// SQLite's journal mode of a database of the connection ("wal", "delete").
QString JournalMode(QSqlDatabase db, const QString& schema);

}  // namespace gb::data
