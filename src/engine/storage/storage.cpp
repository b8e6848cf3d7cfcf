/*
 * Gives typed access to preferences and saved values on top of one Database that both stores
 * share. Setters turn a value into a tagged StoredValue and put it in their table; getters go
 * through readAs, which turns a missing, faulty or differently typed value into the caller's
 * default. Storage owns the database and tells it, at each opening, where the file belongs.
 * StoreTransaction brackets a group of writes with beginBatch and endBatch, so they reach the disk
 * together when the outermost scope ends.
 */
#include "engine/storage/storage.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/storage/database.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const char* tableWord(Table table) { return table == Table::Prefs ? "preference" : "saved value"; }

// The id joins table and key, as in storage.prefs.volume, so one key warns separately per table,
// while different problems with the same entry share an id.
void warnOnceAbout(Table table, std::string_view key, std::string message) {
  log::warningOnce(fmt::format("storage.{}.{}", table == Table::Prefs ? "prefs" : "saves", key), message);
}

// The stored value when it has the wanted type; a value of another type reads as missing, with
// one warning per key.
std::optional<StoredValue> readAs(Database& db, Table table, std::string_view key, StoredType want) {
  auto v = db.get(table, key);
  // The fault must be tested before the type: an unknown tag leaves type at its initial Int and
  // number at 0, which a reader wanting an int would otherwise take as a real 0.
  if (v && !v->fault.empty()) {
    warnOnceAbout(
        table, key,
        fmt::format("storage: {} \"{}\" holds {}; reading the default", tableWord(table), key, v->fault));
    return std::nullopt;
  }
  // A missing key leaves here as nullopt without a warning, since reading a value that was not
  // stored yet is normal.
  if (!v || v->type == want) return v;
  warnOnceAbout(table, key,
                fmt::format("storage: {} \"{}\" holds a {} value, not a {} value; reading the default",
                            tableWord(table), key, storedTypeName(v->type), storedTypeName(want)));
  return std::nullopt;
}

// Decimals are kept as their shortest decimal text that reads back as the same float (this also
// keeps infinities, NaN and the sign of zero, which a REAL column would not all keep).
std::string floatText(float value) {
  char buf[64];
  // The shortest form of 0.1f is "0.1", not the longer expansion a double would show. Should the
  // conversion fail, the text is empty and readFloat later falls back to the default.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, ec == std::errc() ? end : buf);
}

// A stored whole number past the 32-bit range is refused rather than wrapped (and then saved back).
int readInt(Database& db, Table table, std::string_view key, int def) {
  auto v = readAs(db, table, key, StoredType::Int);
  if (!v) return def;
  // The comparison runs in 64 bits, before the cast. A stored 3000000000 gives the default here,
  // where a wrapping cast would give -1294967296.
  if (v->number < std::numeric_limits<int>::min() || v->number > std::numeric_limits<int>::max()) {
    warnOnceAbout(table, key,
                  fmt::format("storage: {} \"{}\" holds {}, past the range of a whole number; reading the "
                              "default",
                              tableWord(table), key, v->number));
    return def;
  }
  return static_cast<int>(v->number);
}

float readFloat(Database& db, Table table, std::string_view key, float def) {
  auto v = readAs(db, table, key, StoredType::Float);
  if (!v) return def;
  float out = def;
  const char* first = v->text.data();
  const char* last = first + v->text.size();
  auto [end, ec] = std::from_chars(first, last, out);
  // The whole text has to be consumed: "1.5x" parses as 1.5 but stops before the end, so it is
  // refused. Empty text and decimals outside the float range are refused through ec.
  if (ec != std::errc() || end != last) {
    warnOnceAbout(table, key,
                  fmt::format("storage: {} \"{}\" holds an unreadable decimal; reading the default",
                              tableWord(table), key));
    return def;
  }
  return out;
}

// These two builders mirror the split in StoredValue: Int and Bool fill `number`, the other types
// fill `text`. The type passed must fit the builder, because bindValue picks the field to store by
// type alone.
StoredValue number(StoredType type, std::int64_t n) { return StoredValue{type, n, {}, {}}; }
StoredValue text(StoredType type, std::string_view t) { return StoredValue{type, 0, std::string(t), {}}; }

}  // namespace

// These words are written to the file as type tags and matched again by parseType, so changing one
// makes rows already stored under it unreadable. They must stay string literals, as bindValue
// hands them to SQLite without a copy.
const char* storedTypeName(StoredType t) {
  switch (t) {
    case StoredType::Int: return "int";
    case StoredType::Bool: return "bool";
    case StoredType::Float: return "float";
    case StoredType::Text: return "text";
    case StoredType::Record: return "record";
  }
  return "int";
}

// --- preference store ---

int PreferenceStore::getInt(std::string_view key, int def) const {
  return readInt(*db_, Table::Prefs, key, def);
}

float PreferenceStore::getFloat(std::string_view key, float def) const {
  return readFloat(*db_, Table::Prefs, key, def);
}

std::string PreferenceStore::getString(std::string_view key, std::string_view def) const {
  auto v = readAs(*db_, Table::Prefs, key, StoredType::Text);
  // A stored empty string is returned as it is; the default is only for a missing or mismatched
  // value.
  return v ? std::move(v->text) : std::string(def);
}

void PreferenceStore::setInt(std::string_view key, int value) {
  db_->put(Table::Prefs, key, number(StoredType::Int, value));
}

void PreferenceStore::setFloat(std::string_view key, float value) {
  db_->put(Table::Prefs, key, text(StoredType::Float, floatText(value)));
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
  db_->put(Table::Prefs, key, text(StoredType::Text, value));
}

bool PreferenceStore::has(std::string_view key) const { return db_->has(Table::Prefs, key); }
void PreferenceStore::remove(std::string_view key) { db_->remove(Table::Prefs, key); }
void PreferenceStore::removeAll() { db_->clear(Table::Prefs); }
std::vector<StoredEntry> PreferenceStore::entries() const { return db_->list(Table::Prefs); }

// --- save store ---

void SaveStore::saveInt(std::string_view id, int value) {
  db_->put(Table::Saves, id, number(StoredType::Int, value));
}

void SaveStore::saveBool(std::string_view id, bool value) {
  db_->put(Table::Saves, id, number(StoredType::Bool, value ? 1 : 0));
}

void SaveStore::saveFloat(std::string_view id, float value) {
  db_->put(Table::Saves, id, text(StoredType::Float, floatText(value)));
}

void SaveStore::saveString(std::string_view id, std::string_view value) {
  db_->put(Table::Saves, id, text(StoredType::Text, value));
}

// The JSON is stored as given, with no check here. Its own tag keeps records apart from plain
// strings: loadString on a record returns the default, and loadRecord on a string returns nullopt.
void SaveStore::saveRecord(std::string_view id, std::string_view json) {
  db_->put(Table::Saves, id, text(StoredType::Record, json));
}

int SaveStore::loadInt(std::string_view id, int def) const { return readInt(*db_, Table::Saves, id, def); }

bool SaveStore::loadBool(std::string_view id, bool def) const {
  auto v = readAs(*db_, Table::Saves, id, StoredType::Bool);
  // Any nonzero number under the bool tag counts as true, though saveBool writes just 1 or 0. A 1
  // saved by saveInt has the int tag and reads as the default.
  return v ? v->number != 0 : def;
}

float SaveStore::loadFloat(std::string_view id, float def) const {
  return readFloat(*db_, Table::Saves, id, def);
}

std::string SaveStore::loadString(std::string_view id, std::string_view def) const {
  auto v = readAs(*db_, Table::Saves, id, StoredType::Text);
  return v ? std::move(v->text) : std::string(def);
}

// Returns nullopt instead of taking a default, so a caller can tell an absent record from one
// stored as empty text.
std::optional<std::string> SaveStore::loadRecord(std::string_view id) const {
  auto v = readAs(*db_, Table::Saves, id, StoredType::Record);
  if (!v) return std::nullopt;
  return std::move(v->text);
}

bool SaveStore::exists(std::string_view id) const { return db_->has(Table::Saves, id); }
void SaveStore::erase(std::string_view id) { db_->remove(Table::Saves, id); }
void SaveStore::eraseAll() { db_->clear(Table::Saves); }
std::vector<StoredEntry> SaveStore::entries() const { return db_->list(Table::Saves); }

// --- the service ---

Storage::Storage(Engine& engine)
    : engine_(engine),
      db_(std::make_unique<Database>([this](std::string& problem) { return locate(problem); })),
      prefs_(std::make_unique<PreferenceStore>(*db_)),
      saves_(std::make_unique<SaveStore>(*db_)) {}

// Destroying db_ needs the complete Database type, which this file includes.
Storage::~Storage() = default;

// The first usable source wins: the engine's own folder, then XDG_DATA_HOME, then HOME. A variable
// that is set but empty counts as unset, and with no source left the result is empty.
std::string Storage::folder() const {
  if (!engine_.dataFolder().empty()) return engine_.dataFolder();
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return (fs::path(xdg) / "longshot").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "longshot").string();
  return {};
}

std::string Storage::path() const {
  // While the file is open with everything saved, its actual path is reported, even if the
  // configured folder has changed since. Otherwise the path is worked out from the current folder,
  // without creating anything.
  if (db_->isOpen() && !db_->inMemory()) return db_->path();
  std::string f = folder();
  return f.empty() ? std::string() : (fs::path(f) / "store.db").string();
}

bool Storage::inMemory() const { return db_->inMemory(); }

StorageStatus Storage::status() const { return db_->status(); }

void Storage::close() { db_->close(); }

// Called by the database each time it opens: makes sure the folder exists.
std::string Storage::locate(std::string& problem) const {
  std::string f = folder();
  if (f.empty()) {
    problem = "no data folder is set (nor XDG_DATA_HOME or HOME)";
    return {};
  }
  std::error_code ec;
  fs::create_directories(f, ec);
  // An existing folder is no error for create_directories, so this confirms that the path really
  // is a directory. Any failure ends in `problem` and an empty path, which tells the database that
  // it has no place for a file.
  if (!ec && !fs::is_directory(f, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) {
    problem = fmt::format("cannot use the data folder {} ({})", f, ec.message());
    return {};
  }
  return (fs::path(f) / "store.db").string();
}

// --- transaction scope ---

StoreTransaction::StoreTransaction(Storage& storage) : storage_(storage) { storage.db_->beginBatch(); }

// Leaving the scope commits, also on an early return or an exception; there is no rollback. After
// an explicit commit() this does nothing more.
StoreTransaction::~StoreTransaction() { commit(); }

bool StoreTransaction::commit() {
  // Clearing open_ as it is read lets endBatch run exactly once per beginBatch, however often
  // commit() is called. Later calls just report whether everything is saved. For a nested
  // transaction, endBatch closes the inner level and the writes wait for the outermost one.
  if (std::exchange(open_, false)) return storage_.db_->endBatch();
  return storage_.status().saved;
}

}  // namespace engine
