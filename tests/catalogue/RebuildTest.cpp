// Running the builder over an existing catalogue: the same sources give the
// same bytes, and user-defined cores survive a rebuild.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

int runBuilder(const fs::path& output)
{
    const std::string command = std::string("\"") + GB_BUILDER_PATH + "\" --schema \"" + GB_SCHEMA_PATH +
                                "\" --sources \"" + GB_SOURCES_DIR + "\" --output \"" + output.string() + "\"";
    return std::system(command.c_str());
}

std::string bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One SQL statement with an integer result (or 0 when it has none).
long long scalar(const fs::path& db, const std::string& sql)
{
    sqlite3* h = nullptr;
    EXPECT_EQ(sqlite3_open(db.string().c_str(), &h), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    long long v = 0;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    EXPECT_TRUE(rc == SQLITE_ROW || rc == SQLITE_DONE) << sqlite3_errmsg(h);
    sqlite3_finalize(st);
    sqlite3_close(h);
    return v;
}

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("gbx-rebuild-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

TEST(Rebuild, SameSourcesGiveTheSameBytes)
{
    TempDir dir;
    ASSERT_EQ(runBuilder(dir.path / "a.db"), 0);
    ASSERT_EQ(runBuilder(dir.path / "b.db"), 0);
    EXPECT_TRUE(bytes(dir.path / "a.db") == bytes(dir.path / "b.db"));
    // Rebuilding over a catalogue without user cores changes nothing either.
    const std::string before = bytes(dir.path / "a.db");
    ASSERT_EQ(runBuilder(dir.path / "a.db"), 0);
    EXPECT_TRUE(bytes(dir.path / "a.db") == before);
}

TEST(Rebuild, KeepsUserCoresWithNewKeysAfterTheCatalogue)
{
    TempDir dir;
    const fs::path db = dir.path / "gbx.db";
    ASSERT_EQ(runBuilder(db), 0);
    const long long catalogueRows = scalar(db, "SELECT COUNT(*) FROM Kernform");
    // Two user cores, one with a key the grown catalogue uses itself (as if
    // the older catalogue had ended before it).
    scalar(db, "DELETE FROM Kernform WHERE N = 5");
    scalar(db, "INSERT INTO Kernform (N, Kerntyp, Ae, le, Ve, Anzeige, CORE_SOURCE_ID) "
               "VALUES (5, 'Core 2', 104, 57.8, 6011.2, 1, 2), (100000, 'Core 1', 52, 57.8, 3005.6, 1, 2)");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(runBuilder(db), 0);
        EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM Kernform WHERE CORE_SOURCE_ID = 1"), catalogueRows);
        EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM Kernform WHERE CORE_SOURCE_ID = 2"), 2);
        // In their old order, after every catalogue row, values unchanged.
        EXPECT_GT(scalar(db, "SELECT MIN(N) FROM Kernform WHERE CORE_SOURCE_ID = 2"),
                  scalar(db, "SELECT MAX(N) FROM Kernform WHERE CORE_SOURCE_ID = 1"));
        EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM Kernform WHERE Kerntyp = 'Core 2' AND "
                             "N < (SELECT N FROM Kernform WHERE Kerntyp = 'Core 1') AND Ae = 104"),
                  1);
        EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM Kernform WHERE N = 5 AND CORE_SOURCE_ID = 1"), 1);
    }
}

TEST(Rebuild, AnUnreadableCatalogueIsLeftAlone)
{
    TempDir dir;
    const fs::path db = dir.path / "gbx.db";
    { std::ofstream(db) << "not a database"; }
    EXPECT_NE(runBuilder(db), 0);
    EXPECT_EQ(bytes(db), "not a database");
    EXPECT_FALSE(fs::exists(dir.path / "gbx.db.tmp"));
}

} // namespace
