// Scenes (registered by name and build index, loaded at once, at a safe point or over frames) and
// templates (hierarchies built on demand).
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/timers.h"

namespace engine {

// --- scenes ---

void Engine::registerScene(std::string name, int buildIndex, SceneBuilder builder) {
  // A scene can be loaded by name or by build index, so both must be unique. A clash leaves the
  // earlier registration in place.
  for (auto& s : scenes_)
    if (s.info.name == name || s.info.buildIndex == buildIndex) {
      log::error("scene '{}' (build index {}) is already registered", name, buildIndex);
      return;
    }
  scenes_.push_back({{std::move(name), buildIndex}, std::move(builder)});
}

std::vector<SceneInfo> Engine::scenes() const {
  std::vector<SceneInfo> out;
  for (auto& s : scenes_) out.push_back(s.info);
  // Sorts the copy only. The order of scenes_ must not change, because pendingLoad_ holds a
  // position in it.
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.buildIndex < b.buildIndex; });
  return out;
}

// Returns the position in scenes_, as requestLoad and performLoad take it, not the build index: a
// scene registered first with build index 5 gives 0. Returns -1 when nothing matches.
int Engine::lookup(std::string_view name) const {
  for (std::size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].info.name == name) return static_cast<int>(i);
  return -1;
}

int Engine::lookupIndex(int buildIndex) const {
  for (std::size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].info.buildIndex == buildIndex) return static_cast<int>(i);
  return -1;
}

// A load destroys the current scene's objects, so while a frame, build, callback or flush is under
// way it is only noted in pendingLoad_. A second request overwrites the first. Otherwise the load
// is complete when this returns.
void Engine::requestLoad(int sceneIndex) {
  if (inFrame_ || building_ > 0 || callbackDepth_ > 0 || flushing_)
    pendingLoad_ = sceneIndex;
  else
    performLoad(sceneIndex);
}

bool Engine::loadScene(std::string_view name) {
  const int i = lookup(name);
  if (i < 0) {
    log::error("scene '{}' is not registered; the current scene goes on", name);
    return false;
  }
  requestLoad(i);
  return true;
}

bool Engine::loadScene(int buildIndex) {
  const int i = lookupIndex(buildIndex);
  if (i < 0) {
    log::error("no scene has build index {}; the current scene goes on", buildIndex);
    return false;
  }
  requestLoad(i);
  return true;
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(std::string_view name) {
  const int i = lookup(name);
  if (i < 0) {
    log::error("scene '{}' is not registered; the current scene goes on", name);
    return nullptr;
  }
  auto load = std::make_shared<SceneLoad>();
  // Keeps the scene's info rather than its position; advanceAsyncLoads looks the name up again
  // when the load is due.
  load->scene_ = scenes_[static_cast<std::size_t>(i)].info;
  load->framesLeft_ = asyncFrames_;
  asyncLoads_.push_back(load);
  return load;
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(int buildIndex) {
  const int i = lookupIndex(buildIndex);
  if (i < 0) {
    log::error("no scene has build index {}; the current scene goes on", buildIndex);
    return nullptr;
  }
  return loadSceneAsync(scenes_[static_cast<std::size_t>(i)].info.name);
}

// Only the front load advances, so queued loads run one after another. With asyncFrames_ at 4,
// successive calls set the progress to 0.225, 0.45, 0.675 and 0.9, and the fourth call also
// performs the load and sets 1.
void Engine::advanceAsyncLoads() {
  if (asyncLoads_.empty()) return;
  auto load = asyncLoads_.front();
  --load->framesLeft_;
  // Avoids a division by zero when asyncFrames_ is 0. framesLeft_ is then -1, the fraction is 2 /
  // 1, and the min below holds the progress at 0.9.
  const int total = std::max(1, asyncFrames_);
  load->progress_ =
      std::min(0.9f, 0.9f * static_cast<float>(total - load->framesLeft_) / static_cast<float>(total));
  if (load->framesLeft_ > 0) return;
  // Leaves the queue before the load runs, because scene builders and services may queue further
  // loads. The local pointer keeps it alive until done_ is set, after the new scene is built.
  asyncLoads_.erase(asyncLoads_.begin());
  const int i = lookup(load->scene_.name);
  if (i >= 0) performLoad(i);
  load->progress_ = 1;
  load->done_ = true;
}

void Engine::performLoad(int sceneIndex) {
  if (sceneIndex < 0 || sceneIndex >= static_cast<int>(scenes_.size())) return;
  const Registered scene =
      scenes_[static_cast<std::size_t>(sceneIndex)];  // a copy: builders may register more
  // Services hear of the unloading while the old objects still exist, and of the loading only
  // after the builder has run.
  eachService("sceneUnloading", [](Service& s) { s.sceneUnloading(); });
  std::vector<SceneObject*> roots;
  // Persistent roots stay across the load, and roots already waiting for destruction are not
  // queued again.
  for (auto& o : objects_)
    if (!o->transform().parent() && !o->persistent_ && !o->destroyPending_) roots.push_back(o.get());
  const bool wasInFrame = inFrame_;
  inFrame_ = true;  // queue, then flush once
  for (SceneObject* r : roots) destroy(*r);
  // Restored rather than cleared, so a load performed with the flag already set leaves it set.
  inFrame_ = wasInFrame;
  flushDestroyed();
  // Set before the build, so the builder already sees the new scene as the active one.
  active_ = scene.info;
  log::info("scene '{}' loaded", scene.info.name);
  build([&] { scene.builder(*this); });
  eachService("sceneLoaded", [](Service& s) { s.sceneLoaded(); });
}

// --- templates ---

void Engine::registerTemplate(std::string name, TemplateBuilder builder) {
  // Unlike registerScene, a second registration under the same name replaces the first.
  templates_[std::move(name)] = std::move(builder);
}

bool Engine::hasTemplate(std::string_view name) const { return templates_.find(name) != templates_.end(); }

SceneObject* Engine::instantiate(std::string_view name, const Vec3& position, const Quat& rotation,
                                 Transform* parent) {
  auto it = templates_.find(name);
  if (it == templates_.end()) {
    std::vector<std::string> known;
    for (const auto& [k, _] : templates_) known.push_back(k);
    const std::string nearest = nearestName(name, known);
    if (nearest.empty())
      log::error("template '{}' is not registered", name);
    else
      log::error("template '{}' is not registered (nearest: '{}')", name, nearest);
    return nullptr;
  }
  // Counts the template builders currently running inside each other; without the limit, a
  // template that instantiates itself would recurse without end.
  if (instantiating_ >= kMaxTemplateNesting) {
    log::error("template '{}' nests too deeply (more than {} templates inside each other)", name,
               kMaxTemplateNesting);
    return nullptr;
  }
  // A copy, because the builder may register a new template under its own name and so replace the
  // function being run.
  TemplateBuilder builder = it->second;
  SceneObject* root = nullptr;
  ++instantiating_;
  // Lowers the count on every way out, including an exception from the builder.
  struct Leave {
    int& n;
    ~Leave() { --n; }
  } leave{instantiating_};
  build([&] {
    root = &createObject(std::string(name), parent);
    // The pose is in world space even under a parent, and is set before the builder runs so that
    // the builder can read it.
    root->transform().setPositionAndRotation(position, rotation);
    builder(*this, *root);
  });
  return root && !root->destroyPending_ ? root : nullptr;
}

}  // namespace engine
