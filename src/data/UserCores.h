// User-defined cores: how they are keyed and written when several programs
// share one catalogue, and where they live when the catalogue itself is
// read-only (installed under /usr/share): in a user database beside it.
#pragma once

#include <QSqlDatabase>
#include <QString>

class QSqlTableModel;

namespace gb::data {

class TDm;

// A write transaction that takes the write lock at once (BEGIN IMMEDIATE),
// so that a second program on the same catalogue waits until the first has
// committed and then reads the keys it wrote.  Rolled back unless
// committed.  Throws DataError with SQLite's message.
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

// Writes the pending edits of the user-core grid in one write transaction.
// A new row (no key N yet) gets its key there, one above the largest key,
// and, when its name was left empty, "Core <user cores + 1>".  Returns an
// empty text on success; otherwise SQLite's message, with everything rolled
// back and the grid's edits kept as the user typed them.
QString PostUserCores(TDm& dm, QSqlTableModel& model);

// The schema name of the user database once attached.
inline QString UserSchema() { return QStringLiteral("usercores"); }

// Attaches the user database `path` (created with its folder when missing)
// to the open catalogue connection and makes table Kernform show the
// catalogue's cores followed by the user's: a temporary view over both whose
// inserts, updates and deletes go to the user database.  A user core whose
// key a newer catalogue now uses gets a free key.  Throws DataError.
void AttachUserDatabase(QSqlDatabase db, const QString& path);

}  // namespace gb::data
