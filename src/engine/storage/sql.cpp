/*
 * Converts between StoredValue and the type and value columns, using one fixed set of statements
 * per table. bindValue writes a type tag beside each value; columnValue parses that tag on the way
 * back and accepts the value only in the storage class the tag calls for, recording a fault
 * otherwise. The salvage scan sends its rows through the same check, so faulty rows are left out
 * of what it rescues.
 */
#include "engine/storage/sql.h"

#include <fmt/format.h>

#include <limits>

namespace engine::sql {
namespace {

// Entries are positional and must follow the field order of TableSql. In get, list and scan the
// value must come right after the type, since columnValue reads the column next to the tag.
constexpr TableSql kPrefsSql{
    "prefs",
    "SELECT type, value FROM prefs WHERE key = ?1",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "SELECT key, type, value FROM prefs ORDER BY key",
    "SELECT rowid, key, type, value FROM prefs WHERE rowid > ?1 ORDER BY rowid",
};

constexpr TableSql kSavesSql{
    "saves",
    "SELECT type, value FROM saves WHERE key = ?1",
    "SELECT 1 FROM saves WHERE key = ?1",
    "INSERT OR REPLACE INTO saves (key, type, value) VALUES (?1, ?2, ?3)",
    "DELETE FROM saves WHERE key = ?1",
    "DELETE FROM saves",
    "SELECT key, type, value FROM saves ORDER BY key",
    "SELECT rowid, key, type, value FROM saves WHERE rowid > ?1 ORDER BY rowid",
};

bool isNumber(StoredType t) { return t == StoredType::Int || t == StoredType::Bool; }

const char* storageClassName(int type) {
  switch (type) {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a real number";
    case SQLITE_TEXT: return "a text";
    case SQLITE_BLOB: return "a blob";
    default: return "NULL";
  }
}

// Salvages one table: reads rows in rowid order; where a page cannot be read, steps over ever
// larger rowid ranges until the scan reads again or passes every possible rowid.
void salvageTable(sqlite3* db, Table table, std::vector<StoredRow>& out) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, forTable(table).scan, -1, &s, nullptr) != SQLITE_OK) {
    sqlite3_finalize(s);
    return;
  }
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t after = 0;  // the store's own rows have positive rowids
  std::int64_t skip = 1;
  for (;;) {
    // A statement that has been stepped must be reset before SQLite accepts a new binding.
    sqlite3_reset(s);
    sqlite3_bind_int64(s, 1, after);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      after = sqlite3_column_int64(s, 0);
      skip = 1;
      if (sqlite3_column_type(s, 1) != SQLITE_TEXT) continue;
      StoredValue v = columnValue(s, 2);
      if (v.fault.empty()) out.push_back(StoredRow{table, columnText(s, 1), std::move(v)});
    }
    // The second test stops before after + skip could overflow. If reading fails just past rowid
    // 10, the next scans start beyond 11, 13 and 17; the first row read sets skip back to 1.
    if (rc == SQLITE_DONE || after > kMax - skip) break;
    after += skip;
    skip = skip > kMax / 2 ? kMax : skip * 2;
  }
  sqlite3_finalize(s);
}

}  // namespace

// Matches the names storedTypeName gives, exactly and with case. A new StoredType must join this
// list, or its rows read back as an unknown tag.
std::optional<StoredType> parseType(std::string_view tag) {
  for (StoredType t :
       {StoredType::Int, StoredType::Bool, StoredType::Float, StoredType::Text, StoredType::Record})
    if (tag == storedTypeName(t)) return t;
  return std::nullopt;
}

const TableSql& forTable(Table table) { return table == Table::Prefs ? kPrefsSql : kSavesSql; }

std::string columnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  // The length comes from SQLite, not from a terminator, so embedded zero bytes survive; NULL
  // becomes an empty string.
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

int bindText(sqlite3_stmt* s, int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive the call.
  return sqlite3_bind_text(s, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT);
}

StoredValue columnValue(sqlite3_stmt* s, int typeColumn) {
  StoredValue v;
  const std::string tag = columnText(s, typeColumn);
  auto type = sqlite3_column_type(s, typeColumn) == SQLITE_TEXT ? parseType(tag) : std::nullopt;
  if (!type) {
    v.fault = fmt::format("an unknown type tag '{}'", tag);
    return v;
  }
  v.type = *type;
  const int column = typeColumn + 1;
  const int storedAs = sqlite3_column_type(s, column);
  // Decimals are kept as text, so a real number under the float tag is a fault, just as a text
  // under int is.
  const int wanted = isNumber(v.type) ? SQLITE_INTEGER : SQLITE_TEXT;
  if (storedAs != wanted) {
    v.fault = fmt::format("{} under the {} tag", storageClassName(storedAs), tag);
    return v;
  }
  if (isNumber(v.type))
    v.number = sqlite3_column_int64(s, column);
  else
    v.text = columnText(s, column);
  return v;
}

void bindValue(sqlite3_stmt* s, const StoredValue& value) {
  // SQLITE_STATIC makes no copy, which holds because storedTypeName returns string literals.
  sqlite3_bind_text(s, 2, storedTypeName(value.type), -1, SQLITE_STATIC);
  if (isNumber(value.type))
    sqlite3_bind_int64(s, 3, value.number);
  else
    bindText(s, 3, value.text);
}

int exec(sqlite3* db, const char* sql, std::vector<std::string>* rows, std::string& error) {
  char* message = nullptr;
  auto collect = [](void* out, int columns, char** values, char**) -> int {
    if (out && columns > 0)
      static_cast<std::vector<std::string>*>(out)->emplace_back(values[0] ? values[0] : "");
    return 0;
  };
  int rc = sqlite3_exec(db, sql, collect, rows, &message);
  // The message can be null even on failure, hence the fallback to the code's own text; on success
  // `error` keeps its old content.
  if (rc != SQLITE_OK) error = message ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  return rc;
}

std::vector<StoredRow> salvageRows(sqlite3* db) {
  std::vector<StoredRow> rows;
  if (!db) return rows;
  salvageTable(db, Table::Prefs, rows);
  salvageTable(db, Table::Saves, rows);
  return rows;
}

}  // namespace engine::sql
