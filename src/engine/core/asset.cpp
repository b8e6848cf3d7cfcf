/*
 * Creates data assets through factories registered by class name and moves their fields to and
 * from JSON by way of each asset's own field list. The factory table is shared by all stores,
 * while search folders and loaded assets belong to one store. A load goes from the store's map to
 * the folders, then through the factory and adopt, and only then reads the fields and calls
 * onLoaded, so a class must be registered before an asset of it is loaded.
 */
#include "engine/core/asset.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/field_json.h"
#include "engine/core/log.h"

namespace engine {
namespace {

std::map<std::string, AssetStore::Factory, std::less<>>& factories() {
  // Built at the first call, so classes can register during static initialisation whatever order
  // the source files start in.
  static std::map<std::string, AssetStore::Factory, std::less<>> f;
  return f;
}

}  // namespace

std::string DataAsset::toJson(int indent) {
  const Json out = writeFields([this](Fields& f) { fields(f); });
  // The default handler would throw on such text; this one writes a replacement character.
  return out.dump(indent, ' ', false, Json::error_handler_t::replace);  // texts that are not UTF-8
}

// Fills the existing object in place, without calling onLoaded or touching any store's map.
bool DataAsset::fromJson(std::string_view text, AssetStore* store) {
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    log::error("asset '{}': its JSON text is not one object", name_);
    return false;
  }
  return readFields(
      j, [this](Fields& f) { fields(f); }, "asset '" + name_ + "'", store);
}

void AssetStore::registerFactory(const std::string& className, Factory f) {
  // Registering a name again replaces its factory; assets already made stay as they are.
  factories()[className] = std::move(f);
}

bool AssetStore::hasClass(const std::string& className) { return factories().count(className) != 0; }

std::vector<std::string> AssetStore::classNames() {
  std::vector<std::string> out;
  for (const auto& entry : factories()) out.push_back(entry.first);
  return out;
}

void AssetStore::addSearchFolder(const std::string& folder) {
  for (auto& f : folders_)
    if (f == folder) return;
  folders_.push_back(folder);
}

std::shared_ptr<DataAsset> AssetStore::load(const std::string& name) {
  if (auto it = assets_.find(name); it != assets_.end()) return it->second;
  // Asset names are plain names: no folder parts, so a name never reaches outside the folders.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") {
    log::error("asset '{}' not found: not a valid asset name", name);
    return nullptr;
  }
  // Folders are tried in the order they were added, and the first one holding the file decides: if
  // that file is broken, the load fails without trying later folders.
  for (const auto& folder : folders_) {
    const std::filesystem::path file = std::filesystem::path(folder) / (name + ".json");
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as absent instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      log::error("asset '{}': {} is not a JSON object", name, file.string());
      return nullptr;
    }
    auto cls = j.find("class");
    if (cls == j.end() || !cls->is_string()) {
      log::error("asset '{}': {} names no \"class\"", name, file.string());
      return nullptr;
    }
    const std::string className = cls->get<std::string>();
    auto f = factories().find(className);
    if (f == factories().end()) {
      log::error("asset '{}': class '{}' is not registered", name, className);
      return nullptr;
    }
    std::shared_ptr<DataAsset> asset = f->second();
    // If A refers to B and B back to A, the inner load of A finds this entry instead of recursing
    // without end, though A's fields may still be half read then.
    adopt(name, asset, className);  // before reading, so references back to it resolve
    try {
      readFields(j, [&asset](Fields& f) { asset->fields(f); }, "asset '" + name + "'", this, {"class"});
      asset->onLoaded();
    } catch (const std::exception& e) {
      log::error("asset '{}' refused: content error: {}", name, e.what());
      // Removes the half-filled asset, so the next load reads the file again instead of returning
      // it.
      assets_.erase(name);
      return nullptr;
    } catch (...) {
      log::error("asset '{}' refused: unknown error", name);
      assets_.erase(name);
      return nullptr;
    }
    return asset;
  }
  log::error("asset '{}' not found", name);
  return nullptr;
}

// The new asset keeps its default field values, and onLoaded is not called.
std::shared_ptr<DataAsset> AssetStore::create(const std::string& className, const std::string& name) {
  auto f = factories().find(className);
  if (f == factories().end()) {
    log::error("asset '{}': class '{}' is not registered", name, className);
    return nullptr;
  }
  auto asset = f->second();
  adopt(name, asset, className);
  return asset;
}

void AssetStore::adopt(const std::string& name, const std::shared_ptr<DataAsset>& asset,
                       const std::string& className) {
  if (!asset) return;
  asset->name_ = name;
  // An empty class name, the default in add, keeps the one the asset already has.
  if (!className.empty()) asset->className_ = className;
  assets_[name] = asset;
}

}  // namespace engine
