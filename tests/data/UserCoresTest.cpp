// User-defined cores shared by two programs on one catalogue, a catalogue
// that cannot be written, and the user database beside a read-only catalogue.
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "CatalogueFaults.h"
#include "TestCatalogue.h"
#include "data/DataErrors.h"
#include "data/UserCores.h"

using gb::data::PostUserCores;
using gb::data::TDm;
using gb::data::TUserCoreTable;
using gb::test::TestCatalogue;

namespace {

// The user-core grid's rows, as the data overview page reads them.
std::unique_ptr<TUserCoreTable> UserGrid(TDm& dm) {
  auto model = std::make_unique<TUserCoreTable>(dm.conGbx());
  model->select();
  return model;
}

// A row added with the navigator's Insert: no key, the name as typed.
void InsertRow(QSqlTableModel& model, const QString& name = QString()) {
  QSqlRecord record = model.record();
  record.setValue(QStringLiteral("CORE_SOURCE_ID"), 2);
  record.setValue(QStringLiteral("Anzeige"), 1);
  for (const char* flag : {"Lp", "Loch", "RthAnzeige"}) record.setValue(QLatin1String(flag), 0);
  if (!name.isEmpty()) record.setValue(QStringLiteral("Kerntyp"), name);
  ASSERT_TRUE(model.insertRecord(-1, record));
}

QVariant Cell(const QSqlTableModel& model, int row, const char* field) {
  return model.record(row).value(QLatin1String(field));
}

bool CellIsNull(const QSqlTableModel& model, int row, const char* field) {
  return model.record(row).isNull(QLatin1String(field));
}

QByteArray FileHash(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void SetQueryOnly(TDm& dm, bool on) {
  QSqlQuery(dm.conGbx()).exec(QStringLiteral("PRAGMA query_only = %1").arg(on ? 1 : 0));
}

}  // namespace

// Two programs insert a row each before either posts: each row gets its key
// (and its "Core N" name) when it is posted, so both are kept.
TEST(UserCoreGrid, RowsInsertedInTwoProgramsAreKeyedWhenPosted) {
  TestCatalogue catalogue;
  TDm first, second;
  first.Open(catalogue.Folder());
  second.Open(catalogue.Folder());
  auto a = UserGrid(first);
  auto b = UserGrid(second);
  InsertRow(*a);
  InsertRow(*b);
  InsertRow(*b, QStringLiteral("My RM 8"));
  EXPECT_EQ(PostUserCores(first, *a).toStdString(), "");
  EXPECT_EQ(PostUserCores(second, *b).toStdString(), "");

  const auto rows = first.Query(QStringLiteral("SELECT N, Kerntyp FROM Kernform WHERE CORE_SOURCE_ID = 2 ORDER BY N"));
  ASSERT_EQ(rows.RowCount(), 3);
  EXPECT_EQ(rows.Number(0, "N"), 11);
  EXPECT_EQ(rows.Text(0, "Kerntyp"), QStringLiteral("Core 1"));
  EXPECT_EQ(rows.Number(1, "N"), 12);
  EXPECT_EQ(rows.Text(1, "Kerntyp"), QStringLiteral("Core 2"));
  EXPECT_EQ(rows.Number(2, "N"), 13);
  EXPECT_EQ(rows.Text(2, "Kerntyp"), QStringLiteral("My RM 8"));  // a typed name stays
}

TEST(UserCoreGrid, FailedPostKeepsWhatWasTypedAndKeysItLater) {
  TestCatalogue catalogue;
  TDm dm;
  dm.Open(catalogue.Folder());
  auto grid = UserGrid(dm);
  InsertRow(*grid);
  InsertRow(*grid, QStringLiteral("Typed"));
  SetQueryOnly(dm, true);
  EXPECT_EQ(PostUserCores(dm, *grid).toStdString(), "attempt to write a readonly database");
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_TRUE(CellIsNull(*grid, 0, "N"));
  EXPECT_EQ(Cell(*grid, 0, "Kerntyp").toString(), QString());
  EXPECT_EQ(Cell(*grid, 1, "Kerntyp").toString(), QStringLiteral("Typed"));

  SetQueryOnly(dm, false);
  EXPECT_EQ(PostUserCores(dm, *grid).toStdString(), "");
  EXPECT_EQ(dm.Query(QStringLiteral("SELECT N FROM Kernform WHERE Kerntyp = 'Typed'")).Number(0, "N"), 12);
}

// Copying into a catalogue that cannot be written tells why.
TEST(UserCores, FailedCopyGivesTheCause) {
  {
    TestCatalogue catalogue;
    TDm dm;
    dm.Open(catalogue.Folder());
    SetQueryOnly(dm, true);
    QString error;
    EXPECT_FALSE(dm.CreateUserCore(8, 1, &error));
    EXPECT_EQ(error.toStdString(), "attempt to write a readonly database");
  }
  {
    // Another program holds the write lock past the wait.
    TestCatalogue catalogue;
    TDm dm;
    dm.Open(catalogue.Folder());
    {
      auto holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lock-holder"));
      holder.setDatabaseName(catalogue.FilePath());
      ASSERT_TRUE(holder.open());
      QSqlQuery lock(holder);
      ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
      QString error;
      EXPECT_FALSE(dm.CreateUserCore(8, 1, &error));
      EXPECT_EQ(error.toStdString(), "database is locked");
      lock.exec(QStringLiteral("ROLLBACK"));
      lock = QSqlQuery();
      holder.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lock-holder"));
    EXPECT_TRUE(dm.CreateUserCore(8, 1));  // once the lock is gone
  }
}

// Installed, the catalogue stays as delivered: user cores go to the user
// database, show in the core lists like catalogue cores, and outlive a new
// catalogue, even one that took their key.
TEST(UserDatabase, UserCoresLiveBesideTheCatalogue) {
  QTemporaryDir userFolder;
  const QString userDb = userFolder.filePath(QStringLiteral("data/gaussbench/user.db"));  // folders made as needed
  TestCatalogue catalogue;
  const QByteArray delivered = FileHash(catalogue.FilePath());
  {
    TDm dm;
    dm.Open(catalogue.Folder(), userDb);
    ASSERT_EQ(dm.CreateUserCore(9, 3), 11.0);
    auto grid = UserGrid(dm);
    ASSERT_EQ(grid->rowCount(), 1);
    InsertRow(*grid, QStringLiteral("Second"));
    ASSERT_EQ(PostUserCores(dm, *grid).toStdString(), "");
    // Edit and delete through the grid.
    ASSERT_EQ(grid->rowCount(), 2);
    const int first = Cell(*grid, 0, "Kerntyp").toString() == QStringLiteral("Core 1") ? 0 : 1;
    grid->setData(grid->index(first, grid->record().indexOf(QStringLiteral("Ae"))), 333.0);
    ASSERT_EQ(PostUserCores(dm, *grid).toStdString(), "");
    dm.adsCoreHeadList()->Refresh();
    EXPECT_TRUE(dm.adsCoreHeadList()->Locate(QStringLiteral("Kerntyp"), QStringLiteral("Core 1")));
    EXPECT_EQ(dm.adsCoreHeadList()->AsText(QStringLiteral("Ae")), QStringLiteral("333"));
    EXPECT_EQ(dm.adsKernMaxId(), 13.0);
  }
  EXPECT_EQ(FileHash(catalogue.FilePath()), delivered) << "the catalogue was written to";

  // A newer catalogue with a core of its own under key 11.
  catalogue.Exec(QStringLiteral("INSERT INTO Kernform (N, Kerntyp, Ae, le, Ve, Amin, Anzeige, CORE_SOURCE_ID) "
                                "VALUES (11, 'New 11', 10, 10, 100, 10, 1, 1)"));
  TDm dm;
  dm.Open(catalogue.Folder(), userDb);
  const auto rows = dm.Query(QStringLiteral("SELECT N, Kerntyp, Ae FROM Kernform WHERE N >= 11 ORDER BY N"));
  ASSERT_EQ(rows.RowCount(), 3);
  EXPECT_EQ(rows.Text(0, "Kerntyp"), QStringLiteral("New 11"));
  EXPECT_EQ(rows.Text(1, "Kerntyp"), QStringLiteral("Second"));
  EXPECT_EQ(rows.Number(1, "N"), 12);
  EXPECT_EQ(rows.Text(2, "Kerntyp"), QStringLiteral("Core 1"));  // moved to a free key
  EXPECT_EQ(rows.Number(2, "N"), 13);
  EXPECT_EQ(rows.Number(2, "Ae"), 333);

  auto grid = UserGrid(dm);
  ASSERT_EQ(grid->rowCount(), 2);
  ASSERT_TRUE(grid->removeRow(0));
  ASSERT_EQ(PostUserCores(dm, *grid).toStdString(), "");
  EXPECT_EQ(dm.adsUserCoreCount(), 2);
}

// A program that only reads makes no user database: none there is no user
// cores.  The first user core written makes it, with the write-ahead log.
TEST(UserDatabase, MadeByTheFirstWriteNotByReading) {
  QTemporaryDir userFolder;
  const QString userDb = userFolder.filePath(QStringLiteral("data/gaussbench/gbx-user.db"));
  TestCatalogue catalogue;
  TDm dm;
  dm.Open(catalogue.Folder(), userDb);
  EXPECT_TRUE(dm.adsCoreHeadList()->IsOpen());
  EXPECT_EQ(dm.adsUserCoreCount(), 1);
  EXPECT_FALSE(dm.UserDatabaseAttached());
  EXPECT_FALSE(QFileInfo::exists(userFolder.filePath(QStringLiteral("data")))) << "nothing is made by reading";
  TDm other;  // a second program, started before the file is made
  other.Open(catalogue.Folder(), userDb);

  ASSERT_EQ(dm.CreateUserCore(9, 2), 11.0);
  EXPECT_TRUE(QFileInfo::exists(userDb));
  EXPECT_EQ(gb::data::JournalMode(dm.conGbx(), gb::data::UserSchema()).toStdString(), "wal");
  EXPECT_EQ(gb::data::JournalMode(dm.conGbx(), QStringLiteral("main")).toStdString(), "delete")
      << "the catalogue keeps its journal";
  EXPECT_EQ(dm.adsUserCoreCount(), 2);
  other.AttachMadeUserDatabase();  // on its next refresh
  EXPECT_EQ(other.adsUserCoreCount(), 2);
}

// A user database that cannot be made (its folder is a file) is no reason
// not to start: the lists are there, and the first write tells why it failed.
TEST(UserDatabase, OneThatCannotBeMadeFailsTheFirstWriteNotTheStart) {
  TestCatalogue catalogue;
  QTemporaryDir dir;
  QFile plain(dir.filePath(QStringLiteral("plain")));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  TDm dm;
  dm.Open(catalogue.Folder(), dir.filePath(QStringLiteral("plain/user.db")));
  EXPECT_TRUE(dm.Connected());
  EXPECT_EQ(dm.adsCoreHeadList()->RecordCount(), 8);
  const QString expected = QStringLiteral("The folder %1 cannot be made").arg(dir.filePath(QStringLiteral("plain")));
  QString error;
  EXPECT_FALSE(dm.CreateUserCore(8, 1, &error));
  EXPECT_EQ(error, expected);
  TUserCoreTable grid(dm.conGbx());
  ASSERT_TRUE(grid.select());
  InsertRow(grid, QStringLiteral("Typed"));
  EXPECT_EQ(PostUserCores(dm, grid), expected);
  ASSERT_EQ(grid.rowCount(), 1) << "the typed row is kept";
}

// Beside the window that holds its lists and its grid, a second program
// writes while a third is in the middle of reading: in the user database's
// write-ahead log neither waits for the other (no waiting is allowed here),
// and the reader sees the new row once it reads again.
TEST(UserDatabase, ReadersAndAWriterNeverWaitForEachOther) {
  QTemporaryDir userFolder;
  const QString userDb = userFolder.filePath(QStringLiteral("gbx-user.db"));
  TestCatalogue catalogue;
  TDm window, writer, reader;
  window.Open(catalogue.Folder(), userDb);
  ASSERT_EQ(window.CreateUserCore(9, 1), 11.0);
  TUserCoreTable grid(window.conGbx());
  ASSERT_TRUE(grid.select());
  writer.Open(catalogue.Folder(), userDb);
  reader.Open(catalogue.Folder(), userDb);
  for (TDm* dm : {&window, &writer, &reader}) gb::test::SetBusyTimeout(dm->conGbx(), 0);

  writer.PrepareUserCoreWrite();
  QSqlQuery(reader.conGbx()).exec(QStringLiteral("BEGIN"));  // a read that is not finished yet
  EXPECT_EQ(reader.adsUserCoreCount(), 2);
  {
    gb::data::TWriteTransaction transaction(writer.conGbx());
    writer.Execute(QStringLiteral("INSERT INTO Kernform (N, Kerntyp, Anzeige, Lp, Loch, RthAnzeige, CORE_SOURCE_ID) "
                                  "VALUES (12, 'W', 1, 0, 0, 0, 2)"));
    EXPECT_EQ(reader.adsUserCoreCount(), 2) << "the reader reads what was committed";
    EXPECT_NO_THROW(transaction.Commit()) << "the reader holds the writer up";
  }
  EXPECT_EQ(reader.adsUserCoreCount(), 2) << "one read sees one state";
  QSqlQuery(reader.conGbx()).exec(QStringLiteral("COMMIT"));
  EXPECT_EQ(reader.adsUserCoreCount(), 3);
  ASSERT_TRUE(grid.select());
  EXPECT_EQ(grid.rowCount(), 2);
}

// A new core window re-reads the core lists only when they may lack a user
// core another program wrote since they were read: in the catalogue itself
// (a build) or in a user database, made after the start or before it.
TEST(UserDatabase, ListsKnowWhenAnotherProgramChangedTheUserCores) {
  QTemporaryDir userFolder;
  const QString userDb = userFolder.filePath(QStringLiteral("user.db"));
  for (const QString& userDatabase : {QString(), userDb}) {
    SCOPED_TRACE(userDatabase.isEmpty() ? "in the catalogue" : "in a user database");
    TestCatalogue catalogue;
    TDm dm, other;
    dm.Open(catalogue.Folder(), userDatabase);
    other.Open(catalogue.Folder(), userDatabase);
    EXPECT_FALSE(dm.ListsMayLackUserChanges()) << "just read";

    // The other program's first user core (it makes the user database).
    ASSERT_TRUE(other.CreateUserCore(9, 1));
    dm.AttachMadeUserDatabase();
    EXPECT_TRUE(dm.ListsMayLackUserChanges());
    dm.adsCoreHeadList()->Refresh();
    dm.ListsRead();
    EXPECT_FALSE(dm.ListsMayLackUserChanges());
    EXPECT_TRUE(dm.adsCoreHeadList()->Locate(QStringLiteral("Kerntyp"), QStringLiteral("Core 1")));

    // The program's own writes count as well as another one's.
    ASSERT_TRUE(dm.CreateUserCore(9, 1));
    EXPECT_TRUE(dm.ListsMayLackUserChanges());
    dm.ListsRead();
    ASSERT_TRUE(other.CreateUserCore(9, 1));
    EXPECT_TRUE(dm.ListsMayLackUserChanges());
  }
}

namespace {

// Every row of a list as text, field by field.
QStringList ListRows(const gb::data::TStandingList& list) {
  QStringList rows;
  for (int r = 0; r < list.RecordCount(); ++r) {
    QStringList fields;
    for (const QString& field : list.FieldNames()) fields << list.TextAt(r, field);
    rows << fields.join(QLatin1Char('|'));
  }
  return rows;
}

}  // namespace

// After a change of the user cores, the core lists read only their user part
// again; they must then be what a fresh read gives: the catalogue's cores
// first, the user's after them in natural order (also one whose name sorts
// first, and two of one name), with edits and deletions of another program.
TEST(UserCoreLists, ReadingTheUserPartAgainGivesTheListsReadWhole) {
  QTemporaryDir userFolder;
  for (const QString& userDatabase : {QString(), userFolder.filePath(QStringLiteral("user.db"))}) {
    SCOPED_TRACE(userDatabase.isEmpty() ? "in the catalogue" : "in a user database");
    TestCatalogue catalogue;
    TDm dm, other;
    dm.Open(catalogue.Folder(), userDatabase);
    other.Open(catalogue.Folder(), userDatabase);
    const QStringList catalogueCores = ListRows(*dm.adsCoreHeadList());
    const auto write = [&other](const QString& sql) {
      other.PrepareUserCoreWrite();
      gb::data::TWriteTransaction transaction(other.conGbx());
      other.Execute(sql);
      transaction.Commit();
    };
    const QString insert = QStringLiteral(
        "INSERT INTO Kernform (N, Kerntyp, Ae, le, Ve, Amin, Anzeige, Lp, Loch, RthAnzeige, CORE_SOURCE_ID) "
        "VALUES (%1, '%2', %3, 20, 600, 25, 1, 0, 0, 0, 2)");
    const QString steps[] = {
        insert.arg(20).arg(QStringLiteral("Twin")).arg(31),
        insert.arg(21).arg(QStringLiteral("A 0")).arg(32),
        insert.arg(22).arg(QStringLiteral("Twin")).arg(33),
        insert.arg(23).arg(QStringLiteral("E 10")).arg(34),
        QStringLiteral("UPDATE Kernform SET Kerntyp = 'ZZ 1', Ae = 99 WHERE N = 21"),
        QStringLiteral("DELETE FROM Kernform WHERE N = 20"),
        QStringLiteral("DELETE FROM Kernform WHERE CORE_SOURCE_ID = 2"),
    };
    for (const QString& step : steps) {
      SCOPED_TRACE(step.toStdString());
      write(step);
      dm.AttachMadeUserDatabase();
      TDm fresh;
      fresh.Open(catalogue.Folder(), userDatabase);
      for (auto list : {&TDm::adsCoreHeadList, &TDm::adsCoreList}) {
        (dm.*list)()->RefreshTail();
        EXPECT_EQ(ListRows(*(dm.*list)()), ListRows(*(fresh.*list)()));
      }
      const QStringList rows = ListRows(*dm.adsCoreHeadList());
      EXPECT_EQ(rows.mid(0, catalogueCores.size()), catalogueCores) << "the catalogue's cores come first, as read";
    }
  }
}

// A user part that cannot be read (the catalogue locked by another program)
// says so, and the list keeps the rows it had.
TEST(UserCoreLists, UserPartThatCannotBeReadLeavesTheList) {
  TestCatalogue catalogue;
  TDm dm, other;
  dm.Open(catalogue.Folder());
  ASSERT_TRUE(dm.CreateUserCore(9, 1));
  dm.adsCoreHeadList()->RefreshTail();
  const QStringList before = ListRows(*dm.adsCoreHeadList());
  ASSERT_EQ(before.size(), 9);
  other.Open(catalogue.Folder());
  gb::test::SetBusyTimeout(dm.conGbx(), 0);
  QSqlQuery lock(other.conGbx());
  ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
  EXPECT_THROW(dm.adsCoreHeadList()->RefreshTail(), gb::data::CatalogueReadError);
  EXPECT_TRUE(dm.adsCoreHeadList()->IsOpen());
  EXPECT_EQ(ListRows(*dm.adsCoreHeadList()), before);
  lock.exec(QStringLiteral("COMMIT"));
}
