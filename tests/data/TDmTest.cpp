#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

#include "TestCatalogue.h"
#include "data/DataErrors.h"

using gb::data::CatalogueOpenError;
using gb::data::DataError;
using gb::data::TDm;
using gb::test::OpenCatalogue;
using gb::test::TestCatalogue;

namespace {
bool AllClosed(const TDm& dm) {
  return !dm.adsPvMaterial()->IsOpen() && !dm.adsCoreList()->IsOpen() && !dm.adsCoreHeadList()->IsOpen() &&
         !dm.adsMaterialList()->IsOpen();
}
}  // namespace

TEST(Startup, MissingFileNamesThePathAndEndsTheProgram) {
  QTemporaryDir dir;
  const QString folder = dir.path() + QStringLiteral("/it's here");
  QDir().mkpath(folder);
  TDm dm;
  try {
    dm.Open(folder);
    FAIL() << "no error";
  } catch (const CatalogueOpenError& e) {
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("gbx.db"));
    EXPECT_EQ(e.message(), QStringLiteral("I can not find source database file '") +
                               QString(path).replace(QStringLiteral("'"), QStringLiteral("''")) +
                               QStringLiteral("'!\nApplication will be terminated!"));
  }
  EXPECT_FALSE(dm.Connected());
  EXPECT_TRUE(AllClosed(dm));
}

TEST(Startup, ForeignFileIsADamagedCatalogueWithSQLitesReason) {
  QTemporaryDir dir;
  QFile file(dir.path() + QStringLiteral("/gbx.db"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(4096, 'x'));
  file.close();
  TDm dm;
  try {
    dm.Open(dir.path());
    FAIL() << "no error";
  } catch (const CatalogueOpenError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("the catalogue is damaged: file is not a database"));
  }
  EXPECT_FALSE(dm.Connected());
  EXPECT_TRUE(AllClosed(dm));
}

TEST(Startup, MissingTableLeavesThatListAndTheLaterOnesClosed) {
  TestCatalogue catalogue;
  catalogue.Exec(QStringLiteral("DROP TABLE Kernform"));
  TDm dm;
  try {
    dm.Open(catalogue.Folder());
    FAIL() << "no error";
  } catch (const CatalogueOpenError&) {
    FAIL() << "a missing table must not end the program";
  } catch (const DataError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("no such table: Kernform"));
  }
  EXPECT_TRUE(dm.Connected());
  EXPECT_TRUE(dm.adsPvMaterial()->IsOpen());
  EXPECT_FALSE(dm.adsCoreList()->IsOpen());
  EXPECT_FALSE(dm.adsCoreHeadList()->IsOpen());
  EXPECT_FALSE(dm.adsMaterialList()->IsOpen());
}

TEST(Startup, ForeignDatabaseOpensButNoList) {
  TestCatalogue catalogue;
  catalogue.Exec(QStringLiteral("DROP TABLE Material"));
  TDm dm;
  EXPECT_THROW(dm.Open(catalogue.Folder()), DataError);
  EXPECT_TRUE(dm.Connected());
  EXPECT_TRUE(AllClosed(dm));
}

// The program connects at start and reads the standing lists when the first
// child window opens: Connect checks every list's query (a list that cannot
// open fails at start, as in Open) and OpenLists reads them; in the end the
// same lists are open as after Open.
TEST(DeferredLists, ConnectFailsAsOpenAndOpenListsEndsAsOpen) {
  struct Case {
    const char* fault;  // a statement run on the catalogue first
    const char* error;  // what Connect throws, "" for nothing
  };
  const Case cases[] = {
      {"", ""},
      {"DROP TABLE Kernform", "no such table: Kernform"},
      {"DROP TABLE Material", "no such table: material"},
  };
  const auto openLists = [](const TDm& dm) {
    return std::vector<bool>{dm.adsPvMaterial()->IsOpen(), dm.adsCoreList()->IsOpen(),
                             dm.adsCoreHeadList()->IsOpen(), dm.adsMaterialList()->IsOpen()};
  };
  for (const Case& c : cases) {
    TestCatalogue catalogue;
    if (*c.fault) catalogue.Exec(QString::fromLatin1(c.fault));
    TDm deferred;
    QString error;
    try {
      deferred.Connect(catalogue.Folder());
    } catch (const DataError& e) {
      error = e.message();
    }
    EXPECT_EQ(error, QString::fromLatin1(c.error)) << c.fault;
    EXPECT_TRUE(deferred.Connected()) << c.fault;
    EXPECT_TRUE(AllClosed(deferred)) << c.fault << ": Connect reads no list";
    EXPECT_NO_THROW(deferred.OpenLists()) << c.fault << ": a list that failed at start is not tried again";

    TDm opened;
    try {
      opened.Open(catalogue.Folder());
    } catch (const DataError&) {
    }
    EXPECT_EQ(openLists(deferred), openLists(opened)) << c.fault;
  }
}

TEST(DeferredLists, OpenListsReadsOnce) {
  TestCatalogue catalogue;
  TDm dm;
  dm.Connect(catalogue.Folder());
  dm.OpenLists();
  EXPECT_EQ(dm.adsCoreList()->RecordCount(), 8);
  EXPECT_EQ(dm.adsMaterialList()->RecordCount(), 4);
  // A second child window opening keeps the first one's selection.
  ASSERT_TRUE(dm.adsCoreHeadList()->Locate(QStringLiteral("Kerntyp"), QStringLiteral("RM 8")));
  const int current = dm.adsCoreHeadList()->CurrentIndex();
  QSignalSpy spy(dm.adsCoreHeadList(), &gb::data::TStandingList::CurrentRowChanged);
  dm.OpenLists();
  EXPECT_EQ(dm.adsCoreHeadList()->CurrentIndex(), current);
  EXPECT_EQ(spy.count(), 0);
}

TEST(StandingLists, OpenWithTheirRowsAndComputedColumns) {
  OpenCatalogue c;
  TDm& dm = *c.dm;
  EXPECT_EQ(dm.adsPvMaterial()->RecordCount(), 3);  // current materials only
  EXPECT_EQ(dm.adsCoreList()->RecordCount(), 8);
  EXPECT_EQ(dm.adsCoreHeadList()->FieldNames().last(), QStringLiteral("CORE_SOURCE_ID"));
  EXPECT_EQ(dm.adsCoreList()->FieldNames().size(), 29);
  EXPECT_EQ(dm.adsMaterialList()->RecordCount(), 4);
  ASSERT_TRUE(dm.adsMaterialList()->Locate(QStringLiteral("Name"), QStringLiteral("KX1")));
  EXPECT_EQ(dm.adsMaterialList()->AsNumber(QStringLiteral("dt2")), 20.0);  // dT = 40
  EXPECT_EQ(dm.adsMaterialList()->AsText(QStringLiteral("mua")), QStringLiteral("True"));
  EXPECT_EQ(dm.adsMaterialList()->AsText(QStringLiteral("Bs25")), QStringLiteral("490"));
  // Ordered by name, letter case ignored.
  EXPECT_EQ(dm.adsMaterialList()->TextAt(0, QStringLiteral("Name")), QStringLiteral("DUP"));
  EXPECT_EQ(dm.adsMaterialList()->TextAt(3, QStringLiteral("Name")), QStringLiteral("NoCurve"));
  // An empty cell reads as empty text (and as 0).
  ASSERT_TRUE(dm.adsCoreList()->Locate(QStringLiteral("N"), 10));
  EXPECT_EQ(dm.adsCoreList()->AsText(QStringLiteral("le")), QString());
  EXPECT_EQ(dm.adsCoreList()->AsNumber(QStringLiteral("le")), 0.0);
  EXPECT_THROW(dm.adsCoreList()->AsText(QStringLiteral("NoSuchField")), DataError);
}

TEST(StandingLists, FiltersOfTheCoreWindow) {
  OpenCatalogue c;
  struct Case {
    const char* list;
    const char* filter;
    QStringList expected;  // names of the visible rows, in order
  };
  const Case cases[] = {
      {"head", "anzeige = true", {"E 20/10/6", "NoLe", "Q 100", "R 10/6/4", "RM 8", "X 40"}},
      {"head", "RthAnzeige = true", {"E 20/10/6", "E 20/10/6", "Q 100", "RM 8", "X 40"}},
      {"head", "(anzeige = true) and Kerntyp LIKE 'R%' and not Kerntyp LIKE 'RM%'", {"R 10/6/4"}},
      {"core", "Kerntyp = 'E 20/10/6' and Lp = true and Loch = false", {"E 20/10/6"}},
      {"core", "Kerntyp = 'RM 8' and Lp = false and Loch = true", {"RM 8"}},
      {"core", "Kerntyp = 'RM 8' and anzeige = true", {"RM 8"}},
      {"core", "Kerntyp = 'No such core' and anzeige = true", {}},
      {"material", "Aktuell = true", {"DUP", "KX1", "NoCurve"}},
      {"material", "Aktuell = true and dT > 0", {"DUP", "KX1"}},
      {"material", "Aktuell = true and mua = true", {"DUP", "KX1", "NoCurve"}},
      {"material", "NAME = 'KX2' OR NAME = 'KX1' OR NAME = 'KX9'", {"KX1", "KX9"}},
  };
  for (const auto& tc : cases) {
    gb::data::TStandingList* list = QString(tc.list) == "head"   ? c.dm->adsCoreHeadList()
                                    : QString(tc.list) == "core" ? c.dm->adsCoreList()
                                                                 : c.dm->adsMaterialList();
    const QString nameField = QString(tc.list) == "material" ? "Name" : "Kerntyp";
    list->SetFiltered(false);
    list->SetFilter(tc.filter);
    list->SetFiltered(true);
    QStringList names;
    for (int i = 0; i < list->RecordCount(); ++i) names << list->TextAt(i, nameField);
    EXPECT_EQ(names, tc.expected) << tc.filter;
    EXPECT_EQ(list->CurrentIndex(), tc.expected.isEmpty() ? -1 : 0) << tc.filter;
  }
}

TEST(StandingLists, CurrentRowChangesAreSignalled) {
  OpenCatalogue c;
  gb::data::TStandingList* list = c.dm->adsCoreHeadList();
  QSignalSpy spy(list, &gb::data::TStandingList::CurrentRowChanged);
  list->SetFilter(QStringLiteral("anzeige = true"));
  list->SetFiltered(true);
  EXPECT_EQ(spy.count(), 1);
  ASSERT_TRUE(list->Locate(QStringLiteral("Kerntyp"), QStringLiteral("RM 8")));
  EXPECT_EQ(spy.count(), 2);
  EXPECT_EQ(list->AsText(QStringLiteral("N")), QStringLiteral("5"));
  EXPECT_FALSE(list->Locate(QStringLiteral("Kerntyp"), QStringLiteral("rm 8")));  // exact text
  EXPECT_FALSE(list->Locate(QStringLiteral("N"), 6));  // filtered out
  EXPECT_EQ(list->AsText(QStringLiteral("Kerntyp")), QStringLiteral("RM 8"));  // stays put
  EXPECT_EQ(spy.count(), 2);
  list->Refresh();  // filter stays, first row current again
  EXPECT_EQ(spy.count(), 3);
  EXPECT_EQ(list->RecordCount(), 6);
  EXPECT_EQ(list->CurrentIndex(), 0);
}

TEST(StandingLists, BadFilterIsRefusedAndChangesNothing) {
  OpenCatalogue c;
  gb::data::TStandingList* list = c.dm->adsCoreHeadList();
  list->SetFilter(QStringLiteral("anzeige = true"));
  list->SetFiltered(true);
  for (const char* bad : {"anzeige = ", "nosuch = 1", "Kerntyp = 'open", "anzeige = true and", "(anzeige = true"}) {
    EXPECT_THROW(list->SetFilter(bad), DataError) << bad;
    EXPECT_EQ(list->Filter(), QStringLiteral("anzeige = true"));
    EXPECT_EQ(list->RecordCount(), 6);
  }
}

TEST(CatalogueQueries, ReadWhatTheWindowsList) {
  OpenCatalogue c;
  TDm& dm = *c.dm;
  const auto kx1 = dm.adsMatData(1);
  ASSERT_EQ(kx1.RowCount(), 1);
  EXPECT_EQ(kx1.Text(0, QStringLiteral("Name")), QStringLiteral("KX1"));
  EXPECT_EQ(kx1.Number(0, QStringLiteral("dt2")), 20.0);
  EXPECT_EQ(dm.adsMaterial().RowCount(), 3);
  EXPECT_EQ(dm.adsPvMat().RowCount(), 2);  // current and Pv > 0
  EXPECT_EQ(dm.adsUaMat().RowCount(), 3);
  const auto variants = dm.adsGetCoreData(QStringLiteral("E 20/10/6"));
  ASSERT_EQ(variants.RowCount(), 2);
  EXPECT_EQ(variants.Text(1, QStringLiteral("Lp")), QStringLiteral("True"));
  EXPECT_EQ(dm.adsGetCoreData(QStringLiteral("x' OR '1'='1")).RowCount(), 0);
  const auto temps = dm.adsHDTemp();
  ASSERT_EQ(temps.RowCount(), 2);
  EXPECT_EQ(temps.Number(1, QStringLiteral("T")), 100.0);
  const auto wires = dm.adsWire();
  ASSERT_EQ(wires.RowCount(), 3);
  EXPECT_EQ(wires.Text(0, QStringLiteral("AWG1")), QStringLiteral("0.079 (40)"));
  EXPECT_EQ(wires.Text(1, QStringLiteral("AWG1")), QStringLiteral("0.511 (24)"));
  EXPECT_EQ(dm.adsKernMaxId(), 11.0);
  EXPECT_EQ(dm.adsUserCoreCount(), 1);
  const auto muit = dm.aqMuiT(QStringLiteral("DUP"));  // rows with µi = 0 are left out
  ASSERT_EQ(muit.RowCount(), 1);
  EXPECT_EQ(muit.Number(0, QStringLiteral("UI")), 2500.0);
  const auto loop = dm.aqHysterese(QStringLiteral("HKX1T25"), QStringLiteral("BKX1T25"));
  ASSERT_EQ(loop.RowCount(), 3);
  EXPECT_EQ(loop.Number(2, QStringLiteral("B")), 480.0);
}

TEST(CatalogueQueries, EmptyCoreTableStillGivesAKey) {
  OpenCatalogue c;
  c.dm->Execute(QStringLiteral("DELETE FROM Kernform"));
  EXPECT_EQ(c.dm->adsKernMaxId(), 1.0);
}

TEST(UserCores, StackedCopyScalesCrossSectionsAndCopiesTheRest) {
  OpenCatalogue c;
  TDm& dm = *c.dm;
  struct Case { double source; int n; double ae, amin, ve, le; };
  const Case cases[] = {{9, 3, 300, 270, 15000, 50}, {8, 3, 120, 105, 6000, 50}, {8, 1, 40, 35, 2000, 50}};
  double expectedKey = 11;
  int number = 1;
  for (const auto& tc : cases) {
    const auto key = dm.CreateUserCore(tc.source, tc.n);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(*key, expectedKey);
    const auto row = dm.Query(QStringLiteral("SELECT * FROM Kernform WHERE N = :N"), {{"N", *key}});
    ASSERT_EQ(row.RowCount(), 1);
    EXPECT_EQ(row.Text(0, QStringLiteral("Kerntyp")), QStringLiteral("Core %1").arg(number));
    EXPECT_DOUBLE_EQ(row.Number(0, QStringLiteral("Ae")), tc.ae);
    EXPECT_DOUBLE_EQ(row.Number(0, QStringLiteral("Amin")), tc.amin);
    EXPECT_DOUBLE_EQ(row.Number(0, QStringLiteral("Ve")), tc.ve);
    EXPECT_DOUBLE_EQ(row.Number(0, QStringLiteral("le")), tc.le);
    EXPECT_EQ(row.Value(0, QStringLiteral("CORE_SOURCE_ID")).toInt(), 2);
    expectedKey += 1;
    number += 1;
  }
  // Everything else of X 40 is copied; BNr and l1..l5 stay empty.
  const auto copy = dm.Query(QStringLiteral("SELECT * FROM Kernform WHERE N = 12"));
  const auto source = dm.Query(QStringLiteral("SELECT * FROM Kernform WHERE N = 8"));
  for (const char* column : {"An", "Ln", "Ar", "hWickel", "RthAnzeige", "Rth", "CDF", "A1", "A2", "A3", "A4", "A5",
                             "K1", "K2", "Lp", "Loch", "Anzeige"})
    EXPECT_EQ(copy.Text(0, column), source.Text(0, column)) << column;
  for (const char* column : {"BNr", "l1", "l2", "l3", "l4", "l5"})
    EXPECT_TRUE(copy.Value(0, column).isNull()) << column;
}

TEST(UserCores, NamesCountTheUserCores) {
  OpenCatalogue c;
  TDm& dm = *c.dm;
  ASSERT_TRUE(dm.CreateUserCore(8, 1));  // Core 1
  ASSERT_TRUE(dm.CreateUserCore(8, 1));  // Core 2
  dm.Execute(QStringLiteral("DELETE FROM Kernform WHERE Kerntyp = 'Core 1'"));
  const auto key = dm.CreateUserCore(8, 1);
  ASSERT_TRUE(key);
  const auto names = dm.Query(QStringLiteral("SELECT Kerntyp FROM Kernform WHERE CORE_SOURCE_ID = 2 ORDER BY N"));
  ASSERT_EQ(names.RowCount(), 2);
  EXPECT_EQ(names.Text(0, 0), QStringLiteral("Core 2"));
  EXPECT_EQ(names.Text(1, 0), QStringLiteral("Core 2"));  // the name counts rows; it is not unique
}

TEST(UserCores, FailedCopyLeavesNoTrace) {
  OpenCatalogue c;
  TDm& dm = *c.dm;
  EXPECT_FALSE(dm.CreateUserCore(999, 2).has_value());
  EXPECT_EQ(dm.adsUserCoreCount(), 1);
  EXPECT_EQ(dm.adsKernMaxId(), 11.0);
  ASSERT_TRUE(dm.CreateUserCore(8, 2).has_value());  // and the connection is usable afterwards
}

TEST(UserCores, CopyIsListedUnderItsNewNameAfterARefresh) {
  OpenCatalogue c;
  TDm& dm = *c.dm;
  gb::data::TStandingList* head = dm.adsCoreHeadList();
  head->SetFilter(QStringLiteral("anzeige = true"));
  head->SetFiltered(true);
  ASSERT_TRUE(dm.CreateUserCore(9, 2));
  head->Refresh();
  EXPECT_TRUE(head->Locate(QStringLiteral("Kerntyp"), QStringLiteral("Core 1")));
  EXPECT_EQ(head->AsText(QStringLiteral("CORE_SOURCE_ID")), QStringLiteral("2"));
}
