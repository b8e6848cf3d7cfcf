#pragma once
// Private to this folder: the SQLite file behind the stores, two key/type/value tables, opened
// lazily and checked on open. Writes are held in memory and committed in one transaction at the
// next commit point: at once for a lone write, at the end of the outermost batch otherwise. When
// the file cannot take them (locked by another program, full disk, read-only folder) they stay
// held, reads still see them, and the next commit point tries again. A damaged file is salvaged
// row by row into a fresh one and kept beside it.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/storage/storage.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class Table { Prefs, Saves };

// One stored value: whole numbers and truth values in `number`, everything else in `text`
// (decimals as their shortest exact decimal text). `fault` is set (and the rest meaningless) when
// the stored form does not match the type tag, e.g. a text or NULL under the "int" tag.
struct StoredValue {
  StoredType type = StoredType::Int;
  std::int64_t number = 0;
  std::string text;
  std::string fault;
};

// A row read back from a file: key plus a well-formed value.
struct StoredRow {
  Table table;
  std::string key;
  StoredValue value;
};

class Database {
 public:
  // `locate` is asked for the file's path each time the file is opened; it returns an empty text
  // and sets `problem` when the data folder cannot hold a file.
  using Locate = std::function<std::string(std::string& problem)>;
  explicit Database(Locate locate);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  std::optional<StoredValue> get(Table table, std::string_view key);
  bool has(Table table, std::string_view key);
  void put(Table table, std::string_view key, const StoredValue& value);
  void remove(Table table, std::string_view key);
  void clear(Table table);
  std::vector<StoredEntry> list(Table table);  // ordered by key (byte order)

  // Writes between begin and the matching end are committed together when the outermost batch
  // ends. end() returns whether everything written so far is on disk.
  void beginBatch() { ++batchDepth_; }
  bool endBatch();

  // Closes the connection; the next operation opens the file again (asking `locate`). Writes
  // that could not be committed are dropped (they were reported when they failed).
  void close();
  bool isOpen() const { return mode_ != Mode::Closed; }
  // True while some values live only in memory (no file, a read-only file, or held writes).
  bool inMemory() const { return mode_ != Mode::Closed && !status().saved; }
  StorageStatus status() const;
  // The file's path (empty while closed or without a file).
  const std::string& path() const { return path_; }

 private:
  enum class Mode { Closed, Writable, ReadOnly, NoFile };
  enum class Failure { None, Busy, Corrupt, Unwritable, Other };
  // Writes not yet committed, per table: a cleared table, then key changes (nullopt: removed).
  struct Held {
    bool cleared = false;
    std::map<std::string, std::optional<StoredValue>, std::less<>> changes;
    bool empty() const { return !cleared && changes.empty(); }
  };

  void ensureOpen();
  Failure openWritable(const std::string& path, std::string& reason);
  bool openReadOnly(const std::string& path);
  void openWithoutFile(const std::string& problem);
  void closeConnection(bool leaveFileAlone = false);
  // Copies what can be read of the damaged file into memory, moves it aside and starts a fresh one
  // holding those values. False when the fresh file could not be made (the values stay held).
  bool salvage(const std::string& path, const std::string& reason);
  bool moveAside(const std::string& path, const std::string& reason, std::string& aside);
  int statement(const char* sql, sqlite3_stmt** out);  // cached, prepared once per connection
  Failure classify(int rc) const;
  // Runs the read `op` (which returns an SQLite result code) against the file, salvaging a
  // damaged file once. Returns false when it still failed (logged).
  bool read(const char* what, const std::function<int()>& op);
  // Commits the held writes in one transaction; a commit point.
  bool commit();
  void commitIfLone();
  int writeHeld(std::string& error);
  void holdFailure(const std::string& reason);
  Held& held(Table table) { return held_[table == Table::Prefs ? 0 : 1]; }
  void dropHeld() {
    held_[0] = Held{};
    held_[1] = Held{};
  }
  bool anyHeld() const { return !held_[0].empty() || !held_[1].empty(); }
  // The held state of `key`: nullptr when the file decides, else a pointer to the held value.
  const std::optional<StoredValue>* heldValue(Table table, std::string_view key);

  Locate locate_;
  sqlite3* db_ = nullptr;
  Mode mode_ = Mode::Closed;
  std::string path_;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
  Held held_[2];
  int batchDepth_ = 0;
  // Why progress is not on disk right now (empty when it is); logged once per episode.
  std::string problem_;
  // A commit failed: lone writes wait for the next batch's end instead of each trying again.
  bool deferring_ = false;
  bool salvaging_ = false;
};

}  // namespace engine
