#pragma once
// Data assets: named objects outside any scene (tuning, content, progress), loaded by name.
// Each class lists its fields once, in `fields`; that list makes both its JSON form and its
// reading. Reading a JSON object overwrites only the fields it names; a value of the wrong type (or
// a number outside the field's range) keeps the field as it was and logs one warning naming the
// asset and the field. Records and arrays nested deeper than kMaxJsonDepth are not read.
//
//   struct Tuning : engine::DataAsset {
//     int Count = 3; std::vector<float> Speeds;
//     void fields(engine::Fields& f) override { f("Count", Count); f("Speeds", Speeds); }
//   };
#include <concepts>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Fields;
class DataAsset;

template <class R>
concept Record = requires(R& r, Fields& f) {
  r.fields(f);
};

// Visits the fields of an asset or record. Implemented by the JSON writer and reader.
class Fields {
 public:
  static constexpr int kMaxJsonDepth = 128;
  virtual ~Fields() = default;

  void operator()(const char* name, bool& v) { onBool(name, v); }
  // A truth value kept in a char (std::vector<char> stands in for a vector of truth values).
  void operator()(const char* name, char& v) {
    bool b = v != 0;
    onBool(name, b);
    v = b ? 1 : 0;
  }
  void operator()(const char* name, int& v) { onInt(name, v); }
  void operator()(const char* name, long long& v) { onLong(name, v); }
  void operator()(const char* name, float& v) { onFloat(name, v); }
  void operator()(const char* name, double& v) { onDouble(name, v); }
  void operator()(const char* name, std::string& v) { onString(name, v); }
  void operator()(const char* name, Vec2& v) { onFloats(name, &v.x, 2); }
  void operator()(const char* name, Vec3& v) { onFloats(name, &v.x, 3); }
  void operator()(const char* name, Vec4& v) { onFloats(name, &v.x, 4); }

  template <class E>
  requires std::is_enum_v<E>
  void operator()(const char* name, E& v) {
    int i = static_cast<int>(v);
    onInt(name, i);
    v = static_cast<E>(i);
  }

  template <Record R>
  void operator()(const char* name, R& r) {
    onRecord(name, [&r](Fields& f) { r.fields(f); });
  }

  template <class T>
  void operator()(const char* name, std::vector<T>& v) {
    static_assert(!std::is_same_v<T, bool>, "use std::vector<char> for truth values");
    onArray(
        name, v.size(), [&v](std::size_t n) { v.resize(n); },
        [&v](Fields& f, std::size_t i) { f(nullptr, v[i]); });
  }

  // A reference to another asset, stored by its name.
  template <class T>
  requires std::derived_from<T, DataAsset>
  void operator()(const char* name, Ref<T>& r);

 protected:
  virtual void onBool(const char* name, bool& v) = 0;
  virtual void onInt(const char* name, int& v) = 0;
  virtual void onLong(const char* name, long long& v) = 0;
  virtual void onFloat(const char* name, float& v) = 0;
  virtual void onDouble(const char* name, double& v) = 0;
  virtual void onString(const char* name, std::string& v) = 0;
  virtual void onFloats(const char* name, float* v, int count) = 0;
  virtual void onRecord(const char* name, const std::function<void(Fields&)>& body) = 0;
  virtual void onArray(const char* name, std::size_t size, const std::function<void(std::size_t)>& resize,
                       const std::function<void(Fields&, std::size_t)>& element) = 0;
  // `assetName` holds the current target's name (empty for none); a reader calls `assign`.
  virtual void onAssetRef(const char* name, std::string& assetName,
                          const std::function<void(std::shared_ptr<DataAsset>)>& assign) = 0;
};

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

  template <class T>
  static void registerClass(const std::string& className) {
    registerFactory(className, [] { return std::make_shared<T>(); });
  }
  static void registerFactory(const std::string& className, Factory f);
  static bool hasClass(const std::string& className);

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
