#include "app/dump_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>
#include <vector>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "data/pso.h"
#include "data/safe_path.h"
#include "engine/core/asset.h"
#include "engine/core/engine.h"
#include "engine/storage/storage.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// The printer recurses once per level, so nothing deeper than the asset reader accepts is kept.
constexpr int kMaxDepth = engine::Fields::kMaxJsonDepth;

// `text` as JSON nested at most kMaxDepth arrays and objects deep. The parser itself does not
// recurse; a deeper element is dropped as it is read and the whole text then counts as too deep.
ordered_json parseNested(const std::string& text, bool& tooDeep) {
  tooDeep = false;
  ordered_json::parser_callback_t limit = [&tooDeep](int depth, ordered_json::parse_event_t event,
                                                     ordered_json&) {
    const bool opens = event == ordered_json::parse_event_t::object_start ||
                       event == ordered_json::parse_event_t::array_start;
    if (opens && depth >= kMaxDepth) tooDeep = true;
    return !tooDeep;
  };
  ordered_json j = ordered_json::parse(text, limit, false);
  if (tooDeep) return ordered_json(ordered_json::value_t::discarded);
  return j;
}

std::string tooDeepReason() {
  return "its JSON is nested more than " + std::to_string(kMaxDepth) + " levels deep; not shown";
}

// The whole of `text` as a number of type T, or nothing (no leading part of "12abc", no spaces).
template <class T>
std::optional<T> fullNumber(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// A stored value as JSON: numbers and truth values as such, records as their JSON, texts as texts.
// A value whose text does not read as its type is shown as the text it is, and so is a decimal
// JSON cannot hold (infinities, NaN).
ordered_json storedValue(const engine::StoredEntry& e) {
  try {
    switch (e.type) {
      case engine::StoredType::Int:
        if (auto n = fullNumber<long long>(e.value)) return *n;
        return e.value;
      case engine::StoredType::Float:
        if (auto d = fullNumber<double>(e.value); d && std::isfinite(*d)) return *d;
        return e.value;
      case engine::StoredType::Bool:
        if (e.value == "1" || e.value == "true") return true;
        if (e.value == "0" || e.value == "false") return false;
        return e.value;
      case engine::StoredType::Record: {
        bool tooDeep = false;
        ordered_json j = parseNested(e.value, tooDeep);
        if (tooDeep) return tooDeepReason();
        if (!j.is_discarded()) return j;
        return e.value;
      }
      case engine::StoredType::Text: return e.value;
    }
  } catch (const std::exception&) {
  }
  return e.value;
}

ordered_json entriesJson(const std::vector<engine::StoredEntry>& entries, const char* keyName) {
  ordered_json list = ordered_json::array();
  for (const auto& e : entries)
    list.push_back({{keyName, e.key}, {"type", engine::storedTypeName(e.type)}, {"value", storedValue(e)}});
  return list;
}

// A private, empty folder for the copy of the store; removed when the object goes.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device rd;
    for (int tries = 0; tries < 100; ++tries) {
      path_ = fs::temp_directory_path() /
              ("longshot-dump-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
      std::error_code ec;
      if (fs::create_directory(path_, ec)) return;
    }
    path_.clear();
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Reads both stores from a copy of the store file (with its journal files), so that nothing the
// store does on opening (journal recovery, moving a damaged file aside) touches the player's folder.
void dumpStores(const fs::path& folder, ordered_json& doc) {
  doc["preferences"] = ordered_json::array();
  doc["saves"] = ordered_json::array();
  ScratchFolder scratch;
  if (scratch.path().empty()) {
    doc["storeError"] = "no temporary folder for a copy of the store";
    return;
  }
  engine::Engine eng;
  eng.setDataFolder(scratch.path().string());
  auto& storage = eng.service<engine::Storage>();
  std::string storeName = fs::path(storage.path()).filename().string();
  storage.close();
  fs::path store = folder / storeName;
  std::error_code ec;
  if (!fs::is_regular_file(store, ec)) {
    doc["store"] = nullptr;
    return;
  }
  doc["store"] = store.string();
  for (const char* suffix : {"", "-wal", "-journal"}) {
    fs::path from = folder / (storeName + suffix);
    std::error_code copyEc;
    if (!fs::is_regular_file(from, copyEc)) continue;
    if (std::string why; !data::staysInFolder(folder, from, &why)) {
      doc["storeError"] = why;
      return;
    }
    fs::copy_file(from, scratch.path() / (storeName + suffix), fs::copy_options::overwrite_existing, copyEc);
    if (copyEc) {
      doc["storeError"] = "cannot copy " + from.string() + ": " + copyEc.message();
      return;
    }
  }
  doc["preferences"] = entriesJson(storage.prefs().entries(), "key");
  doc["saves"] = entriesJson(storage.saves().entries(), "id");
  bool inMemory = storage.inMemory();
  storage.close();
  // A damaged file is moved aside by the store when it opens (here: in the copy's folder).
  bool movedAside = false;
  for (fs::directory_iterator it(scratch.path(), ec), end; !ec && it != end; it.increment(ec)) {
    std::string n = it->path().filename().string();
    if (n != storeName && n != storeName + "-wal" && n != storeName + "-shm" && n != storeName + "-journal")
      movedAside = true;
  }
  if (movedAside)
    doc["storeError"] =
        "the store file is not a usable database; the game will move it aside and keep the values "
        "listed here, which could still be read";
  else if (inMemory)
    doc["storeError"] = "the store file could not be opened";
}

void dumpPsoFiles(const fs::path& folder, ordered_json& doc) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeEc;
    if (it->path().extension() == ".pso" && it->is_regular_file(typeEc)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  ordered_json list = ordered_json::array();
  for (const auto& path : files) {
    ordered_json item = {{"file", path.filename().string()}};
    std::string why;
    if (!data::staysInFolder(folder, path, &why)) {
      item["error"] = why;
      list.push_back(std::move(item));
      continue;
    }
    data::pso::ReadResult r = data::pso::readFile(path.string());
    bool tooDeep = false;
    ordered_json parsed = r.ok ? parseNested(r.text, tooDeep) : ordered_json();
    if (!r.ok)
      item["error"] = r.error;
    else if (tooDeep)
      item["error"] = tooDeepReason();
    else if (parsed.is_discarded())
      item["text"] = r.text;  // a serialized string that is not JSON: shown as it is
    else
      item["json"] = std::move(parsed);
    list.push_back(std::move(item));
  }
  doc["psoFiles"] = std::move(list);
}

}  // namespace

int runDumpData(const std::string& dataFolder, std::ostream& out) {
  ordered_json doc;
  fs::path folder(dataFolder);
  doc["dataFolder"] = dataFolder;
  std::error_code ec;
  bool exists = fs::exists(folder, ec);
  if (exists && !fs::is_directory(folder, ec)) {
    doc["error"] = "not a folder";
    out << doc.dump(2) << '\n';
    return 1;
  }
  doc["exists"] = exists;
  if (exists) {
    dumpStores(folder, doc);
    dumpPsoFiles(folder, doc);
  } else {
    doc["preferences"] = ordered_json::array();
    doc["saves"] = ordered_json::array();
    doc["psoFiles"] = ordered_json::array();
  }
  // Texts from disk may hold invalid UTF-8; they are replaced, never a reason to fail the dump.
  out << doc.dump(2, ' ', false, ordered_json::error_handler_t::replace) << '\n';
  return 0;
}
