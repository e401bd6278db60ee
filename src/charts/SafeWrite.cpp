#include "SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "SheetTable.h"

namespace gb::charts {

namespace {

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Writes all of `bytes` to the file descriptor; false with errno set on failure.
bool WriteAll(int fd, const char* data, qsizetype size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, static_cast<std::size_t>(size));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= n;
  }
  return true;
}

}  // namespace

QString CannotWriteText(const QString& path, const QString& reason) {
  return QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), reason);
}

TTempTarget::TTempTarget(const QString& target) {
  const QFileInfo info(target);
  target_ = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
  if (QFileInfo(target_).isDir()) throw ExportError(CannotWriteText(target, QStringLiteral("it is a folder")));
  // Renaming would replace a file the user cannot write to; refuse that as writing would.
  if (QFileInfo::exists(target_) && !QFileInfo(target_).isWritable())
    throw ExportError(CannotWriteText(target, QStringLiteral("the file is read-only")));

  const QFileInfo resolved(target_);
  const QString stem = resolved.absolutePath() + QStringLiteral("/.~") + resolved.fileName() + QLatin1Char('.');
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString candidate =
        stem + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp");
    // 0666 under the umask: a new file gets the usual permissions.
    const int fd = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      temp_ = candidate;
      return;
    }
    if (errno != EEXIST) throw ExportError(CannotWriteText(target, SystemReason(errno)));
  }
  throw ExportError(CannotWriteText(target, QStringLiteral("no temporary file could be made beside it")));
}

TTempTarget::~TTempTarget() {
  if (!committed_ && !temp_.isEmpty()) ::unlink(QFile::encodeName(temp_).constData());
}

void TTempTarget::Commit() {
  const QByteArray temp = QFile::encodeName(temp_);
  const QByteArray target = QFile::encodeName(target_);
  const int fd = ::open(temp.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    throw ExportError(CannotWriteText(target_, SystemReason(error)));
  }
  ::close(fd);
  struct stat old {};
  if (::stat(target.constData(), &old) == 0) ::chmod(temp.constData(), old.st_mode & 07777);
  if (::rename(temp.constData(), target.constData()) != 0)
    throw ExportError(CannotWriteText(target_, SystemReason(errno)));
  committed_ = true;
}

void WriteFileSafely(const QString& path, const QByteArray& bytes) {
  TTempTarget out(path);
  const int fd = ::open(QFile::encodeName(out.TempPath()).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) throw ExportError(CannotWriteText(path, SystemReason(errno)));
  const bool written = WriteAll(fd, bytes.constData(), bytes.size());
  const int error = errno;
  if (::close(fd) != 0 || !written) throw ExportError(CannotWriteText(path, SystemReason(written ? errno : error)));
  out.Commit();
}

}  // namespace gb::charts
