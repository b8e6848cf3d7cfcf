/*
 * Puts one row into an SQLite store file through its own short-lived connection, past the engine's
 * storage code. Any SQLite error becomes a non-fatal test failure, so the calling test runs on.
 */
#include "support/raw_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testsupport {

void writeRawRow(const std::string& file, const char* table, const std::string& key, const char* type,
                 const std::string& text) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << file;
    // SQLite may hand back a handle even when opening fails, and it still has to be closed.
    sqlite3_close(db);
    return;
  }
  // The table name comes from the test itself, never from data.
  const std::string sql =
      std::string("INSERT OR REPLACE INTO ") + table + " (key, type, value) VALUES (?1, ?2, ?3)";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, type, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, text.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE) ADD_FAILURE() << sqlite3_errmsg(db);
  } else {
    ADD_FAILURE() << sqlite3_errmsg(db);
  }
  // The statement goes before its connection; finalizing null does nothing.
  sqlite3_finalize(st);
  sqlite3_close(db);
}

}  // namespace testsupport
