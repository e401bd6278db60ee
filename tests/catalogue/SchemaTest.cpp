// The built catalogue carries the schema unchanged, plus exactly the value
// columns of its grades in the curve tables.
#include "CatalogueDb.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace gb::catalogue::test {
namespace {

struct Column {
    std::string name, type, defaultValue;
    int notNull = 0, primaryKey = 0;
    bool operator==(const Column&) const = default;
};

std::vector<Column> columnsOf(sqlite3* db, const std::string& table)
{
    std::vector<Column> out;
    sqlite3_stmt* s = nullptr;
    const std::string sql = "PRAGMA table_info(" + quoted(table) + ")";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    while (sqlite3_step(s) == SQLITE_ROW) {
        auto text = [&](int i) {
            const auto* t = sqlite3_column_text(s, i);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        out.push_back({text(1), text(2), text(4), sqlite3_column_int(s, 3), sqlite3_column_int(s, 5)});
    }
    sqlite3_finalize(s);
    return out;
}

class ReferenceSchema {
public:
    ReferenceSchema()
    {
        std::ifstream in(GB_SCHEMA_PATH);
        std::stringstream sql;
        sql << in.rdbuf();
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK
            || sqlite3_exec(db_, sql.str().c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot load " GB_SCHEMA_PATH);
    }
    ~ReferenceSchema() { sqlite3_close(db_); }
    ReferenceSchema(const ReferenceSchema&) = delete;
    ReferenceSchema& operator=(const ReferenceSchema&) = delete;
    sqlite3* handle() const { return db_; }

    std::vector<std::string> tables() const
    {
        std::vector<std::string> out;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// The value columns each grade adds to a curve table.
std::vector<std::string> valueColumns(const std::string& table, const std::string& m)
{
    if (table == "MUIT" || table == "PVT" || table == "PVD" || table == "HBT")
        return {m};
    if (table == "MUAB" || table == "MUAH")
        return {m + "T25", m + "T100"};
    if (table == "HYSTERESE")
        return {"H" + m + "T25", "B" + m + "T25", "H" + m + "T100", "B" + m + "T100"};
    if (table == "PVEXPO")
        return {m + "X", m + "C"};
    if (table == "PV_STEINMETZ")
        return {m + "_pvsin", m + "_a", m + "_b"};
    if (table == "MU_MU__F")
        return {"mu_" + m, "mu__" + m};
    return {};
}

TEST(Schema, EveryTableAndColumnOfTheSchemaIsThereUnchanged)
{
    const ReferenceSchema reference;
    const auto tables = reference.tables();
    ASSERT_EQ(tables.size(), 13u);
    for (const auto& table : tables) {
        const auto expected = columnsOf(reference.handle(), table);
        const auto built = columnsOf(catalogue().handle(), table);
        ASSERT_GE(built.size(), expected.size()) << table;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(built[i], expected[i]) << table << " column " << expected[i].name;
    }
}

TEST(Schema, CurveTablesHoldExactlyTheFloatColumnsOfTheGrades)
{
    const ReferenceSchema reference;
    const auto names = catalogue().texts("SELECT Name FROM Material");
    for (const auto& table : reference.tables()) {
        const auto fixed = columnsOf(reference.handle(), table).size();
        const auto built = columnsOf(catalogue().handle(), table);
        std::set<std::string> expected, found;
        for (const auto& m : names)
            for (const auto& c : valueColumns(table, m))
                expected.insert(c);
        for (std::size_t i = fixed; i < built.size(); ++i) {
            found.insert(built[i].name);
            EXPECT_EQ(built[i].type, "float") << table << "." << built[i].name;
        }
        EXPECT_EQ(found, expected) << table;  // the fixed tables get none
    }
}

TEST(Schema, GradeNamesAreColumnIdentifiersAndKeysAreUnique)
{
    const std::regex identifier("[A-Za-z_][A-Za-z0-9_]*");
    const auto names = catalogue().texts("SELECT Name FROM Material");
    ASSERT_FALSE(names.empty());
    for (const auto& n : names)
        EXPECT_TRUE(std::regex_match(n, identifier)) << n;
    EXPECT_EQ(*catalogue().scalar("SELECT COUNT(DISTINCT N) FROM Material"), double(names.size()));
    EXPECT_EQ(*catalogue().scalar("SELECT COUNT(DISTINCT N) FROM Kernform"),
              *catalogue().scalar("SELECT COUNT(*) FROM Kernform"));
}

TEST(Schema, AllCoresAreCatalogueCoresWithTheProgramsSqlForms)
{
    EXPECT_EQ(*catalogue().scalar("SELECT COUNT(*) FROM Kernform WHERE CORE_SOURCE_ID IS NOT 1"), 0.0);
    // Forms the windows use against this file.
    EXPECT_GT(*catalogue().scalar("SELECT MAX(N) + 1 AS MAX_ID FROM Kernform"), 1.0);
    EXPECT_EQ(catalogue().texts("SELECT groesse||' ('||awg||')' FROM draht WHERE awg = 24").size(), 1u);
    EXPECT_FALSE(catalogue().texts("SELECT Name FROM material WHERE aktuell = true ORDER BY name").empty());
}

} // namespace
} // namespace gb::catalogue::test
