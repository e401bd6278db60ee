#pragma once

#include <QString>
#include <stdexcept>

class QSqlError;

namespace gb::data {

// A failure of the catalogue store; the message is the storage layer's own.
class DataError : public std::runtime_error {
 public:
  explicit DataError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString message() const { return QString::fromStdString(what()); }
};

// A curve or property the catalogue has no data for (typically a material
// without a column in a curve table).  Shown to the user as it stands.
class NoDataError : public DataError {
 public:
  NoDataError() : DataError(Text()) {}
  static QString Text() { return QStringLiteral("No data for this selection!"); }
};

// The catalogue could not be opened at start-up; the program ends after
// showing the message.
class CatalogueOpenError : public DataError {
 public:
  using DataError::DataError;
};

// The catalogue cannot be read at all: its file is damaged (SQLite finds a
// malformed page, or no database at all), or another program holds it locked
// past the wait.  On purpose no DataError: the calculations read a failed
// query of a curve table as "no data for this selection" (they catch
// DataError), and a file that cannot be read must never pass for that.  It
// goes up to the program-wide error handler, and the CLI ends with exit 1.
class CatalogueReadError : public std::runtime_error {
 public:
  enum class Cause { Damaged, Locked };
  CatalogueReadError(Cause cause, const QString& reason);
  Cause cause() const { return cause_; }
  // SQLite's own message ("database disk image is malformed", "database is locked").
  const QString& reason() const { return reason_; }
  // What the user reads: "the catalogue is damaged: <reason>", or for a lock
  // SQLite's message as it stands.
  QString message() const { return QString::fromStdString(what()); }

 private:
  Cause cause_;
  QString reason_;
};

// The storage layer's text of an error (SQLite's message where there is one).
QString ErrorText(const QSqlError& error);

// Throws for a failed statement: CatalogueReadError when SQLite's error code
// says the file is damaged (SQLITE_CORRUPT, SQLITE_NOTADB) or locked
// (SQLITE_BUSY, SQLITE_LOCKED), DataError with SQLite's message otherwise.
[[noreturn]] void ThrowStorageError(const QSqlError& error);
// Only the first half: throws CatalogueReadError for a damaged or locked file
// and returns for any other error.
void ThrowIfUnreadable(const QSqlError& error);

}  // namespace gb::data
