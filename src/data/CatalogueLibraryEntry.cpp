// The entries of the catalogue store's library (libgaussbench-data.so),
// which the program loads while its main window is built.
#include <sqlite3.h>

#include "TDm.h"

extern "C" Q_DECL_EXPORT gb::data::TCatalogue* gaussbench_new_catalogue() { return new gb::data::TDm; }

// SQLite's first connection runs much code for the first time (its set-up,
// the parser reading a schema): run once on a throwaway database in memory,
// it is in place for the catalogue's connection.
extern "C" Q_DECL_EXPORT void gaussbench_warm_up_catalogue() {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) == SQLITE_OK)
    sqlite3_exec(db, "create table t(a integer primary key, b text, c real); select count(*) from sqlite_master",
                 nullptr, nullptr, nullptr);
  sqlite3_close(db);
}
