// The program's "link time": when this file was compiled, in the build
// machine's local time.  It changes whenever this file is rebuilt, which a
// clean build (as for a release) always does.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include "VersionInfo.h"

namespace gb::app {

QDateTime ProgramLinkTime() {
  // __DATE__ is "Mmm dd yyyy" with a blank-padded day, __TIME__ "hh:mm:ss".
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const QStringList parts = QString::fromLatin1(__DATE__).simplified().split(QLatin1Char(' '));
  if (parts.size() != 3) return {};
  int month = 0;
  for (int i = 0; i < 12; ++i)
    if (parts[0] == QLatin1String(months[i])) month = i + 1;
  const QDate date(parts[2].toInt(), month, parts[1].toInt());
  const QTime time = QTime::fromString(QString::fromLatin1(__TIME__), QStringLiteral("hh:mm:ss"));
  if (!date.isValid() || !time.isValid()) return {};
  return QDateTime(date, time);
}

}  // namespace gb::app
