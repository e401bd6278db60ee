// "application.ini" beside the program: the one settings file.  An INI file
// read and written through QSettings; opened for one read or write at a time.
#pragma once

#include <QSettings>
#include <QString>

namespace gb::app {

inline QString IniFileName() { return QStringLiteral("application.ini"); }

class IniFile {
 public:
  explicit IniFile(const QString& path);

  // A missing file, section or key, and a value that is not an integer,
  // give the default.
  int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
  QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;

  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteString(const QString& section, const QString& key, const QString& value);

  // Writes what was set to disk; false when the file could not be written
  // (the folder is read-only, or not a folder at all).
  bool UpdateFile();

 private:
  QSettings settings_;
};

}  // namespace gb::app
