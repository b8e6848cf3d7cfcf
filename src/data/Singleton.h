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
  static T* Instance();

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
  static std::vector<T*> liveInstances(engine::Engine& eng) {
    std::vector<T*> out;
    for (T* t : eng.template findAll<T>())
      if (!t->object().destroyed()) out.push_back(t);
    return out;
  }
};

template <class T>
T* Singleton<T>::Instance() {
  const std::string typeName = fullTypeName(typeid(T));
  if (Quitting()) {
    engine::log::warning("[{0}<{1}>] Instance will not be returned because the application is quitting.",
                         "Singleton", typeName);
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> guard(Lock);
  logSeparator();
  engine::Engine& eng = engine::currentEngine();
  if (T* current = _instance.get()) {
    std::vector<T*> all = liveInstances(eng);
    if (all.size() >= 2)
      for (T* t : all)
        if (t != current) eng.destroy(t->object());
    return current;
  }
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
    for (std::size_t i = 1; i < all.size(); ++i) eng.destroy(all[i]->object());
  }
  T* first = all.front();
  _instance = engine::Ref<T>(first);
  eng.keepOnLoad(first->object());
  markName(first->object());
  return first;
}

}  // namespace VelmorScripts
