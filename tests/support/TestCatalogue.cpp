#include "TestCatalogue.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

#include "data/CatalogueFile.h"

namespace gb::test {

TestCatalogue::TestCatalogue() : folder_(dir_.path()) {
  QFile sql(QStringLiteral(GB_TEST_CATALOGUE_SQL));
  if (!sql.open(QIODevice::ReadOnly)) throw std::runtime_error("test_catalogue.sql is missing");
  gb::data::WriteCatalogue(FilePath(), {QString::fromUtf8(sql.readAll())});
}

QString TestCatalogue::FilePath() const { return folder_ + QStringLiteral("/gbx.db"); }

void TestCatalogue::Exec(const QString& sql) const {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test-exec"));
    db.setDatabaseName(FilePath());
    if (!db.open()) throw std::runtime_error("cannot open the test catalogue");
    QSqlQuery query(db);
    if (!query.exec(sql)) throw std::runtime_error(query.lastError().text().toStdString());
  }
  QSqlDatabase::removeDatabase(QStringLiteral("test-exec"));
}

}  // namespace gb::test
