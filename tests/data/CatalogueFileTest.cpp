#include "data/CatalogueFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "data/DataErrors.h"
#include "data/TDm.h"

using gb::data::SplitSqlScript;

TEST(SqlScript, SplitsAtSemicolonsOutsideQuotesAndComments) {
  const QStringList parts = SplitSqlScript(QStringLiteral(
      "-- a comment; with a semicolon\n"
      "CREATE TABLE \"a;b\" (x text);\n"
      "INSERT INTO \"a;b\" VALUES ('it''s; fine');  /* block; comment */\n"
      "  ;\n"
      "SELECT 1"));
  ASSERT_EQ(parts.size(), 3);
  EXPECT_EQ(parts[0], QStringLiteral("CREATE TABLE \"a;b\" (x text)"));
  EXPECT_EQ(parts[1], QStringLiteral("INSERT INTO \"a;b\" VALUES ('it''s; fine')"));
  EXPECT_EQ(parts[2], QStringLiteral("SELECT 1"));
}

TEST(WriteCatalogue, FailureLeavesTheExistingFileAlone) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/gbx.db");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("the user's file");
  file.close();
  EXPECT_THROW(gb::data::WriteCatalogue(path, {QStringLiteral("INSERT INTO NoSuchTable VALUES (1)")}),
               gb::data::DataError);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("the user's file"));
  file.close();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary left behind

  gb::data::WriteCatalogue(path, {});  // an empty catalogue replaces it
  gb::data::TDm dm;
  dm.Open(dir.path());
  EXPECT_EQ(dm.adsCoreList()->RecordCount(), 0);
}
