#pragma once
// Data assets: named objects outside any scene (tuning, content, progress), loaded by name.
// Each class lists its fields once, in `fields` (see fields.h); that list makes both its JSON form
// and its reading. Reading a JSON object overwrites only the fields it names; a value of the wrong
// type (or a number outside the field's range) keeps the field as it was and logs one warning naming
// the asset and the field; a key that names no field is one warning naming the asset, the key and
// the nearest field. Records and arrays nested deeper than Fields::kMaxJsonDepth are not read.
//
//   struct Tuning : engine::DataAsset {
//     int Count = 3; std::vector<float> Speeds;
//     void fields(engine::Fields& f) override { ENGINE_FIELD(f, Count); ENGINE_FIELD(f, Speeds); }
//   };
#include <concepts>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace engine {

class AssetStore;

class DataAsset : public std::enable_shared_from_this<DataAsset> {
 public:
  virtual ~DataAsset() = default;
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  // The registered class name ("SO_Int").
  const std::string& className() const { return className_; }

  virtual void fields(Fields&) {}
  // Called by AssetStore::load after the asset's JSON has been read (references resolved). A
  // content error thrown here refuses the asset: the load logs it and returns empty.
  virtual void onLoaded() {}

  // The JSON form of every field, in declaration order, as text.
  std::string toJson(int indent = -1);
  // Reads a JSON object; returns false (with one logged error) when the text is not one.
  // Asset references resolve through `store` (left as they are without one).
  bool fromJson(std::string_view text, AssetStore* store = nullptr);

  std::weak_ptr<DataAsset> weakSelf() { return weak_from_this(); }

 private:
  friend class AssetStore;
  std::string name_;
  std::string className_;
};

// Loads data assets by name: from JSON files ("<name>.json", with a "class" member naming the
// registered class) in the search folders, or added from code. One instance per name.
class AssetStore {
 public:
  using Factory = std::function<std::shared_ptr<DataAsset>()>;

  // Registers T under its own name (engine::className<T>(): "SO_Int" for VelmorScripts::SO_Int).
  template <class T>
  static void registerClass() {
    registerClass<T>(engine::className<T>());
  }
  // Registers T under another name (a class whose files use a name of their own).
  template <class T>
  static void registerClass(const std::string& className) {
    registerFactory(className, [] { return std::make_shared<T>(); });
  }
  static void registerFactory(const std::string& className, Factory f);
  static bool hasClass(const std::string& className);
  // Every registered class name, sorted.
  static std::vector<std::string> classNames();

  void addSearchFolder(const std::string& folder);
  // Loads (or returns the already loaded) asset; empty with one logged error when it is missing.
  std::shared_ptr<DataAsset> load(const std::string& name);
  template <class T>
  Ref<T> load(const std::string& name) {
    return Ref<T>(std::dynamic_pointer_cast<T>(load(name)));
  }
  // Creates an asset of a registered class from code (replacing any of the same name).
  std::shared_ptr<DataAsset> create(const std::string& className, const std::string& name);
  template <class T>
  std::shared_ptr<T> add(const std::string& name, std::shared_ptr<T> asset,
                         const std::string& className = {}) {
    adopt(name, asset, className);
    return asset;
  }
  bool loaded(const std::string& name) const { return assets_.count(name) != 0; }
  void unloadAll() { assets_.clear(); }

 private:
  void adopt(const std::string& name, const std::shared_ptr<DataAsset>& asset, const std::string& className);
  std::vector<std::string> folders_;
  std::map<std::string, std::shared_ptr<DataAsset>, std::less<>> assets_;
};

template <class T>
requires std::derived_from<T, DataAsset>
void Fields::operator()(const char* name, Ref<T>& r) {
  std::string assetName = r ? r->name() : std::string();
  onAssetRef(name, assetName,
             [&r](std::shared_ptr<DataAsset> a) { r = Ref<T>(std::dynamic_pointer_cast<T>(a)); });
}

}  // namespace engine
