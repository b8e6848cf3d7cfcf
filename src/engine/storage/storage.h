#pragma once
// The player's stores, in one SQLite file ("store.db") in the engine's data folder:
//  - the preference store: whole numbers, decimals and texts under keys;
//  - the save store: whole number, truth value, decimal, text and record (JSON text) values
//    under text identifiers, erasable as a whole.
// A lone write is durable when the call returns; the writes inside a StoreTransaction are one
// durable, atomic commit at its end. A write the file cannot take (another program holds the
// write lock past 2 s, the disk is full, the folder is read-only) stays in memory, is read back as
// written, is reported once, and is committed at the next commit point. A file that is damaged is
// moved aside with a warning naming both paths, and a fresh store holding every value that could
// still be read takes its place.
// A value read with the wrong type (a text where a whole number is asked for), a stored form that
// does not match its type, or a whole number past the 32-bit range reads as the caller's default
// with one warning per key.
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

// Whether the player's progress is on disk, for the log, the screen and the exit code.
struct StorageStatus {
  bool saved = true;    // false while some values live only in memory
  std::string message;  // why, in the player's words (empty when saved)
};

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
// logs one error and the stores then live in memory until close(); a file that can be read but
// not written is read, and changes are kept in memory. status() says which.
// The stores returned stay valid for the service's lifetime (also across close()).
class Storage : public Service {
 public:
  explicit Storage(Engine& engine);
  ~Storage() override;
  PreferenceStore& prefs() { return *prefs_; }
  SaveStore& saves() { return *saves_; }
  // The store file's path (in the data folder), whether or not it is open yet.
  std::string path() const;
  // True while some values live only in memory (no usable file, a read-only file, or writes the
  // file did not take yet).
  bool inMemory() const;
  StorageStatus status() const;
  // Closes the file (the next read or write opens it again, e.g. after the data folder changed).
  // Writes the file did not take are dropped.
  void close();

 private:
  std::string folder() const;
  std::string locate(std::string& problem) const;
  Engine& engine_;
  std::unique_ptr<Database> db_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<SaveStore> saves_;
  friend class StoreTransaction;
};

// Makes every write to either store while it lives one commit, at the end of the outermost scope
// (scopes nest). A process killed before that leaves the stores as they were before the scope.
class StoreTransaction {
 public:
  explicit StoreTransaction(Storage& storage);
  ~StoreTransaction();
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;
  // Ends the scope now (once); true when everything written so far is on disk.
  bool commit();

 private:
  Storage& storage_;
  bool open_ = true;
};

}  // namespace engine
