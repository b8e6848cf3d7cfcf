#pragma once
// Field lists: every data asset, record and component lists its fields once, in `fields(Fields&)`,
// and that one list makes its JSON form, its reading from JSON (asset files, overrides), the scene
// dump and the inspector's listing. ENGINE_FIELD spells each name once, from the member itself:
//
//   void fields(engine::Fields& f) override {
//     ENGINE_FIELD(f, Count);   // f("Count", Count)
//     ENGINE_FIELD(f, Speeds);
//   }
//
// Field types: bool, char (a truth value), int, long long, float, double, std::string, Vec2-4,
// scoped enums (read as whole numbers in the range of their underlying type), records (anything with
// a `fields(Fields&)` member), std::vector of any of these, Ref<T> to a data asset (by name), and
// Ref<T> to a scene object or component (by the object's path, see objectPath).
#include <concepts>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

#define ENGINE_FIELD(visitor, member) (visitor)(#member, member)

namespace engine {

class Fields;
class DataAsset;
class SceneObject;
class Component;

// An object's path from its root: the names down from the root object, joined by '/' ("Rifle/Scope").
std::string objectPath(const SceneObject& object);
// The object at a path among the running engine's objects (inactive ones included; the first root
// of that name); nullptr when there is none or no engine runs.
SceneObject* findObjectByPath(std::string_view path);

template <class R>
concept Record = requires(R& r, Fields& f) {
  r.fields(f);
};

// Visits the fields of an asset, record or component. Implemented by the JSON writer and reader.
class Fields {
 public:
  // Records and arrays nested deeper than this are not read.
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

  // A plain enum's valid values stop at its enumerators' bit range (converting past it is undefined);
  // a scoped enum holds every value of its underlying type, so only the type's range is checked.
  template <class E>
  requires std::is_enum_v<E>
  void operator()(const char* name, E& v) {
    using U = std::underlying_type_t<E>;
    static_assert(!std::is_convertible_v<E, U>, "a field of enum type must be a scoped enum (enum class)");
    static_assert(sizeof(U) < sizeof(long long) || std::is_signed_v<U>, "enum underlying type too wide");
    long long i = static_cast<long long>(v);
    onWhole(name, i, static_cast<long long>(std::numeric_limits<U>::min()),
            static_cast<long long>(std::numeric_limits<U>::max()));
    v = static_cast<E>(static_cast<U>(i));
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

  // A reference to a scene object, or to a component of class T on one (the first of that class),
  // stored as the object's path.
  template <class T>
  requires(std::derived_from<T, SceneObject> || std::derived_from<T, Component>) void operator()(
      const char* name, Ref<T>& r);

 protected:
  virtual void onBool(const char* name, bool& v) = 0;
  virtual void onInt(const char* name, int& v) = 0;
  virtual void onLong(const char* name, long long& v) = 0;
  // A whole number that must lie in [lo, hi] (enums); a reader keeps the field outside the range.
  virtual void onWhole(const char* name, long long& v, long long lo, long long hi) = 0;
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
  // `path` holds the current target's object path (empty for none); a reader calls `assign`.
  virtual void onObjectRef(const char* name, std::string& path,
                           const std::function<void(SceneObject*)>& assign) = 0;
};

template <class T>
requires(std::derived_from<T, SceneObject> ||
         std::derived_from<T, Component>) void Fields::operator()(const char* name, Ref<T>& r) {
  std::string path;
  if (T* target = r.get()) {
    if constexpr (std::derived_from<T, SceneObject>)
      path = objectPath(*target);
    else
      path = objectPath(target->object());
  }
  onObjectRef(name, path, [&r](auto* o) {  // generic: SceneObject is complete only where T is used
    if constexpr (std::derived_from<T, SceneObject>)
      r = Ref<T>(o ? dynamic_cast<T*>(o) : nullptr);
    else
      r = Ref<T>(o ? o->template getComponent<T>() : nullptr);
  });
}

// The name a class is registered and shown under: its own name without namespaces or enclosing
// classes ("VelmorScripts::SO_Int" is "SO_Int"), taken from the type so it is never typed twice.
std::string className(const std::type_info& type);
template <class T>
std::string className() {
  return className(typeid(T));
}

// The candidate closest to `word` by edit distance (the first of equals); empty when there is none.
std::string nearestName(std::string_view word, const std::vector<std::string>& candidates);

}  // namespace engine
