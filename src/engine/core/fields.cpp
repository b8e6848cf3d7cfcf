/*
 * Turns field lists into JSON and back, and supplies the name, path and comparison helpers around
 * that. writeFields and readFields each wrap a JSON value in a visitor and hand it to the caller's
 * function, which names the fields; records and array elements get nested visitors of the same
 * class, so the recursion follows the shape of the data. All readers of one read share a context
 * holding the asset store and the warnings already given. Unknown keys can be reported only after
 * the visit, because the visit is what collects the known names. A value of the wrong type is
 * logged and its field keeps what it held.
 */
#include "engine/core/fields.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

#include "engine/core/asset.h"
#include "engine/core/engine.h"
#include "engine/core/field_json.h"
#include "engine/core/log.h"
#include "engine/core/type_name.h"

namespace engine {

// Counts angle brackets while scanning, so only a "::" at depth 0 moves the start:
// "a::Box<b::Item>" gives start 3 and returns "Box<b::Item>". A name without qualifiers keeps
// start 0 and comes back whole.
std::string className(const std::type_info& type) {
  const std::string full = demangledName(type);
  // The last "::" outside template arguments ends the qualifiers.
  std::size_t start = 0;
  int angle = 0;
  for (std::size_t i = 0; i + 1 < full.size(); ++i) {
    if (full[i] == '<') ++angle;
    if (full[i] == '>') --angle;
    if (angle == 0 && full[i] == ':' && full[i + 1] == ':') start = i + 2;
  }
  return full.substr(start);
}

std::string objectPath(const SceneObject& object) {
  std::string path = object.name();
  for (const Transform* t = object.transform().parent(); t; t = t->parent())
    path = t->object().name() + "/" + path;
  return path;
}

SceneObject* findObjectByPath(std::string_view path) {
  Engine* engine = Engine::current();
  if (!engine || path.empty()) return nullptr;
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  // The first root with the right name decides the result: if the rest of the path is not found
  // below it, later roots of that name are not tried. For "Rifle/Scope" the slash is at 5, so
  // "Rifle" selects the root and "Scope" goes to find().
  for (SceneObject* root : engine->rootObjects()) {
    if (root->name() != rootName) continue;
    if (slash == std::string_view::npos) return root;
    Transform* t = root->transform().find(path.substr(slash + 1));
    return t && !t->object().destroyed() ? &t->object() : nullptr;
  }
  return nullptr;
}

namespace {

// Levenshtein distance kept in a single row: before pass i, row[j] is the cost of turning the
// first i-1 characters of `a` into the first j of `b`. For "ab" and "b" the row goes from 0 1 to 1
// 1 to 2 1, so the distance is 1.
std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, because the next column needs the previous row's value as
      // its diagonal.
      const std::size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string nearestName(std::string_view word, const std::vector<std::string>& candidates) {
  std::string best;
  std::size_t bestDistance = std::numeric_limits<std::size_t>::max();
  for (const auto& c : candidates) {
    const std::size_t d = editDistance(word, c);
    // The strict comparison keeps the earliest of equally close candidates, so the suggestion
    // follows the order in which fields were listed.
    if (d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  return best;
}

namespace {

// JSON has no notation for NaN or infinity, and the library would dump them as null, which the
// reader then rejects for a number field. Writing 0 keeps the output readable as a number.
double finite(double v) { return std::isfinite(v) ? v : 0.0; }

// Writes one visited value into `slot`: a member of an object (a name given) or an array element.
class JsonWriter final : public Fields {
 public:
  explicit JsonWriter(Json& out) : out_(out) {}

 protected:
  void onBool(const char* n, bool& v) override { put(n, v); }
  void onInt(const char* n, int& v) override { put(n, v); }
  void onLong(const char* n, long long& v) override { put(n, v); }
  void onWhole(const char* n, long long& v, long long, long long) override { put(n, v); }
  void onFloat(const char* n, float& v) override { put(n, static_cast<float>(finite(v))); }
  void onDouble(const char* n, double& v) override { put(n, finite(v)); }
  void onString(const char* n, std::string& v) override { put(n, v); }
  void onFloats(const char* n, float* v, int count) override {
    Json a = Json::array();
    for (int i = 0; i < count; ++i) a.push_back(static_cast<float>(finite(v[i])));
    put(n, std::move(a));
  }
  void onRecord(const char* n, const std::function<void(Fields&)>& body) override {
    put(n, writeFields(body));
  }
  // Each element gets its own slot and writer. The element callback visits without a name, so
  // put() replaces the whole slot instead of adding a member; the slot can be moved into the array
  // only after that visit.
  void onArray(const char* n, std::size_t size, const std::function<void(std::size_t)>&,
               const std::function<void(Fields&, std::size_t)>& element) override {
    Json a = Json::array();
    for (std::size_t i = 0; i < size; ++i) {
      Json slot;
      JsonWriter w(slot);
      element(w, i);
      a.push_back(std::move(slot));
    }
    put(n, std::move(a));
  }
  void onAssetRef(const char* n, std::string& assetName,
                  const std::function<void(std::shared_ptr<DataAsset>)>&) override {
    // An empty reference is written as null, not left out: on reading, null clears the reference
    // while a missing key keeps the old target.
    put(n, assetName.empty() ? Json(nullptr) : Json(assetName));
  }
  void onObjectRef(const char* n, std::string& path, const std::function<void(SceneObject*)>&) override {
    put(n, path.empty() ? Json(nullptr) : Json(path));
  }

 private:
  // An array element is visited without a name and fills the slot itself.
  void put(const char* n, Json v) {
    if (n)
      out_[n] = std::move(v);
    else
      out_ = std::move(v);
  }

  // Not owned: the JSON value must outlive the writer.
  Json& out_;
};

// State shared by the readers of one read: the asset store and the unknown keys already reported
// (a misspelling repeated in every element of an array is reported once).
struct ReadContext {
  // May be null; asset names are then skipped without a warning, though null and non-text values
  // are still handled.
  AssetStore* store;
  std::set<std::string> reported;
};

// Reads the fields a JSON value names; anything it does not name keeps its value. `value_` is
// the object being read (fields look up their name) or, for an array element, the element.
class JsonReader final : public Fields {
 public:
  JsonReader(const Json& value, bool element, ReadContext& context, std::string where, std::string generic,
             int depth)
      : value_(value),
        element_(element),
        context_(context),
        where_(std::move(where)),
        generic_(std::move(generic)),
        depth_(depth) {}

  // After the visit: one warning per key of the object that no field asked for.
  void reportUnknownKeys(std::initializer_list<const char*> ignored = {}) {
    // Element readers stop here because find() gives them the value itself and collects no names.
    // A record inside an array is still checked, by the nested reader that onRecord makes for it.
    if (element_ || !value_.is_object()) return;
    for (const auto& [key, v] : value_.items()) {
      if (std::find(known_.begin(), known_.end(), key) != known_.end()) continue;
      if (std::any_of(ignored.begin(), ignored.end(), [&](const char* i) { return key == i; })) continue;
      // The generic path has "[]" in place of the index, so key "Sped" in Items[0] and in Items[1]
      // both become ".Items[]" plus "Sped", and only the first insert succeeds. The message itself
      // uses where_, which shows the real index.
      if (!context_.reported.insert(generic_ + "\n" + key).second) continue;
      const std::string nearest = nearestName(key, known_);
      if (nearest.empty())
        log::warning("{}: unknown key '{}' (there are no fields here); ignored", where_, key);
      else
        log::warning("{}: unknown key '{}' (nearest field: '{}'); ignored", where_, key, nearest);
    }
  }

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
    // Read through a wider temporary so that v changes only on success; the int limits passed as
    // range make the cast back lossless.
    long long l = v;
    if (readInteger(n, l, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
      v = static_cast<int>(l);
  }
  void onLong(const char* n, long long& v) override {
    readInteger(n, v, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max());
  }
  void onWhole(const char* n, long long& v, long long lo, long long hi) override {
    readInteger(n, v, lo, hi);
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
      if (j->is_number() && std::isfinite(j->get<double>()))
        v = j->get<double>();
      else
        wrong(n, "a finite number");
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
      // All elements are checked before the first is stored, so a bad third component cannot leave
      // a vector with two new values and one old.
      for (int i = 0; i < count; ++i)
        if (!fitsFloat((*j)[static_cast<std::size_t>(i)])) return wrong(n, "an array of numbers in range");
      for (int i = 0; i < count; ++i) v[i] = (*j)[static_cast<std::size_t>(i)].get<float>();
    }
  }
  void onRecord(const char* n, const std::function<void(Fields&)>& body) override {
    if (auto* j = find(n)) {
      if (!j->is_object()) return wrong(n, "an object");
      // Bounds the recursion on deeply nested input. The top reader has depth 0 and each record or
      // array adds 1, so a record inside an array element uses two levels.
      if (depth_ >= kMaxJsonDepth) return wrong(n, "nested too deeply to read");
      JsonReader r(*j, false, context_, path(n), genericPath(n), depth_ + 1);
      body(r);
      r.reportUnknownKeys();
    }
  }
  void onArray(const char* n, std::size_t, const std::function<void(std::size_t)>& resize,
               const std::function<void(Fields&, std::size_t)>& element) override {
    if (auto* j = find(n)) {
      if (!j->is_array()) return wrong(n, "an array");
      if (depth_ >= kMaxJsonDepth) return wrong(n, "nested too deeply to read");
      // Must come before the elements are visited, since the callback indexes straight into the
      // container. Elements that survive the resize keep their old values wherever the JSON names
      // nothing or holds a wrong type.
      resize(j->size());
      for (std::size_t i = 0; i < j->size(); ++i) {
        JsonReader r((*j)[i], true, context_, path(n) + "[" + std::to_string(i) + "]", genericPath(n) + "[]",
                     depth_ + 1);
        element(r, i);
      }
    }
  }
  void onAssetRef(const char* n, std::string&,
                  const std::function<void(std::shared_ptr<DataAsset>)>& assign) override {
    auto* j = find(n);
    if (!j) return;
    // Null clears the reference even when there is no asset store.
    if (j->is_null()) return assign(nullptr);
    if (!j->is_string()) return wrong(n, "an asset name");
    if (!context_.store) return;
    const std::string target = j->get<std::string>();
    if (target.empty()) return assign(nullptr);
    assign(context_.store->load(target));
  }
  void onObjectRef(const char* n, std::string&, const std::function<void(SceneObject*)>& assign) override {
    auto* j = find(n);
    if (!j) return;
    if (j->is_null() || (j->is_string() && j->get<std::string>().empty())) return assign(nullptr);
    if (!j->is_string()) return wrong(n, "an object path");
    // The path is resolved now, among the objects of the running engine, so the target must
    // already exist when the field is read. With no engine running, every non-empty path ends in
    // the warning below.
    if (SceneObject* o = findObjectByPath(j->get<std::string>())) return assign(o);
    log::warning("{}: field '{}' names no object '{}'; kept as it was", where_, n ? n : where_.c_str(),
                 j->get<std::string>());
  }

 private:
  // Each handler looks up its value here, and the name is recorded even if the key is absent:
  // reportUnknownKeys relies on that list both to recognise keys and to suggest the nearest one.
  // Null means the field is to be left alone.
  const Json* find(const char* n) {
    if (element_) return &value_;
    if (!n) return nullptr;
    known_.emplace_back(n);
    if (!value_.is_object()) return nullptr;
    auto it = value_.find(n);
    return it == value_.end() ? nullptr : &*it;
  }
  bool readInteger(const char* n, long long& v, long long lo, long long hi) {
    auto* j = find(n);
    if (!j) return false;
    if (j->is_number_integer()) {
      // Checked before the signed conversion, where a value past the signed range would wrap:
      // 18446744073709551615 would turn into -1 and could pass the range test.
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
      // Floats with a whole value are accepted, so 3.0 reads as 3 while 3.5 is refused. A limit
      // below 2^53 is exact as a double and may be met, so 2147483647.0 fits an int; for the long
      // long maximum only values strictly below 2^63 pass, which keeps the cast defined.
      const double d = j->get<double>();
      // Compared as doubles: a limit near 2^63 rounds to 2^63 itself, so the top is excluded.
      if (std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(lo) &&
          (d < static_cast<double>(hi) || (hi < (1LL << 53) && d == static_cast<double>(hi)))) {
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
  // Extends the location for messages: "Rifle" and "Stats" give "Rifle.Stats". Without a name, as
  // for an array element, the location already ends in its index and stays as it is.
  std::string path(const char* n) const { return n ? where_ + "." + n : where_; }
  std::string genericPath(const char* n) const { return n ? generic_ + "." + n : generic_; }
  void wrong(const char* n, const char* expected) {
    log::warning("{}: field '{}' is not {}; kept as it was", where_, n ? n : where_.c_str(), expected);
  }

  // Not owned: the JSON being read must outlive this reader, as must the context.
  const Json& value_;
  bool element_;
  ReadContext& context_;
  std::string where_;
  std::string generic_;
  int depth_;
  std::vector<std::string> known_;  // the fields asked for, in listing order
};

void describeDifferences(const Json& a, const Json& b, const std::string& path, int depth, std::size_t limit,
                         std::vector<std::string>& out) {
  // `limit` covers the whole comparison, since every level appends to the same list; a limit of 0
  // therefore reports nothing.
  if (out.size() >= limit) return;
  if (depth > Fields::kMaxJsonDepth) {
    out.push_back(path + ": nested too deeply to compare");
    return;
  }
  if (a.is_object() && b.is_object()) {
    for (const auto& [key, v] : a.items()) {
      auto it = b.find(key);
      if (it == b.end())
        out.push_back(path + "/" + key + ": only on the left");
      else
        describeDifferences(v, *it, path + "/" + key, depth + 1, limit, out);
      if (out.size() >= limit) return;
    }
    // Keys present on both sides were compared in the first loop, so only those missing on the
    // left remain.
    for (const auto& [key, v] : b.items())
      if (!a.contains(key) && out.size() < limit) out.push_back(path + "/" + key + ": only on the right");
    return;
  }
  // Arrays of different length are not compared element by element; they fall through and give one
  // line such as "array of 2 != array of 3".
  if (a.is_array() && b.is_array() && a.size() == b.size()) {
    for (std::size_t i = 0; i < a.size() && out.size() < limit; ++i)
      describeDifferences(a[i], b[i], path + "/" + std::to_string(i), depth + 1, limit, out);
    return;
  }
  // Two objects or two arrays of equal length have returned by now, so a structured value on
  // either side already means a difference in kind or length. Only two plain values need the
  // comparison.
  if (a.is_structured() || b.is_structured() || a != b) {
    auto brief = [](const Json& v) {
      // The replace handler substitutes invalid UTF-8, where the default one would throw in the
      // middle of a report.
      std::string s = v.is_array()    ? "array of " + std::to_string(v.size())
                      : v.is_object() ? "object of " + std::to_string(v.size())
                                      : v.dump(-1, ' ', false, Json::error_handler_t::replace);
      return s.size() > 80 ? s.substr(0, 77) + "..." : s;
    };
    out.push_back((path.empty() ? "/" : path) + ": " + brief(a) + " != " + brief(b));
  }
}

}  // namespace

Json writeFields(const std::function<void(Fields&)>& visit) {
  // Starts as an object rather than null, so a visit that lists no fields yields {}, which
  // readFields accepts.
  Json out = Json::object();
  JsonWriter w(out);
  visit(w);
  return out;
}

// Returns false only when the top value is not an object. Problems in single fields are logged and
// the result is still true, so true does not mean that every value was taken. The context lives
// for one call, so a later read reports the same unknown keys again.
bool readFields(const Json& object, const std::function<void(Fields&)>& visit, const std::string& where,
                AssetStore* store, std::initializer_list<const char*> ignoredKeys) {
  if (!object.is_object()) {
    log::error("{}: not a JSON object; nothing read", where);
    return false;
  }
  ReadContext context{store, {}};
  JsonReader r(object, false, context, where, "", 0);
  visit(r);
  r.reportUnknownKeys(ignoredKeys);
  return true;
}

std::vector<std::string> jsonDifferences(const Json& left, const Json& right, std::size_t limit) {
  std::vector<std::string> out;
  describeDifferences(left, right, "", 0, limit, out);
  return out;
}

}  // namespace engine
