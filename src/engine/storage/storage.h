#pragma once
// The player's stores, in one SQLite file ("store.db") in the engine's data folder:
//  - the preference store: whole numbers, decimals and texts under keys;
//  - the save store: whole number, truth value, decimal, text and record (JSON text) values
//    under text identifiers, erasable as a whole.
// Every write is durable when the call returns. A file that is not a database, or is corrupt, is
// moved aside with a warning naming both paths, and a fresh store is used.
// A value read with the wrong type (a text where a whole number is asked for) reads as the
// caller's default with one warning per key.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

enum class StoredType { Int, Bool, Float, Text, Record };

struct StoredEntry {
  std::string key;
  StoredType type;
  std::string value;  // the value as text (records: their JSON text)
};

const char* storedTypeName(StoredType t);  // "int", "bool", "float", "text", "record"

class Database;  // the file behind both stores (private to this folder)

// The key-value preferences both game generations share. A missing key reads as the caller's
// default, silently. Owned by Storage; a view on its database, valid for the service's lifetime.
class PreferenceStore {
 public:
  explicit PreferenceStore(Database& db) : db_(&db) {}
  int getInt(std::string_view key, int def = 0) const;
  float getFloat(std::string_view key, float def = 0) const;
  std::string getString(std::string_view key, std::string_view def = {}) const;
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);
  bool has(std::string_view key) const;
  void remove(std::string_view key);
  void removeAll();
  std::vector<StoredEntry> entries() const;  // ordered by key

 private:
  Database* db_;
};

// Typed values and JSON records under text identifiers, erasable as a whole. Same reading rules
// and ownership as PreferenceStore. Records are stored as given (the caller's JSON text).
class SaveStore {
 public:
  explicit SaveStore(Database& db) : db_(&db) {}
  void saveInt(std::string_view id, int value);
  void saveBool(std::string_view id, bool value);
  void saveFloat(std::string_view id, float value);
  void saveString(std::string_view id, std::string_view value);
  void saveRecord(std::string_view id, std::string_view json);
  int loadInt(std::string_view id, int def = 0) const;
  bool loadBool(std::string_view id, bool def = false) const;
  float loadFloat(std::string_view id, float def = 0) const;
  std::string loadString(std::string_view id, std::string_view def = {}) const;
  std::optional<std::string> loadRecord(std::string_view id) const;
  bool exists(std::string_view id) const;
  void erase(std::string_view id);
  void eraseAll();
  std::vector<StoredEntry> entries() const;  // ordered by identifier

 private:
  Database* db_;
};

// The engine service that owns the file. The file is opened on the first read or write (not at
// construction), in engine.dataFolder() or, when that is empty, $XDG_DATA_HOME/longshot or
// ~/.local/share/longshot; the folder is created if missing. A folder or file that cannot be used
// logs an error and the stores then live in memory until close().
// The stores returned stay valid for the service's lifetime (also across close()).
class Storage : public Service {
 public:
  explicit Storage(Engine& engine);
  ~Storage() override;
  PreferenceStore& prefs() { return *prefs_; }
  SaveStore& saves() { return *saves_; }
  // The store file's path (in the data folder), whether or not it is open yet.
  std::string path() const;
  // True once the stores had to fall back to memory (until close()).
  bool inMemory() const;
  // Closes the file (the next read or write opens it again, e.g. after the data folder changed).
  void close();

 private:
  std::string folder() const;
  std::string locate() const;
  Engine& engine_;
  std::unique_ptr<Database> db_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<SaveStore> saves_;
};

}  // namespace engine
