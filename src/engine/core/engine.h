#pragma once
// The engine: owns every scene object, runs the frame loop in the fixed lifecycle order, keeps
// time, timers and routines, loads scenes by name or build index, and hosts the services
// (physics, audio, ...). Everything runs on one thread.
//
// Frame order: pending onStart calls; the physics steps that accumulated game time calls for
// (per step: onPhysicsStep of every component, then the services' physics step, which raises
// trigger and collision events); onFrame; due timers and routines; onLateFrame; drawing; onOverlay;
// end-of-frame routines; deferred destruction and scene loads.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/content_error.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/timers.h"

namespace engine {

class TimerQueue;
class RoutineScheduler;

// A service hooks into the frame; created on first use by Engine::service<T>() as T(Engine&).
//
// Every hook (beginFrame, physicsStep, draw, endFrame, sceneUnloading, sceneLoaded) runs the
// services in one fixed order, by the rank each declares, whatever order they were first used in:
//   input, physics, navigation, animation, audio, UI, render,
// then the services of no known rank, in creation order (equal ranks keep creation order too).
// A service created inside a hook takes part from the next hook on. Services are destroyed newest
// first, after every scene object.
class Service {
 public:
  enum Rank : int {
    kInput = 100,
    kPhysics = 200,
    kNavigation = 300,
    kAnimation = 400,
    kAudio = 500,
    kUI = 600,
    kRender = 700,
    kUnranked = 1000,
  };
  virtual ~Service() = default;
  // Read once, when the service is created.
  virtual int rank() const { return kUnranked; }
  virtual void beginFrame() {}
  // After every component's onPhysicsStep; `dt` is the step length in game seconds.
  virtual void physicsStep(float /*dt*/) {}
  virtual void draw() {}
  virtual void endFrame() {}
  // Before a scene's objects are destroyed by a load, and after the new scene is built.
  virtual void sceneUnloading() {}
  virtual void sceneLoaded() {}
};

using SceneBuilder = std::function<void(Engine&)>;
using TemplateBuilder = std::function<void(Engine&, SceneObject& root)>;

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
};

// An asynchronous scene load; its progress goes from 0 to 1 over a few frames.
class SceneLoad {
 public:
  float progress() const { return progress_; }
  bool done() const { return done_; }
  const SceneInfo& scene() const { return scene_; }

 private:
  friend class Engine;
  SceneInfo scene_;
  float progress_ = 0;
  bool done_ = false;
  int framesLeft_ = 0;
};

class Engine {
 public:
  explicit Engine(std::uint64_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine alive now (the last one constructed and not yet destroyed).
  static Engine* current();

  // --- objects ---
  // A new root object (active). Lifecycle calls of components added inside build() wait for it.
  SceneObject& createObject(std::string name, Transform* parent = nullptr);
  // Runs `body` with lifecycle calls held back, then runs onCreate/onEnable of everything it
  // added, in creation order (as a scene load does).
  void build(const std::function<void()>& body);
  // Destruction happens at the end of the frame (or after `delay` game seconds; a NaN or non-positive
  // delay is none); called outside a frame, at once, except inside build() or a callback (an onEnable
  // that setActive runs, a routine's first run, an onDestroy): then it waits for the start of the next
  // frame, so the caller never walks a freed object.
  void destroy(SceneObject& object, float delay = 0);
  void destroy(Component& component, float delay = 0);
  // Keeps the object's root alive across scene loads.
  void keepOnLoad(SceneObject& object);

  // Active objects only.
  SceneObject* find(std::string_view name) const;
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  // Live components of a type in creation order (on active objects unless includeInactive).
  // Each type's components are found by one scan of the components attached since the last call
  // for that type (a compaction of the list starts the scan again), so a frame's many lookups do
  // not test every component of the scene.
  template <class T>
  std::vector<T*> findAll(bool includeInactive = false) const {
    TypeList& list = typeLists_[std::type_index(typeid(T))];
    if (list.compactions != compactions_) list = TypeList{{}, 0, compactions_};
    for (; list.scanned < allComponents_.size(); ++list.scanned)
      if (auto c = allComponents_[list.scanned].lock())
        if (auto* t = dynamic_cast<T*>(c.get())) list.items.push_back({allComponents_[list.scanned], t});
    std::vector<T*> out;
    for (const auto& [weak, typed] : list.items)
      if (auto c = weak.lock(); c && !c->destroyed() && (includeInactive || c->object().activeInHierarchy()))
        out.push_back(static_cast<T*>(typed));
    return out;
  }
  template <class T>
  T* findFirst(bool includeInactive = false) const {
    auto all = findAll<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  std::vector<SceneObject*> rootObjects() const;
  std::size_t objectCount() const { return objects_.size(); }

  // --- frames ---
  // Runs one frame after `realSeconds` of real time (a negative, NaN or infinite value counts as 0).
  // Refused with a logged error inside a frame or a callback.
  void stepFrame(float realSeconds);
  void stepFrames(int count, float realSeconds);
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  bool inFrame() const { return inFrame_; }

  // --- application moments ---
  void focus(bool hasFocus);
  void pause(bool paused);
  // Runs every component's onQuit once and asks the loop to stop.
  void quit();
  bool quitRequested() const { return quitRequested_; }
  void requestQuit() { quitRequested_ = true; }

  // --- scenes ---
  void registerScene(std::string name, int buildIndex, SceneBuilder builder);
  std::vector<SceneInfo> scenes() const;
  // Loads a scene: at once when called outside a frame, else at the end of the current frame (asked for
  // inside build() or a callback outside a frame: at the start of the next frame).
  // An unknown name or index is a logged error that leaves the current scene running.
  bool loadScene(std::string_view name);
  bool loadScene(int buildIndex);
  // Loads over a few frames; nullptr (with a logged error) for an unknown scene.
  std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
  std::shared_ptr<SceneLoad> loadSceneAsync(int buildIndex);
  void setAsyncLoadFrames(int frames) { asyncFrames_ = frames < 1 ? 1 : frames; }
  const SceneInfo& activeScene() const { return active_; }

  // --- templates ---
  void registerTemplate(std::string name, TemplateBuilder builder);
  bool hasTemplate(std::string_view name) const;
  // Builds the template's hierarchy at a pose, optionally under a parent; nullptr (with a logged
  // error) for an unknown name or past kMaxTemplateNesting templates instantiated inside each other.
  static constexpr int kMaxTemplateNesting = 32;
  SceneObject* instantiate(std::string_view name, const Vec3& position = Vec3(0),
                           const Quat& rotation = Quat(1, 0, 0, 0), Transform* parent = nullptr);

  // --- data assets ---
  AssetStore& assets() { return assets_; }

  // --- the player's data folder (stores, saved files) ---
  // Defaults to $XDG_DATA_HOME/longshot (or ~/.local/share/longshot); created on first use.
  const std::string& dataFolder() const { return dataFolder_; }
  void setDataFolder(std::string folder) { dataFolder_ = std::move(folder); }

  // --- services ---
  template <class T>
  T& service() {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it != services_.end()) return static_cast<T&>(*it->second);
    auto s = std::make_unique<T>(*this);
    T& ref = *s;
    addService(std::type_index(typeid(T)), std::move(s));
    return ref;
  }
  template <class T>
  T* findService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // Runs `f` as a callback of `who`: a thrown error is logged with the object, component and
  // reason, and the frame goes on. Returns false when it threw.
  bool guard(Component* who, const char* what, const std::function<void()>& f);

  TimerQueue& timers() { return *timers_; }
  RoutineScheduler& routines() { return *routines_; }

 private:
  friend class SceneObject;
  friend class Component;
  struct Registered {
    SceneInfo info;
    SceneBuilder builder;
  };

  // lifecycle plumbing
  void adopt(std::shared_ptr<SceneObject> object);
  void componentAttached(Component& c);
  void activate(Component& c);
  void deactivate(Component& c);
  void list(Component& c);
  void unlist(Component& c);
  void runStarts();
  void joinPhases();
  template <void (Component::*Callback)()>
  void runPhase(unsigned phase, const char* what);
  void physicsSteps();
  void flushDestroyed();
  void tearDownQueued();
  bool canDestroyNow() const { return !inFrame_ && building_ == 0 && callbackDepth_ == 0 && !flushing_; }
  void destroyNow(SceneObject& object);
  void destroyComponentNow(Component& c);
  void performLoad(int sceneIndex);
  void requestLoad(int sceneIndex);
  int lookup(std::string_view name) const;
  int lookupIndex(int buildIndex) const;
  void collectTree(SceneObject& root, std::vector<SceneObject*>& out);
  void handleError(Component* who, const char* what, const char* reason);
  void advanceAsyncLoads();
  void forEachLive(const std::function<void(Component&)>& f);
  void addService(std::type_index type, std::unique_ptr<Service> s);
  void eachService(const char* what, const std::function<void(Service&)>& hook);

  Time time_;
  Random random_;
  AssetStore assets_;
  std::unique_ptr<TimerQueue> timers_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::vector<std::shared_ptr<SceneObject>> objects_;    // all objects, creation order
  std::vector<std::weak_ptr<Component>> allComponents_;  // creation order (compacted)
  // findAll's per-type lists: the components found (with their typed address), how far into
  // allComponents_ it has looked, and the compaction count it was built under.
  struct TypeList {
    std::vector<std::pair<std::weak_ptr<Component>, void*>> items;
    std::size_t scanned = 0;
    std::uint64_t compactions = 0;
  };
  mutable std::unordered_map<std::type_index, TypeList> typeLists_;
  std::uint64_t compactions_ = 0;
  // Per phase (physics step, frame, late frame, overlay): the active and enabled components whose
  // class overrides that callback, in creation order. One that leaves nulls its entry (found by
  // serial); one that comes alive waits in joining_ until the next pass begins.
  struct PhaseList {
    struct Entry {
      unsigned long long serial;
      Component* c;
    };
    std::vector<Entry> entries;
    bool holes = false;
  };
  PhaseList phaseLists_[4];
  std::vector<Component*> joining_;
  bool phasesChanged_ = false;
  std::vector<Component*> pendingStart_;
  std::vector<std::weak_ptr<Component>> pendingCreate_;  // held back by build()
  std::vector<std::weak_ptr<SceneObject>> destroyQueue_;
  std::vector<std::weak_ptr<Component>> destroyComponentQueue_;
  std::map<std::type_index, std::unique_ptr<Service>> services_;
  std::vector<Service*> serviceOrder_;     // hook order: by rank, then creation
  std::vector<Service*> serviceCreation_;  // creation order, for destruction
  std::vector<Registered> scenes_;
  std::map<std::string, TemplateBuilder, std::less<>> templates_;
  std::vector<std::shared_ptr<SceneLoad>> asyncLoads_;
  int pendingLoad_ = -1;  // index into scenes_
  SceneInfo active_;
  std::string dataFolder_;
  int building_ = 0;
  int callbackDepth_ = 0;  // callbacks on the stack (guard); outside a frame they defer destruction
  int instantiating_ = 0;
  bool flushing_ = false;
  int asyncFrames_ = 4;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  bool quitDone_ = false;
  unsigned long long serial_ = 0;
};

// Shorthands for the engine alive now.
Engine& currentEngine();

}  // namespace engine
