#include "CatalogueFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <atomic>

#include "DataErrors.h"
#include "SchemaText.h"

namespace gb::data {

QString SchemaSql() { return QString::fromUtf8(kSchemaSql); }

QStringList SplitSqlScript(const QString& script) {
  QStringList statements;
  QString current;
  const int n = static_cast<int>(script.size());
  for (int i = 0; i < n; ++i) {
    const QChar c = script[i];
    if (c == '-' && i + 1 < n && script[i + 1] == '-') {  // line comment
      while (i < n && script[i] != '\n') ++i;
      current += QLatin1Char('\n');
      continue;
    }
    if (c == '/' && i + 1 < n && script[i + 1] == '*') {  // block comment
      i += 2;
      while (i + 1 < n && !(script[i] == '*' && script[i + 1] == '/')) ++i;
      ++i;
      current += QLatin1Char(' ');
      continue;
    }
    if (c == '\'' || c == '"') {  // quoted text or identifier; doubled quotes stay inside
      current += c;
      for (++i; i < n; ++i) {
        current += script[i];
        if (script[i] == c) {
          if (i + 1 < n && script[i + 1] == c) current += script[++i];
          else break;
        }
      }
      continue;
    }
    if (c == ';') {
      if (!current.trimmed().isEmpty()) statements << current.trimmed();
      current.clear();
      continue;
    }
    current += c;
  }
  if (!current.trimmed().isEmpty()) statements << current.trimmed();
  return statements;
}

void ExecuteScript(const QSqlDatabase& db, const QString& script) {
  QSqlQuery query(db);
  for (const QString& statement : SplitSqlScript(script)) {
    if (!query.exec(statement)) {
      const QSqlError error = query.lastError();
      throw DataError(QStringLiteral("%1\nin: %2").arg(error.databaseText().isEmpty() ? error.text() : error.databaseText(),
                                                      statement.left(200)));
    }
  }
}

void WriteCatalogue(const QString& path, const QStringList& scripts, const std::function<void(QSqlDatabase&)>& fill) {
  static std::atomic<int> counter{0};
  const QString temporary = path + QStringLiteral(".tmp-") + QUuid::createUuid().toString(QUuid::Id128);
  const QString connection = QStringLiteral("catalogue-writer-%1").arg(++counter);
  QString failure;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(temporary);
    if (!db.open()) {
      failure = db.lastError().text();
    } else {
      try {
        db.transaction();
        ExecuteScript(db, SchemaSql());
        for (const QString& script : scripts) ExecuteScript(db, script);
        if (fill) fill(db);
        if (!db.commit()) throw DataError(db.lastError().text());
      } catch (const std::exception& e) {
        db.rollback();
        failure = QString::fromUtf8(e.what());
      }
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(connection);

  if (failure.isEmpty()) {
    QFile::remove(path);
    if (!QFile::rename(temporary, path)) failure = QStringLiteral("cannot write %1").arg(path);
  }
  if (!failure.isEmpty()) {
    QFile::remove(temporary);
    throw DataError(failure);
  }
}

}  // namespace gb::data
