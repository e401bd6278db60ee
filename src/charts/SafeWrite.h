// Replacing a user's file only when the new content is complete: the new
// file is written under a temporary name in the same folder and renamed over
// the target at the end, so a failure on the way leaves the old file as it
// was (and removes the temporary file).
#pragma once

#include <QByteArray>
#include <QString>

namespace gb::charts {

class TTempTarget {
 public:
  // Creates an empty temporary file beside `target`; throws ExportError when
  // the folder cannot be written to.
  explicit TTempTarget(const QString& target);
  ~TTempTarget();
  TTempTarget(const TTempTarget&) = delete;
  TTempTarget& operator=(const TTempTarget&) = delete;

  // Where the new content goes.
  const QString& TempPath() const { return temp_; }
  // The file that will be replaced (a symbolic link is followed).
  const QString& Target() const { return target_; }

  // Flushes the temporary file to disk and renames it over the target; an
  // existing target's permissions are kept.  Throws ExportError.
  void Commit();

 private:
  QString target_;
  QString temp_;
  bool committed_ = false;
};

// Writes `bytes` to `path` through a TTempTarget.  Throws ExportError.
void WriteFileSafely(const QString& path, const QByteArray& bytes);

// "Cannot write \"path\": reason" and the like, for the export messages.
QString CannotWriteText(const QString& path, const QString& reason);

}  // namespace gb::charts
