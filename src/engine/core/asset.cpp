#include "engine/core/asset.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/log.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Writes every visited field into a JSON object, in visiting order.
class JsonWriter final : public Fields {
 public:
  explicit JsonWriter(Json& out) : out_(out) { out_ = Json::object(); }

 protected:
  void onBool(const char* n, bool& v) override { put(n, v); }
  void onInt(const char* n, int& v) override { put(n, v); }
  void onLong(const char* n, long long& v) override { put(n, v); }
  void onFloat(const char* n, float& v) override { put(n, finite(v)); }
  void onDouble(const char* n, double& v) override { put(n, finite(v)); }
  void onString(const char* n, std::string& v) override { put(n, v); }
  void onFloats(const char* n, float* v, int count) override {
    Json a = Json::array();
    for (int i = 0; i < count; ++i) a.push_back(finite(v[i]));
    put(n, std::move(a));
  }
  void onRecord(const char* n, const std::function<void(Fields&)>& body) override {
    Json o;
    JsonWriter w(o);
    body(w);
    put(n, std::move(o));
  }
  void onArray(const char* n, std::size_t size, const std::function<void(std::size_t)>&,
               const std::function<void(Fields&, std::size_t)>& element) override;
  void onAssetRef(const char* n, std::string& assetName,
                  const std::function<void(std::shared_ptr<DataAsset>)>&) override {
    if (assetName.empty())
      put(n, nullptr);
    else
      put(n, assetName);
  }

  void put(const char* n, Json v) { out_[n] = std::move(v); }
  static double finite(double v) { return std::isfinite(v) ? v : 0.0; }

  Json& out_;
};

// An array element is written as a bare value (the visitor passes no name).
class ElementWriter final : public Fields {
 public:
  explicit ElementWriter(Json& slot) : slot_(slot) {}

 protected:
  void onBool(const char*, bool& v) override { slot_ = v; }
  void onInt(const char*, int& v) override { slot_ = v; }
  void onLong(const char*, long long& v) override { slot_ = v; }
  void onFloat(const char*, float& v) override { slot_ = std::isfinite(v) ? v : 0.0f; }
  void onDouble(const char*, double& v) override { slot_ = std::isfinite(v) ? v : 0.0; }
  void onString(const char*, std::string& v) override { slot_ = v; }
  void onFloats(const char*, float* v, int count) override {
    slot_ = Json::array();
    for (int i = 0; i < count; ++i) slot_.push_back(std::isfinite(v[i]) ? v[i] : 0.0f);
  }
  void onRecord(const char*, const std::function<void(Fields&)>& body) override {
    JsonWriter w(slot_);
    body(w);
  }
  void onArray(const char*, std::size_t size, const std::function<void(std::size_t)>&,
               const std::function<void(Fields&, std::size_t)>& element) override {
    slot_ = Json::array();
    for (std::size_t i = 0; i < size; ++i) {
      Json s;
      ElementWriter w(s);
      element(w, i);
      slot_.push_back(std::move(s));
    }
  }
  void onAssetRef(const char*, std::string& assetName,
                  const std::function<void(std::shared_ptr<DataAsset>)>&) override {
    slot_ = assetName.empty() ? Json(nullptr) : Json(assetName);
  }

 private:
  Json& slot_;
};

void JsonWriter::onArray(const char* n, std::size_t size, const std::function<void(std::size_t)>&,
                         const std::function<void(Fields&, std::size_t)>& element) {
  Json a = Json::array();
  for (std::size_t i = 0; i < size; ++i) {
    Json slot;
    ElementWriter w(slot);
    element(w, i);
    a.push_back(std::move(slot));
  }
  put(n, std::move(a));
}

// Reads the fields a JSON value names; anything it does not name keeps its value. `value_` is
// the object being read (fields look up their name) or, for an array element, the element.
class JsonReader final : public Fields {
 public:
  JsonReader(const Json& value, bool element, AssetStore* store, std::string where, int depth = 0)
      : value_(value), element_(element), store_(store), where_(std::move(where)), depth_(depth) {}

 protected:
  void onBool(const char* n, bool& v) override {
    if (auto* j = find(n)) {
      if (j->is_boolean())
        v = j->get<bool>();
      else if (j->is_number_integer())
        v = j->get<long long>() != 0;
      else
        wrong(n, "a truth value");
    }
  }
  void onInt(const char* n, int& v) override {
    long long l = v;
    if (readInteger(n, l, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
      v = static_cast<int>(l);
  }
  void onLong(const char* n, long long& v) override {
    readInteger(n, v, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max());
  }
  void onFloat(const char* n, float& v) override {
    if (auto* j = find(n)) {
      if (fitsFloat(*j))
        v = j->get<float>();
      else
        wrong(n, "a number in range");
    }
  }
  void onDouble(const char* n, double& v) override {
    if (auto* j = find(n)) {
      if (j->is_number())
        v = j->get<double>();
      else
        wrong(n, "a number");
    }
  }
  void onString(const char* n, std::string& v) override {
    if (auto* j = find(n)) {
      if (j->is_string())
        v = j->get<std::string>();
      else
        wrong(n, "a text");
    }
  }
  void onFloats(const char* n, float* v, int count) override {
    if (auto* j = find(n)) {
      if (!j->is_array() || static_cast<int>(j->size()) != count) return wrong(n, "an array of numbers");
      for (int i = 0; i < count; ++i)
        if (!fitsFloat((*j)[static_cast<std::size_t>(i)])) return wrong(n, "an array of numbers in range");
      for (int i = 0; i < count; ++i) v[i] = (*j)[static_cast<std::size_t>(i)].get<float>();
    }
  }
  void onRecord(const char* n, const std::function<void(Fields&)>& body) override {
    if (auto* j = find(n)) {
      if (!j->is_object()) return wrong(n, "an object");
      if (depth_ >= kMaxJsonDepth) return wrong(n, "nested too deeply to read");
      JsonReader r(*j, false, store_, path(n), depth_ + 1);
      body(r);
    }
  }
  void onArray(const char* n, std::size_t, const std::function<void(std::size_t)>& resize,
               const std::function<void(Fields&, std::size_t)>& element) override {
    if (auto* j = find(n)) {
      if (!j->is_array()) return wrong(n, "an array");
      if (depth_ >= kMaxJsonDepth) return wrong(n, "nested too deeply to read");
      resize(j->size());
      for (std::size_t i = 0; i < j->size(); ++i) {
        JsonReader r((*j)[i], true, store_, path(n) + "[" + std::to_string(i) + "]", depth_ + 1);
        element(r, i);
      }
    }
  }
  void onAssetRef(const char* n, std::string&,
                  const std::function<void(std::shared_ptr<DataAsset>)>& assign) override {
    auto* j = find(n);
    if (!j) return;
    if (j->is_null()) return assign(nullptr);
    if (!j->is_string()) return wrong(n, "an asset name");
    if (!store_) return;
    const std::string target = j->get<std::string>();
    if (target.empty()) return assign(nullptr);
    assign(store_->load(target));
  }

 private:
  const Json* find(const char* n) const {
    if (element_) return &value_;
    if (!n || !value_.is_object()) return nullptr;
    auto it = value_.find(n);
    return it == value_.end() ? nullptr : &*it;
  }
  bool readInteger(const char* n, long long& v, long long lo, long long hi) {
    auto* j = find(n);
    if (!j) return false;
    if (j->is_number_integer()) {
      if (j->is_number_unsigned() && j->get<unsigned long long>() > static_cast<unsigned long long>(hi)) {
        wrong(n, "a whole number in range");
        return false;
      }
      const long long x = j->get<long long>();
      if (x < lo || x > hi) {
        wrong(n, "a whole number in range");
        return false;
      }
      v = x;
      return true;
    }
    if (j->is_number_float()) {
      const double d = j->get<double>();
      // -lo is a power of two (exact as a double); hi rounds up to it, so compare below -lo.
      const double limit = -static_cast<double>(lo);
      if (std::isfinite(d) && d == std::floor(d) && d >= -limit && d < limit) {
        v = static_cast<long long>(d);
        return true;
      }
    }
    wrong(n, "a whole number");
    return false;
  }
  // A JSON number a float holds (converting one past its range is undefined behaviour).
  static bool fitsFloat(const Json& j) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
  }
  std::string path(const char* n) const { return n ? where_ + "." + n : where_; }
  void wrong(const char* n, const char* expected) {
    log::warning("{}: field '{}' is not {}; kept as it was", where_, n ? n : where_.c_str(), expected);
  }

  const Json& value_;
  bool element_;
  AssetStore* store_;
  std::string where_;
  int depth_;
};

std::map<std::string, AssetStore::Factory, std::less<>>& factories() {
  static std::map<std::string, AssetStore::Factory, std::less<>> f;
  return f;
}

}  // namespace

std::string DataAsset::toJson(int indent) {
  Json out;
  JsonWriter w(out);
  fields(w);
  return out.dump(indent, ' ', false, Json::error_handler_t::replace);  // texts that are not UTF-8
}

bool DataAsset::fromJson(std::string_view text, AssetStore* store) {
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    log::error("asset '{}': its JSON text is not one object", name_);
    return false;
  }
  JsonReader r(j, false, store, "asset '" + name_ + "'");
  fields(r);
  return true;
}

void AssetStore::registerFactory(const std::string& className, Factory f) {
  factories()[className] = std::move(f);
}

bool AssetStore::hasClass(const std::string& className) { return factories().count(className) != 0; }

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
  for (const auto& folder : folders_) {
    const std::filesystem::path file = std::filesystem::path(folder) / (name + ".json");
    std::error_code ec;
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
    adopt(name, asset, className);  // before reading, so references back to it resolve
    try {
      JsonReader r(j, false, this, "asset '" + name + "'");
      asset->fields(r);
      asset->onLoaded();
    } catch (const std::exception& e) {
      log::error("asset '{}' refused: content error: {}", name, e.what());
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
  if (!className.empty()) asset->className_ = className;
  assets_[name] = asset;
}

}  // namespace engine
