#include "engine/storage/database.h"

#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "engine/core/log.h"
#include "engine/storage/sql.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// How long a commit waits for another program's write lock before it keeps the values in memory.
constexpr int kBusyMilliseconds = 2000;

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

// A "file:" address for `path` with every byte that could mean something in an address escaped.
std::string immutableUri(const std::string& path) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~')
      uri += static_cast<char>(c);
    else
      uri += fmt::format("%{:02X}", c);
  }
  return uri + "?immutable=1";
}

const std::optional<StoredValue> kRemoved;

}  // namespace

Database::Database(Locate locate) : locate_(std::move(locate)) {}

Database::~Database() { closeConnection(); }

void Database::close() {
  closeConnection();
  dropHeld();
  problem_.clear();
  deferring_ = false;
}

void Database::closeConnection(bool leaveFileAlone) {
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  statements_.clear();
  // The last connection to close normally folds the log into the file; a broken file is kept as
  // it was found, its log beside it.
  if (db_ && leaveFileAlone) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  path_.clear();
  mode_ = Mode::Closed;
}

Database::Failure Database::classify(int rc) const {
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return Failure::None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Failure::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return Failure::Corrupt;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_IOERR:
    case SQLITE_FULL: return Failure::Unwritable;
    default: return Failure::Other;
  }
}

StorageStatus Database::status() const {
  StorageStatus s;
  if (mode_ == Mode::Closed) return s;
  s.saved = mode_ == Mode::Writable && problem_.empty() && !anyHeld();
  if (!s.saved)
    s.message = problem_.empty() ? "progress is not saved yet" : "progress cannot be saved: " + problem_;
  return s;
}

void Database::holdFailure(const std::string& reason) {
  deferring_ = true;
  if (!problem_.empty()) return;  // said once per episode
  problem_ = reason;
  log::error("storage: {}", reason);
}

Database::Failure Database::openWritable(const std::string& path, std::string& reason) {
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    closeConnection();
    return Failure::Unwritable;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyMilliseconds);
  if (sqlite3_db_readonly(db_, "main") == 1) {
    reason = "the file is read-only";
    closeConnection();
    return Failure::Unwritable;
  }
  // Write-ahead log: a commit appends its pages to the log and syncs that one file, where a
  // rollback journal syncs the journal, the database and the journal's removal. With
  // synchronous=FULL the log is synced at every commit, so a write that returned survives a crash
  // or power loss, and a process killed mid-commit leaves an uncommitted tail that is ignored.
  // Where the file system cannot share the log's index, SQLite keeps its rollback journal, which
  // is just as durable with synchronous=FULL.
  // Switching a fresh file to the log needs every other connection gone and does not wait for
  // them (the busy timeout does not apply), so it is retried for as long as a commit would wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyMilliseconds);
  while ((rc = sql::exec(db_, "PRAGMA journal_mode=WAL", nullptr, reason)) != SQLITE_OK &&
         classify(rc) == Failure::Busy && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::vector<std::string> rows;
  if (rc == SQLITE_OK) rc = sql::exec(db_, "PRAGMA synchronous=FULL", nullptr, reason);
  if (rc == SQLITE_OK) rc = sql::exec(db_, "PRAGMA quick_check", &rows, reason);
  if (rc == SQLITE_OK && (rows.size() != 1 || rows[0] != "ok")) {
    reason = "quick_check: " + (rows.empty() ? std::string("no answer") : rows[0]);
    return Failure::Corrupt;  // the connection stays open for salvaging
  }
  if (rc == SQLITE_OK) rc = sql::exec(db_, sql::kSchema, nullptr, reason);
  Failure f = classify(rc);
  if (f == Failure::None) {
    path_ = path;
    mode_ = Mode::Writable;
    return f;
  }
  if (f == Failure::Corrupt) return f;
  closeConnection();
  return Failure::Unwritable;
}

bool Database::openReadOnly(const std::string& path) {
  // A file in the log mode needs its shared index beside it; where the folder cannot hold one, the
  // file is read as it stands (without a log that cannot exist there either).
  for (const std::string& name : {path, immutableUri(path)}) {
    closeConnection();
    int flags = SQLITE_OPEN_READONLY | (name == path ? 0 : SQLITE_OPEN_URI);
    if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) continue;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    std::string error;
    std::vector<std::string> check, tables;
    if (sql::exec(db_, "PRAGMA quick_check", &check, error) != SQLITE_OK) continue;
    if (check.size() != 1 || check[0] != "ok") {
      // Damaged and cannot be moved aside: what can be read is kept in memory.
      std::vector<StoredRow> rows = sql::salvageRows(db_);
      closeConnection();
      for (Held& h : held_) h.cleared = true;
      for (StoredRow& r : rows) held(r.table).changes.emplace(r.key, std::move(r.value));
      mode_ = Mode::NoFile;
      return true;
    }
    if (sql::exec(db_, "SELECT name FROM sqlite_schema WHERE name IN ('prefs', 'saves')", &tables, error) !=
            SQLITE_OK ||
        tables.size() != 2)
      continue;
    path_ = path;
    mode_ = Mode::ReadOnly;
    return true;
  }
  closeConnection();
  return false;
}

void Database::openWithoutFile(const std::string& problem) {
  closeConnection();
  mode_ = Mode::NoFile;
  holdFailure(problem + "; the stores are kept in memory for this run");
}

bool Database::moveAside(const std::string& path, const std::string& reason, std::string& aside) {
  closeConnection(true);
  aside = asidePath(path);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    log::error("storage: the store file {} is damaged ({}) and could not be moved to {} ({})", path, reason,
               aside, ec.message());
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
  return true;
}

bool Database::salvage(const std::string& path, const std::string& reason) {
  std::vector<StoredRow> rows = sql::salvageRows(db_);
  // Values written since (held) win over what the damaged file held; an erased table stays erased.
  std::size_t recovered = 0;
  for (StoredRow& r : rows) {
    Held& h = held(r.table);
    if (!h.cleared && h.changes.emplace(r.key, std::move(r.value)).second) ++recovered;
  }
  std::string aside;
  if (!moveAside(path, reason, aside)) {
    for (Held& h : held_) h.cleared = true;  // the held values are now the whole store
    openWithoutFile("cannot replace the damaged store file " + path);
    return false;
  }
  log::warning(
      "storage: the store file {} is not a usable database ({}); moved it to {} and started a fresh store "
      "with the {} values that could still be read",
      path, reason, aside, recovered);
  std::string why;
  if (openWritable(path, why) != Failure::None) {
    for (Held& h : held_) h.cleared = true;
    openWithoutFile(fmt::format("cannot make a fresh store file {} ({})", path, why));
    return false;
  }
  salvaging_ = true;
  bool ok = commit();
  salvaging_ = false;
  return ok;
}

void Database::ensureOpen() {
  if (mode_ != Mode::Closed) return;
  std::string problem;
  std::string path = locate_(problem);
  if (path.empty()) {
    openWithoutFile(problem);
    return;
  }
  std::string reason;
  Failure f = openWritable(path, reason);
  if (f == Failure::None) return;
  if (f == Failure::Corrupt) {
    salvage(path, reason);
    return;
  }
  if (openReadOnly(path)) {
    holdFailure(
        fmt::format("cannot write the store file {} ({}); the stored progress is shown, changes are "
                    "kept in memory",
                    path, reason));
    return;
  }
  openWithoutFile(fmt::format("cannot use the store file {} ({})", path, reason));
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

bool Database::read(const char* what, const std::function<int()>& op) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    ensureOpen();
    if (!db_) return false;  // no file: only held values exist
    int rc = op();
    Failure f = classify(rc);
    if (f == Failure::None) return true;
    std::string reason = fmt::format("{}: {}", what, sqlite3_errmsg(db_));
    if (attempt == 0 && f == Failure::Corrupt && mode_ == Mode::Writable) {
      salvage(std::string(path_), reason);
      continue;
    }
    log::error("storage: {} ({})", reason, path_);
    return false;
  }
  return false;
}

int Database::writeHeld(std::string& error) {
  int rc = sql::exec(db_, "BEGIN IMMEDIATE", nullptr, error);
  for (Table table : {Table::Prefs, Table::Saves}) {
    const Held& h = held(table);
    const sql::TableSql& q = sql::forTable(table);
    sqlite3_stmt* s = nullptr;
    if (rc == SQLITE_OK && h.cleared && (rc = statement(q.clear, &s)) == SQLITE_OK) {
      sql::ResetOnExit reset{s};
      rc = sqlite3_step(s) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
    }
    for (const auto& [key, value] : h.changes) {
      if (rc != SQLITE_OK) break;
      if ((rc = statement(value ? q.put : q.remove, &s)) != SQLITE_OK) break;
      sql::ResetOnExit reset{s};
      sql::bindText(s, 1, key);
      if (value) sql::bindValue(s, *value);
      rc = sqlite3_step(s) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
    }
  }
  if (rc == SQLITE_OK) rc = sql::exec(db_, "COMMIT", nullptr, error);
  if (rc != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    std::string ignored;
    if (!sqlite3_get_autocommit(db_)) sql::exec(db_, "ROLLBACK", nullptr, ignored);
  }
  return rc;
}

bool Database::commit() {
  ensureOpen();
  if (mode_ == Mode::ReadOnly) {
    // The folder may have become writable since (a commit point is where that is tried).
    const std::string path = path_;
    std::string reason;
    if (openWritable(path, reason) != Failure::None && !openReadOnly(path)) mode_ = Mode::NoFile;
  }
  if (mode_ != Mode::Writable) {
    deferring_ = true;
    return false;
  }
  if (!anyHeld() && problem_.empty()) return true;
  std::string error;
  int rc = writeHeld(error);
  Failure f = classify(rc);
  if (f == Failure::Corrupt && !salvaging_) return salvage(std::string(path_), "writing: " + error);
  if (f == Failure::Busy) {
    holdFailure(
        fmt::format("the store file {} is locked by another program (waited {} s); progress is "
                    "kept in memory and saved at the next save moment",
                    path_, kBusyMilliseconds / 1000));
    return false;
  }
  if (f != Failure::None) {
    holdFailure(
        fmt::format("cannot write the store file {} ({}); progress is kept in memory and saved at "
                    "the next save moment",
                    path_, error));
    return false;
  }
  dropHeld();
  deferring_ = false;
  if (!problem_.empty()) {
    log::info("storage: progress saved to {} again", path_);
    problem_.clear();
  }
  return true;
}

bool Database::endBatch() {
  if (batchDepth_ > 0) --batchDepth_;
  return batchDepth_ > 0 || commit();
}

const std::optional<StoredValue>* Database::heldValue(Table table, std::string_view key) {
  Held& h = held(table);
  if (auto it = h.changes.find(key); it != h.changes.end()) return &it->second;
  return h.cleared ? &kRemoved : nullptr;
}

}  // namespace engine

// --- values ---

namespace engine {
namespace {

std::string entryText(const StoredValue& v) {
  if (v.type == StoredType::Int) return std::to_string(v.number);
  if (v.type == StoredType::Bool) return v.number != 0 ? "true" : "false";
  return v.text;
}

}  // namespace

std::optional<StoredValue> Database::get(Table table, std::string_view key) {
  if (const auto* h = heldValue(table, key)) return *h;
  std::optional<StoredValue> out;
  read("reading a value", [&]() -> int {
    out.reset();
    sqlite3_stmt* s = nullptr;
    if (int rc = statement(sql::forTable(table).get, &s); rc != SQLITE_OK) return rc;
    sql::ResetOnExit reset{s};
    sql::bindText(s, 1, key);
    int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW) return rc;
    out = sql::columnValue(s, 0);
    return SQLITE_OK;
  });
  return out;
}

bool Database::has(Table table, std::string_view key) {
  if (const auto* h = heldValue(table, key)) return h->has_value();
  bool found = false;
  read("looking up a key", [&]() -> int {
    sqlite3_stmt* s = nullptr;
    if (int rc = statement(sql::forTable(table).has, &s); rc != SQLITE_OK) return rc;
    sql::ResetOnExit reset{s};
    sql::bindText(s, 1, key);
    int rc = sqlite3_step(s);
    found = rc == SQLITE_ROW;
    return rc;
  });
  return found;
}

// A write outside any batch commits at once, unless the file is refusing commits (then it waits,
// held, for the next save moment).
void Database::commitIfLone() {
  if (batchDepth_ == 0 && !deferring_) commit();
}

void Database::put(Table table, std::string_view key, const StoredValue& value) {
  held(table).changes.insert_or_assign(std::string(key), value);
  commitIfLone();
}

void Database::remove(Table table, std::string_view key) {
  held(table).changes.insert_or_assign(std::string(key), std::nullopt);
  commitIfLone();
}

void Database::clear(Table table) {
  Held& h = held(table);
  h.cleared = true;
  h.changes.clear();
  commitIfLone();
}

std::vector<StoredEntry> Database::list(Table table) {
  std::map<std::string, StoredEntry> merged;
  const Held& h = held(table);
  if (!h.cleared) {
    read("listing values", [&]() -> int {
      merged.clear();
      sqlite3_stmt* s = nullptr;
      if (int rc = statement(sql::forTable(table).list, &s); rc != SQLITE_OK) return rc;
      sql::ResetOnExit reset{s};
      int rc;
      while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        auto type = sql::parseType(sql::columnText(s, 1));
        if (!type) continue;  // not a row this code wrote
        StoredValue v = sql::columnValue(s, 1);
        // A value whose form does not match its tag is listed as the text it is.
        std::string key = sql::columnText(s, 0);
        merged[key] = StoredEntry{key, *type, v.fault.empty() ? entryText(v) : sql::columnText(s, 2)};
      }
      return rc;
    });
  }
  for (const auto& [key, value] : h.changes) {
    if (value)
      merged[key] = StoredEntry{key, value->type, entryText(*value)};
    else
      merged.erase(key);
  }
  std::vector<StoredEntry> out;
  out.reserve(merged.size());
  for (auto& [key, entry] : merged) out.push_back(std::move(entry));
  return out;
}

}  // namespace engine
