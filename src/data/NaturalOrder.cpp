#include "NaturalOrder.h"

#include <QSqlDriver>
#include <QVariant>
#include <QString>
#include <sqlite3.h>

namespace gb::data {

namespace {

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The number that starts at `i` (digits, optionally a point and more digits);
// `i` moves past it.
double ReadNumber(QStringView s, qsizetype& i) {
  double value = 0;
  while (i < s.size() && IsDigit(s[i])) value = value * 10 + (s[i++].unicode() - '0');
  if (i + 1 < s.size() && s[i] == QLatin1Char('.') && IsDigit(s[i + 1])) {
    ++i;
    double scale = 0.1;
    while (i < s.size() && IsDigit(s[i])) {
      value += (s[i++].unicode() - '0') * scale;
      scale /= 10;
    }
  }
  return value;
}

int Sign(int v) { return (v > 0) - (v < 0); }

int Collate(void*, int lengthA, const void* a, int lengthB, const void* b) {
  const QString sa = QString::fromUtf8(static_cast<const char*>(a), lengthA);
  const QString sb = QString::fromUtf8(static_cast<const char*>(b), lengthB);
  return NaturalCompare(sa, sb);
}

}  // namespace

int NaturalCompare(QStringView a, QStringView b) {
  qsizetype i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      const double x = ReadNumber(a, i);
      const double y = ReadNumber(b, j);
      if (x != y) return x < y ? -1 : 1;
      continue;
    }
    const QChar ca = a[i].toCaseFolded();
    const QChar cb = b[j].toCaseFolded();
    if (ca != cb) return ca < cb ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;  // the shorter name first
  // Equal to the eye: a fixed order all the same.
  return Sign(a.compare(b, Qt::CaseSensitive));
}

bool RegisterNaturalCollation(const QSqlDatabase& db) {
  if (!db.isOpen() || !db.driver()) return false;
  const QVariant handle = db.driver()->handle();
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return false;
  sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
  if (!connection) return false;
  return sqlite3_create_collation(connection, kNaturalCollation, SQLITE_UTF8, nullptr, &Collate) == SQLITE_OK;
}

}  // namespace gb::data
