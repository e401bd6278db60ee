// A catalogue that cannot be read - a damaged page, a file another program
// holds locked - is said to be so, and never passes for "no data".
#include <QDir>
#include <functional>
#include <gtest/gtest.h>

#include "CatalogueFaults.h"
#include "TestCatalogue.h"
#include "data/DataErrors.h"

using gb::data::CatalogueOpenError;
using gb::data::CatalogueReadError;
using gb::data::NoDataError;
using gb::data::TDm;
using gb::test::TestCatalogue;

namespace {

struct Lookup {
  const char* name;
  const char* table;  // the table it reads
  std::function<void(TDm&)> read;
};

// The lookups the calculations build on, each with the table it reads.
const Lookup kLookups[] = {
    {"GetMuiT", "MUIT", [](TDm& dm) { dm.GetMuiT(QStringLiteral("KX1"), 50); }},
    {"aqMuiT", "MUIT", [](TDm& dm) { dm.aqMuiT(QStringLiteral("KX1")); }},
    {"FasterGetMuaB", "MUAB", [](TDm& dm) { dm.FasterGetMuaB(QStringLiteral("KX1T25"), 150, true); }},
    {"GetMuaH", "MUAH", [](TDm& dm) { dm.GetMuaH(QStringLiteral("KX1T25"), 15, true); }},
    {"aqHysterese", "HYSTERESE", [](TDm& dm) { dm.aqHysterese(QStringLiteral("HKX1T25"), QStringLiteral("BKX1T25")); }},
    {"adsWire", "DRAHT", [](TDm& dm) { dm.adsWire(); }},
    {"adsHDTemp", "MUIT", [](TDm& dm) { dm.adsHDTemp(); }},
};

// The failure `read` ends with: its cause and message, or what it was instead.
std::string FailureOf(TDm& dm, const std::function<void(TDm&)>& read) {
  try {
    read(dm);
    return "no error";
  } catch (const CatalogueReadError& e) {
    return (e.cause() == CatalogueReadError::Cause::Damaged ? "damaged|" : "locked|") + e.message().toStdString();
  } catch (const NoDataError& e) {
    return "no data|" + e.message().toStdString();
  } catch (const std::exception& e) {
    return std::string("other|") + e.what();
  }
}

}  // namespace

TEST(DamagedCatalogue, EveryLookupOnADamagedTableSaysSo) {
  for (const Lookup& lookup : kLookups) {
    TestCatalogue catalogue;
    gb::test::DamageTable(catalogue.FilePath(), QString::fromLatin1(lookup.table));
    TDm dm;
    dm.Open(catalogue.Folder());  // the lists' tables are whole
    EXPECT_EQ(FailureOf(dm, lookup.read), "damaged|the catalogue is damaged: database disk image is malformed")
        << lookup.name;
  }
}

TEST(DamagedCatalogue, NoDataStaysForAColumnTheCatalogueDoesNotHave) {
  TestCatalogue catalogue;
  gb::test::DamageTable(catalogue.FilePath(), QStringLiteral("MUIT"));
  TDm dm;
  dm.Open(catalogue.Folder());
  EXPECT_EQ(FailureOf(dm, [](TDm& d) { d.GetMuiT(QStringLiteral("NoSuchGrade"), 50); }),
            "no data|No data for this selection!");
}

TEST(DamagedCatalogue, ADamagedListEndsTheStart) {
  for (const char* table : {"Material", "Kernform"}) {
    TestCatalogue catalogue;
    gb::test::DamageTable(catalogue.FilePath(), QString::fromLatin1(table));
    TDm dm;
    try {
      dm.Open(catalogue.Folder());
      ADD_FAILURE() << table << ": no error";
    } catch (const CatalogueOpenError& e) {
      EXPECT_EQ(e.message(), QStringLiteral("the catalogue is damaged: database disk image is malformed")) << table;
    }
    EXPECT_FALSE(dm.Connected()) << table;
  }
}

// The program reads the standing lists when the first child window opens:
// a damaged list then says so (and says so again next time), and the
// connection stays, with the lists read before it.
TEST(DamagedCatalogue, ADamagedListFailsWhenTheListsAreRead) {
  TestCatalogue catalogue;
  gb::test::DamageTable(catalogue.FilePath(), QStringLiteral("Kernform"));
  TDm dm;
  dm.Connect(catalogue.Folder());  // the schema is sound: the lists' queries compile
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(FailureOf(dm, [](TDm& d) { d.OpenLists(); }),
              "damaged|the catalogue is damaged: database disk image is malformed")
        << attempt;
    EXPECT_TRUE(dm.Connected());
    EXPECT_TRUE(dm.adsPvMaterial()->IsOpen());
    EXPECT_FALSE(dm.adsCoreList()->IsOpen());
    EXPECT_FALSE(dm.adsMaterialList()->IsOpen());
  }
}

// Lists that could not be read while another program held the file are
// read once it lets go.
TEST(LockedCatalogue, ListsAreReadOnceTheLockEnds) {
  TestCatalogue catalogue;
  TDm dm;
  dm.Connect(catalogue.Folder());
  gb::test::SetBusyTimeout(dm.conGbx(), 20);
  {
    gb::test::ExclusiveLock lock(catalogue.FilePath());
    EXPECT_EQ(FailureOf(dm, [](TDm& d) { d.OpenLists(); }), "locked|database is locked");
    EXPECT_FALSE(dm.adsMaterialList()->IsOpen());
  }
  dm.OpenLists();
  EXPECT_TRUE(dm.adsPvMaterial()->IsOpen());
  EXPECT_TRUE(dm.adsCoreList()->IsOpen());
  EXPECT_TRUE(dm.adsCoreHeadList()->IsOpen());
  EXPECT_TRUE(dm.adsMaterialList()->IsOpen());
}

// Another program holds the catalogue in an exclusive transaction past the
// wait: every lookup says "database is locked", none "no data".
TEST(LockedCatalogue, EveryLookupSaysDatabaseIsLocked) {
  TestCatalogue catalogue;
  TDm dm;
  dm.Open(catalogue.Folder());
  gb::test::SetBusyTimeout(dm.conGbx(), 20);
  gb::test::ExclusiveLock lock(catalogue.FilePath());
  for (const Lookup& lookup : kLookups)
    EXPECT_EQ(FailureOf(dm, lookup.read), "locked|database is locked") << lookup.name;
  EXPECT_EQ(FailureOf(dm, [](TDm& d) { d.adsMaterialList()->Refresh(); }), "locked|database is locked");
}

// A damaged page in the middle of a table ends a scan that has read rows
// already: the rows before it are no answer.
TEST(DamagedCatalogue, AScanThatMeetsADamagedPageFailsWholly) {
  TestCatalogue catalogue;
  catalogue.Exec(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 3000) "
                                "INSERT INTO DRAHT (AWG, GROESSE, N_PRO_MM2, FCU) SELECT 50, i, 1, 0.5 FROM k"));
  gb::test::DamageTable(catalogue.FilePath(), QStringLiteral("DRAHT"), gb::test::DamagedPage::LastLeaf);
  TDm dm;
  dm.Open(catalogue.Folder());
  EXPECT_EQ(FailureOf(dm, [](TDm& d) { d.Query(QStringLiteral("SELECT GROESSE FROM DRAHT")); }),
            "damaged|the catalogue is damaged: database disk image is malformed");
}
