// Read-only access to the built catalogue for the catalogue tests.
#pragma once

#include <sqlite3.h>

#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace gb::catalogue::test {

using Cell = std::optional<double>;
using Row = std::vector<Cell>;

class CatalogueDb {
public:
    explicit CatalogueDb(const std::string& path)
    {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            throw std::runtime_error("cannot open catalogue " + path);
        }
    }
    ~CatalogueDb() { sqlite3_close(db_); }
    CatalogueDb(const CatalogueDb&) = delete;
    CatalogueDb& operator=(const CatalogueDb&) = delete;

    // Numeric cells (NULL -> nullopt).
    std::vector<Row> numbers(const std::string& sql) const
    {
        std::vector<Row> rows;
        run(sql, [&](sqlite3_stmt* s) {
            Row row;
            for (int i = 0; i < sqlite3_column_count(s); ++i)
                row.push_back(sqlite3_column_type(s, i) == SQLITE_NULL ? Cell() : Cell(sqlite3_column_double(s, i)));
            rows.push_back(std::move(row));
        });
        return rows;
    }
    // First column as text.
    std::vector<std::string> texts(const std::string& sql) const
    {
        std::vector<std::string> out;
        run(sql, [&](sqlite3_stmt* s) {
            const auto* t = sqlite3_column_text(s, 0);
            out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
        });
        return out;
    }
    Cell scalar(const std::string& sql) const
    {
        const auto rows = numbers(sql);
        return rows.empty() || rows[0].empty() ? Cell() : rows[0][0];
    }
    sqlite3* handle() const { return db_; }

private:
    template <typename F>
    void run(const std::string& sql, F&& onRow) const
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + ": " + sql);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            onRow(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            throw std::runtime_error("query failed: " + sql);
    }

    sqlite3* db_ = nullptr;
};

inline const CatalogueDb& catalogue()
{
    static const CatalogueDb db(GB_CATALOGUE_PATH);
    return db;
}

inline std::string quoted(const std::string& identifier)
{
    return "\"" + identifier + "\"";
}

struct Grade {
    double n = 0;
    std::string name;
    bool aktuell = false, leistung = false, mua = false;
    double mui = 0, tc = 0, bs25 = 0, bs100 = 0, hc25 = 0, hc100 = 0, fmin = 0, fmax = 0;
    double pv = 0, f = 0, b = 0, t = 0, dT = 0, hb = 0, tandmuei = 0, dichte = 0;

    double bs(double temperature) const { return bs25 + (bs100 - bs25) * (temperature - 25) / 75; }
    double bsAt(const std::string& tag) const { return tag == "T25" ? bs25 : bs100; }
    double hcAt(const std::string& tag) const { return tag == "T25" ? hc25 : hc100; }
};

inline std::vector<Grade> grades()
{
    const auto& db = catalogue();
    const auto names = db.texts("SELECT Name FROM Material ORDER BY N");
    const auto rows = db.numbers(
        "SELECT N, Aktuell, Leistung, mua, mui, Tc, Bs25, Bs100, Hc25, Hc100, fmin, fmax, "
        "Pv, f, B, T, dT, hb, tandmuei, Dichte FROM Material ORDER BY N");
    std::vector<Grade> out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        auto v = [&](std::size_t k) { return r[k].value_or(0.0); };
        Grade g;
        g.name = names[i];
        g.n = v(0);
        g.aktuell = v(1) == 1;
        g.leistung = v(2) == 1;
        g.mua = v(3) == 1;
        g.mui = v(4);
        g.tc = v(5);
        g.bs25 = v(6);
        g.bs100 = v(7);
        g.hc25 = v(8);
        g.hc100 = v(9);
        g.fmin = v(10);
        g.fmax = v(11);
        g.pv = v(12);
        g.f = v(13);
        g.b = v(14);
        g.t = v(15);
        g.dT = v(16);
        g.hb = v(17);
        g.tandmuei = v(18);
        g.dichte = v(19);
        out.push_back(g);
    }
    return out;
}

inline std::map<std::string, Grade> gradesByName()
{
    std::map<std::string, Grade> m;
    for (const auto& g : grades())
        m[g.name] = g;
    return m;
}

// (x, y) points of one value column, rows with a non-empty, non-zero value,
// ordered by the abscissa (as the program's curve queries read them).
using Points = std::vector<std::pair<double, double>>;

inline Points curve(const std::string& table, const std::string& x, const std::string& y,
                    const std::string& where = "")
{
    Points p;
    const std::string sql = "SELECT " + quoted(x) + ", " + quoted(y) + " FROM " + table + " WHERE " + quoted(y)
                            + " <> 0" + (where.empty() ? "" : " AND " + where) + " ORDER BY " + quoted(x);
    for (const auto& r : catalogue().numbers(sql))
        p.emplace_back(*r[0], *r[1]);
    return p;
}

// Linear interpolation inside the points; nullopt outside.
inline std::optional<double> interpolate(const Points& p, double x)
{
    for (std::size_t i = 1; i < p.size(); ++i)
        if (p[i - 1].first <= x && x <= p[i].first) {
            const double t = (x - p[i - 1].first) / (p[i].first - p[i - 1].first);
            return p[i - 1].second + t * (p[i].second - p[i - 1].second);
        }
    return std::nullopt;
}

inline double relativeError(double value, double reference)
{
    return std::fabs(value - reference) / std::fabs(reference);
}

constexpr double mu0 = 1.2566370614359173e-06;

} // namespace gb::catalogue::test
