#pragma once
// The SQLite file behind the stores (private to this folder): two key/type/value tables, opened
// lazily, checked on open, moved aside when it is not a database, and kept in memory for the run
// when the file cannot be used. Every write is its own durable transaction.
#include <cstdint>
#include <functional>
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
// (decimals as their shortest exact decimal text).
struct StoredValue {
  StoredType type = StoredType::Int;
  std::int64_t number = 0;
  std::string text;
};

class Database {
 public:
  // `locate` is asked for the file's path each time the file is opened; it returns an empty
  // text (having logged why) when the stores must stay in memory.
  explicit Database(std::function<std::string()> locate);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  std::optional<StoredValue> get(Table table, std::string_view key);
  bool has(Table table, std::string_view key);
  void put(Table table, std::string_view key, const StoredValue& value);
  void remove(Table table, std::string_view key);
  void clear(Table table);
  std::vector<StoredEntry> list(Table table);  // ordered by key (byte order)

  // Closes the connection; the next operation opens the file again (asking `locate`).
  void close();
  bool isOpen() const { return db_ != nullptr; }
  bool inMemory() const { return isOpen() && path_.empty(); }
  // The open file's path (empty while closed or in memory).
  const std::string& path() const { return path_; }

 private:
  enum class Failure { None, Corrupt, Unusable, Other };

  void ensureOpen();
  Failure openFile(const std::string& path, std::string& reason);
  void openMemory();
  void closeConnection(bool leaveFileAlone = false);
  // Closes the connection and renames the file (and its log) aside; false when it could not.
  bool moveAside(std::string path, const std::string& reason);
  void switchToMemory(const std::string& reason);
  int statement(const char* sql, sqlite3_stmt** out);  // cached, prepared once per connection
  Failure classify(int rc) const;
  // Runs `op` (which returns an SQLite result code); recovers from a corrupt file or an
  // unusable folder and runs it once more. Returns false when it still failed.
  bool run(const char* what, const std::function<int()>& op);

  std::function<std::string()> locate_;
  sqlite3* db_ = nullptr;
  std::string path_;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

}  // namespace engine
