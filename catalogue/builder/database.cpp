/*
 * Owns one sqlite3 connection, opened read-write and created if missing, and turns each failed
 * call into std::runtime_error carrying sqlite's message. exec runs raw SQL text; insert builds
 * one parameterised INSERT with quoted identifiers, prepares it once and binds each row's values
 * by their variant type. close reports a close failure to the caller, whereas the destructor
 * ignores it.
 */
#include "database.h"

#include <sqlite3.h>

#include <stdexcept>

namespace gb::catalogue {

std::string quoteIdentifier(const std::string& name)
{
    std::string out = "\"";
    for (char c : name) {
        // Doubling embedded quotes keeps the name a single identifier: a"b becomes "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

Database::Database(const std::string& path)
{
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails, which must still be closed; a
        // null handle means the allocation itself failed.
        const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot create " + path + ": " + msg);
    }
}

Database::~Database()
{
    if (db_)
        sqlite3_close(db_);
}

void Database::close()
{
    // When closing fails, fail throws before db_ is cleared, so the destructor tries to close
    // again.
    if (db_ && sqlite3_close(db_) != SQLITE_OK)
        fail("close");
    db_ = nullptr;
}

void Database::fail(const std::string& what) const
{
    throw std::runtime_error(what + ": " + (db_ ? sqlite3_errmsg(db_) : "no database"));
}

void Database::exec(const std::string& sql)
{
    char* error = nullptr;
    // sqlite3_exec runs every statement in the text; its error string is allocated by sqlite and
    // must go back through sqlite3_free, and the SQL is cut to 200 characters for the message.
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string msg = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("SQL failed: " + msg + "\n" + sql.substr(0, 200));
    }
}

void Database::addFloatColumn(const std::string& table, const std::string& column)
{
    exec("ALTER TABLE " + quoteIdentifier(table) + " ADD COLUMN " + quoteIdentifier(column) + " float");
}

void Database::insert(const std::string& table, const std::vector<std::string>& columns,
                      const std::vector<std::vector<Value>>& rows)
{
    std::string sql = "INSERT INTO " + quoteIdentifier(table) + " (";
    std::string marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        sql += (i ? ", " : "") + quoteIdentifier(columns[i]);
        // For three columns the placeholders read "?, ?, ?", numbered 1 to 3 in column order.
        marks += i ? ", ?" : "?";
    }
    sql += ") VALUES (" + marks + ")";

    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        fail("prepare " + sql);
    try {
        for (const auto& row : rows) {
            // Rows already stepped stay in the table when a later row fails, since insert opens no
            // transaction of its own.
            if (row.size() != columns.size())
                throw std::logic_error("row width does not match the columns of " + table);
            for (std::size_t i = 0; i < row.size(); ++i) {
                const int index = static_cast<int>(i) + 1;
                int rc = SQLITE_OK;
                // std::monostate falls through to the last branch and binds SQL NULL;
                // SQLITE_TRANSIENT makes sqlite copy the text before the temporary pointer goes
                // away.
                if (std::holds_alternative<double>(row[i]))
                    rc = sqlite3_bind_double(stmt, index, std::get<double>(row[i]));
                else if (std::holds_alternative<long long>(row[i]))
                    rc = sqlite3_bind_int64(stmt, index, std::get<long long>(row[i]));
                else if (std::holds_alternative<std::string>(row[i]))
                    rc = sqlite3_bind_text(stmt, index, std::get<std::string>(row[i]).c_str(), -1,
                                           SQLITE_TRANSIENT);
                else
                    rc = sqlite3_bind_null(stmt, index);
                if (rc != SQLITE_OK)
                    fail("bind " + table);
            }
            if (sqlite3_step(stmt) != SQLITE_DONE)
                fail("insert into " + table);
            // Reset lets the same prepared statement run for the next row.
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    } catch (...) {
        sqlite3_finalize(stmt);
        throw;
    }
    sqlite3_finalize(stmt);
}

} // namespace gb::catalogue
