#include "engine/storage/database.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The table name is part of the SQL text (it cannot be bound), so each table has its own fixed
// statements; keys and values are always bound.
struct TableSql {
  const char* get;
  const char* has;
  const char* put;
  const char* remove;
  const char* clear;
  const char* list;
};

constexpr TableSql kPrefsSql{
    "SELECT type, value FROM prefs WHERE key = ?1",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "SELECT key, type, value FROM prefs ORDER BY key",
};

constexpr TableSql kSavesSql{
    "SELECT type, value FROM saves WHERE key = ?1",
    "SELECT 1 FROM saves WHERE key = ?1",
    "INSERT OR REPLACE INTO saves (key, type, value) VALUES (?1, ?2, ?3)",
    "DELETE FROM saves WHERE key = ?1",
    "DELETE FROM saves",
    "SELECT key, type, value FROM saves ORDER BY key",
};

// `value` has no declared type, so each value keeps the storage class it was written with.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
    "CREATE TABLE IF NOT EXISTS saves (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);";

const TableSql& sqlFor(Table table) { return table == Table::Prefs ? kPrefsSql : kSavesSql; }

bool isNumber(StoredType t) { return t == StoredType::Int || t == StoredType::Bool; }

std::optional<StoredType> parseType(const unsigned char* text) {
  if (!text) return std::nullopt;
  for (StoredType t :
       {StoredType::Int, StoredType::Bool, StoredType::Float, StoredType::Text, StoredType::Record})
    if (std::string_view(reinterpret_cast<const char*>(text)) == storedTypeName(t)) return t;
  return std::nullopt;
}

std::string columnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

// A string_view's data() may be null for an empty view, which SQLite would bind as NULL.
int bindText(sqlite3_stmt* s, int index, std::string_view text) {
  return sqlite3_bind_text(s, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT);
}

// Leaves a cached statement ready for its next use.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

// Runs `sql`; the first column of every result row goes to `rows` when given.
int exec(sqlite3* db, const char* sql, std::vector<std::string>* rows, std::string& error) {
  char* message = nullptr;
  auto collect = [](void* out, int columns, char** values, char**) -> int {
    if (out && columns > 0)
      static_cast<std::vector<std::string>*>(out)->emplace_back(values[0] ? values[0] : "");
    return 0;
  };
  int rc = sqlite3_exec(db, sql, collect, rows, &message);
  if (rc != SQLITE_OK) error = message ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  return rc;
}

std::string utcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

std::string asidePath(const std::string& path) {
  std::string base = path + ".corrupt-" + utcStamp();
  std::string candidate = base;
  std::error_code ec;
  for (int i = 1; fs::exists(candidate, ec); ++i) candidate = base + "-" + std::to_string(i);
  return candidate;
}

}  // namespace

Database::Database(std::function<std::string()> locate) : locate_(std::move(locate)) {}

Database::~Database() { closeConnection(); }

void Database::close() { closeConnection(); }

void Database::closeConnection(bool leaveFileAlone) {
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  statements_.clear();
  // The last connection to close normally folds the log into the file; a broken file is kept as
  // it was found, its log beside it.
  if (db_ && leaveFileAlone) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  path_.clear();
}

Database::Failure Database::classify(int rc) const {
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return Failure::None;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return Failure::Corrupt;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_IOERR:
    case SQLITE_FULL: return Failure::Unusable;
    default: return Failure::Other;
  }
}

Database::Failure Database::openFile(const std::string& path, std::string& reason) {
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    Failure f = classify(rc);
    closeConnection();
    return f == Failure::Corrupt ? f : Failure::Unusable;
  }
  path_ = path;
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 5000);
  // Write-ahead log: a commit appends its pages to the log and syncs that one file, where a
  // rollback journal syncs the journal, the database and the journal's removal. With
  // synchronous=FULL the log is synced at every commit, so a write that returned survives a crash
  // or power loss, and a process killed mid-write leaves an uncommitted tail that is ignored.
  // Where the file system cannot share the log's index, SQLite keeps its rollback journal, which
  // is just as durable with synchronous=FULL.
  std::vector<std::string> rows;
  rc = exec(db_, "PRAGMA journal_mode=WAL", nullptr, reason);
  if (rc == SQLITE_OK) rc = exec(db_, "PRAGMA synchronous=FULL", nullptr, reason);
  if (rc == SQLITE_OK) rc = exec(db_, "PRAGMA quick_check", &rows, reason);
  if (rc == SQLITE_OK && (rows.size() != 1 || rows[0] != "ok")) {
    reason = "quick_check: " + (rows.empty() ? std::string("no answer") : rows[0]);
    closeConnection(true);
    return Failure::Corrupt;
  }
  if (rc == SQLITE_OK) rc = exec(db_, kSchema, nullptr, reason);
  if (rc == SQLITE_OK) return Failure::None;
  Failure f = classify(rc);
  closeConnection(f == Failure::Corrupt);
  return f == Failure::Corrupt ? f : Failure::Unusable;
}

void Database::openMemory() {
  closeConnection();
  std::string error;
  if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
      exec(db_, kSchema, nullptr, error) != SQLITE_OK) {
    // Only an allocation failure gets here; the stores then read as defaults and drop writes.
    log::error("storage: cannot open an in-memory store ({})", db_ ? sqlite3_errmsg(db_) : "out of memory");
    closeConnection();
  }
}

bool Database::moveAside(std::string path, const std::string& reason) {
  // `path` is a copy: it may name path_, which closing clears.
  closeConnection(true);
  std::string aside = asidePath(path);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    log::error(
        "storage: the store file {} is not a usable database ({}) and could not be moved to {} ({}); "
        "the stores are kept in memory for this run",
        path, reason, aside, ec.message());
    return false;
  }
  // The log and journal belong to the old file: replayed into a fresh one they would corrupt it.
  // (An empty one holds nothing and is simply removed.)
  for (const char* suffix : {"-wal", "-journal"}) {
    if (!fs::exists(path + suffix, ec)) continue;
    if (fs::file_size(path + suffix, ec) > 0 && !ec)
      fs::rename(path + suffix, aside + suffix, ec);
    else
      fs::remove(path + suffix, ec);
  }
  fs::remove(path + "-shm", ec);
  log::warning(
      "storage: the store file {} is not a usable database ({}); moved it to {} and started a fresh store",
      path, reason, aside);
  return true;
}

void Database::ensureOpen() {
  if (db_) return;
  std::string path = locate_();
  if (path.empty()) {
    openMemory();
    return;
  }
  for (int attempt = 0;; ++attempt) {
    std::string reason;
    Failure f = openFile(path, reason);
    if (f == Failure::None) return;
    if (f == Failure::Corrupt && attempt == 0) {
      if (moveAside(path, reason)) continue;
    } else {
      log::error("storage: cannot use the store file {} ({}); the stores are kept in memory for this run",
                 path, reason);
    }
    openMemory();
    return;
  }
}

void Database::switchToMemory(const std::string& reason) {
  log::error("storage: cannot write the store file {} ({}); the stores are kept in memory for this run",
             path_, reason);
  // Carry what the file holds into memory, so the rest of the run reads the same values.
  sqlite3* memory = nullptr;
  bool copied = false;
  if (sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
      SQLITE_OK) {
    if (sqlite3_backup* backup = sqlite3_backup_init(memory, "main", db_, "main")) {
      copied = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
      sqlite3_backup_finish(backup);
    }
  }
  closeConnection();
  if (!copied) {
    if (memory) sqlite3_close_v2(memory);
    openMemory();
    return;
  }
  db_ = memory;
  sqlite3_extended_result_codes(db_, 1);
}

int Database::statement(const char* sql, sqlite3_stmt** out) {
  if (!db_) return SQLITE_MISUSE;
  if (auto it = statements_.find(sql); it != statements_.end()) {
    *out = it->second;
    return SQLITE_OK;
  }
  int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
  if (rc == SQLITE_OK) statements_.emplace(sql, *out);
  return rc;
}

bool Database::run(const char* what, const std::function<int()>& op) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    ensureOpen();
    if (!db_) return false;
    int rc = op();
    Failure f = classify(rc);
    if (f == Failure::None) return true;
    std::string reason = fmt::format("{}: {}", what, sqlite3_errmsg(db_));
    if (attempt == 0 && !inMemory() && f == Failure::Corrupt) {
      if (!moveAside(path_, reason)) openMemory();
      continue;
    }
    if (attempt == 0 && !inMemory() && f == Failure::Unusable) {
      switchToMemory(reason);
      continue;
    }
    log::error("storage: {} ({})", reason, inMemory() ? std::string("in memory") : path_);
    return false;
  }
  return false;
}

std::optional<StoredValue> Database::get(Table table, std::string_view key) {
  std::optional<StoredValue> out;
  run("reading a value", [&]() -> int {
    out.reset();
    sqlite3_stmt* s = nullptr;
    if (int rc = statement(sqlFor(table).get, &s); rc != SQLITE_OK) return rc;
    ResetOnExit reset{s};
    bindText(s, 1, key);
    int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW) return rc;
    auto type = parseType(sqlite3_column_text(s, 0));
    if (!type) return SQLITE_OK;  // not a row this code wrote: read as missing
    StoredValue v;
    v.type = *type;
    if (isNumber(v.type))
      v.number = sqlite3_column_int64(s, 1);
    else
      v.text = columnText(s, 1);
    out = std::move(v);
    return SQLITE_OK;
  });
  return out;
}

bool Database::has(Table table, std::string_view key) {
  bool found = false;
  run("looking up a key", [&]() -> int {
    sqlite3_stmt* s = nullptr;
    if (int rc = statement(sqlFor(table).has, &s); rc != SQLITE_OK) return rc;
    ResetOnExit reset{s};
    bindText(s, 1, key);
    int rc = sqlite3_step(s);
    found = rc == SQLITE_ROW;
    return rc;
  });
  return found;
}

void Database::put(Table table, std::string_view key, const StoredValue& value) {
  // One statement outside any open transaction: SQLite commits it (and syncs) before step returns.
  run("writing a value", [&]() -> int {
    sqlite3_stmt* s = nullptr;
    if (int rc = statement(sqlFor(table).put, &s); rc != SQLITE_OK) return rc;
    ResetOnExit reset{s};
    bindText(s, 1, key);
    sqlite3_bind_text(s, 2, storedTypeName(value.type), -1, SQLITE_STATIC);
    if (isNumber(value.type))
      sqlite3_bind_int64(s, 3, value.number);
    else
      bindText(s, 3, value.text);
    return sqlite3_step(s);
  });
}

void Database::remove(Table table, std::string_view key) {
  run("removing a value", [&]() -> int {
    sqlite3_stmt* s = nullptr;
    if (int rc = statement(sqlFor(table).remove, &s); rc != SQLITE_OK) return rc;
    ResetOnExit reset{s};
    bindText(s, 1, key);
    return sqlite3_step(s);
  });
}

void Database::clear(Table table) {
  run("removing every value", [&]() -> int {
    sqlite3_stmt* s = nullptr;
    if (int rc = statement(sqlFor(table).clear, &s); rc != SQLITE_OK) return rc;
    ResetOnExit reset{s};
    return sqlite3_step(s);
  });
}

std::vector<StoredEntry> Database::list(Table table) {
  std::vector<StoredEntry> out;
  run("listing values", [&]() -> int {
    out.clear();
    sqlite3_stmt* s = nullptr;
    if (int rc = statement(sqlFor(table).list, &s); rc != SQLITE_OK) return rc;
    ResetOnExit reset{s};
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      auto type = parseType(sqlite3_column_text(s, 1));
      if (!type) continue;
      StoredEntry e{columnText(s, 0), *type, {}};
      if (*type == StoredType::Int)
        e.value = std::to_string(sqlite3_column_int64(s, 2));
      else if (*type == StoredType::Bool)
        e.value = sqlite3_column_int64(s, 2) != 0 ? "true" : "false";
      else
        e.value = columnText(s, 2);
      out.push_back(std::move(e));
    }
    return rc;
  });
  return out;
}

}  // namespace engine
