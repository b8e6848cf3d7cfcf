#pragma once
// The persistent singleton base: `Singleton<T>` finds, creates or de-duplicates the one live T of
// the running game and keeps it across scene loads; `Singleton<>` is the non-generic base that
// knows whether the application is quitting (after which no instance is handed out).
//
// Instance() returns a raw pointer for immediate use only (nullptr while quitting); hold an
// engine::Ref<T> across frames. Lock serialises the lookup of each T and is re-entrant, because
// creating a T runs its creation step, which may ask for Instance() again.
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace VelmorScripts {

template <class T = void>
class Singleton;

template <>
class Singleton<void> : public engine::Component {
 public:
  // False until the application quits (per running game: a new engine starts a new run).
  static bool Quitting();

  void onQuit() override;

 protected:
  // The type's full name with namespaces joined by '.', e.g. "VelmorScripts.MainManager".
  static std::string fullTypeName(const std::type_info& type);
  // Appends " (Singleton)" when the name does not already contain "Singleton".
  static void markName(engine::SceneObject& object);
  static void logSeparator();
};

template <class T>
class Singleton : public Singleton<> {
 public:
  // Cheap once the instance is known (no sweep over the scene's components, no demangling): each T
  // registers itself while it exists, so the lookup only looks at the Ts there are.
  static T* Instance();

  Singleton() { Registry().push_back(this); }
  ~Singleton() override { std::erase(Registry(), this); }

  void onCreate() override {
    engine::log::info("Singleton.Awake()");
    if (_persistent) engine().keepOnLoad(object());
    OnAwake();
  }

 protected:
  virtual void OnAwake() {}

  static inline engine::Ref<T> _instance;
  static inline std::recursive_mutex Lock;
  bool _persistent = true;

 private:
  // Every T that exists, in creation order (a T is added to its object as soon as it is made).
  static std::vector<Singleton*>& Registry() {
    static std::vector<Singleton*> all;
    return all;
  }
  // The Ts a scene search would find: on an active object of this engine, neither being destroyed.
  static std::vector<T*> liveInstances(engine::Engine& eng) {
    std::vector<T*> out;
    for (Singleton* s : Registry()) {
      if (s->weakSelf().expired()) continue;  // still being built, or going
      T* t = static_cast<T*>(s);
      if (&t->engine() == &eng && !t->destroyed() && t->object().activeInHierarchy() &&
          !t->object().destroyed())
        out.push_back(t);
    }
    return out;
  }
  static T* adopt(engine::Engine& eng);
  // Outside a frame a destroy happens at once and may take other Ts with it: hold references.
  static void destroyAllBut(engine::Engine& eng, const std::vector<T*>& all, const T* keep) {
    std::vector<engine::Ref<engine::SceneObject>> doomed;
    for (T* t : all)
      if (t != keep) doomed.emplace_back(&t->object());
    for (auto& o : doomed)
      if (engine::SceneObject* obj = o.get()) eng.destroy(*obj);
  }
};

template <class T>
T* Singleton<T>::Instance() {
  if (Quitting()) {
    engine::log::warning("[{0}<{1}>] Instance will not be returned because the application is quitting.",
                         "Singleton", fullTypeName(typeid(T)));
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> guard(Lock);
  logSeparator();
  engine::Engine& eng = engine::currentEngine();
  if (T* current = _instance.get()) {
    // A newcomer (another T on an active object) is destroyed; with one T there is none.
    if (Registry().size() >= 2) destroyAllBut(eng, liveInstances(eng), current);
    return current;
  }
  return adopt(eng);
}

// The instance reads empty: keep the first T there is, or make one.
template <class T>
T* Singleton<T>::adopt(engine::Engine& eng) {
  const std::string typeName = fullTypeName(typeid(T));
  std::vector<T*> all = liveInstances(eng);
  if (all.empty()) {
    engine::log::warning(
        "[{0}<{1}>] An instance is needed in the scene and no existing instances were found, so a new "
        "instance will be created.",
        "Singleton", typeName);
    engine::SceneObject& object = eng.createObject(typeName + " (Singleton)");
    T& created = object.addComponent<T>();
    _instance = engine::Ref<T>(&created);
    eng.keepOnLoad(object);
    return _instance.get();
  }
  if (all.size() > 1) {
    engine::log::warning(
        "[{0}<{1}>] There should never be more than one {2} of type {3} in the scene, but {4} were found. "
        "The "
        "first instance found will be used, and all others will be destroyed.",
        "Singleton", typeName, "Singleton", typeName, all.size());
    destroyAllBut(eng, all, all.front());
  }
  T* first = all.front();
  _instance = engine::Ref<T>(first);
  eng.keepOnLoad(first->object());
  markName(first->object());
  return first;
}

}  // namespace VelmorScripts
