#include "IniFile.h"

#include <QStringList>

namespace gb::app {

namespace {

QString Key(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

}  // namespace

IniFile::IniFile(const QString& path) : settings_(path, QSettings::IniFormat) {}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
  const QVariant value = settings_.value(Key(section, key));
  if (!value.isValid()) return defaultValue;
  bool ok = false;
  const int number = value.toString().trimmed().toInt(&ok);
  return ok ? number : defaultValue;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
  const QVariant value = settings_.value(Key(section, key));
  if (!value.isValid()) return defaultValue;
  // An unquoted value with commas comes back as a list; give the text back.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QStringLiteral(", "));
  return value.toString();
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
  settings_.setValue(Key(section, key), value);
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  settings_.setValue(Key(section, key), value);
}

bool IniFile::UpdateFile() {
  settings_.sync();
  return settings_.status() != QSettings::AccessError;
}

}  // namespace gb::app
