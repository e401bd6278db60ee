// Thin RAII wrapper around the sqlite3 C API, just what the builder needs.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace gb::catalogue {

// A cell value: SQL NULL, a number, an integer or a text.
using Value = std::variant<std::monostate, double, long long, std::string>;

inline Value optional(const std::optional<double>& v)
{
    return v ? Value(*v) : Value();
}

class Database {
public:
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void exec(const std::string& sql);
    // Inserts rows into table with the given columns (names are quoted).
    void insert(const std::string& table, const std::vector<std::string>& columns,
                const std::vector<std::vector<Value>>& rows);
    void addFloatColumn(const std::string& table, const std::string& column);
    void close();

private:
    [[noreturn]] void fail(const std::string& what) const;

    sqlite3* db_ = nullptr;
};

// "name" with embedded quotes doubled.
std::string quoteIdentifier(const std::string& name);

} // namespace gb::catalogue
