#pragma once
// Small SQLite helpers shared by the files of this folder (private to it).
#include <sqlite3.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/database.h"

namespace engine::sql {

// The table name is part of the SQL text (it cannot be bound), so each table has its own fixed
// statements; keys and values are always bound.
struct TableSql {
  const char* name;
  const char* get;
  const char* has;
  const char* put;
  const char* remove;
  const char* clear;
  const char* list;
  const char* scan;  // rows by rowid after ?1, for salvaging a damaged file
};

const TableSql& forTable(Table table);

// `value` has no declared type, so each value keeps the storage class it was written with.
inline constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
    "CREATE TABLE IF NOT EXISTS saves (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);";

std::optional<StoredType> parseType(std::string_view tag);
std::string columnText(sqlite3_stmt* s, int column);
// A string_view's data() may be null for an empty view, which SQLite would bind as NULL.
int bindText(sqlite3_stmt* s, int index, std::string_view text);
// The value of a row whose type tag is in column `typeColumn` and value in the next column;
// a tag or form that does not match sets the value's fault.
StoredValue columnValue(sqlite3_stmt* s, int typeColumn);
// Binds `value` as ?2 (type tag) and ?3.
void bindValue(sqlite3_stmt* s, const StoredValue& value);

// Runs `sql`; the first column of every result row goes to `rows` when given.
int exec(sqlite3* db, const char* sql, std::vector<std::string>* rows, std::string& error);

// Leaves a statement ready for its next use.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

// Every well-formed row of both tables that can still be read from a damaged file, stepping over
// pages that cannot.
std::vector<StoredRow> salvageRows(sqlite3* db);

}  // namespace engine::sql
