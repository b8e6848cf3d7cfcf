#include "app/hunt_pilot.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "actors/SelfDamage.h"
#include "content/cutscenes/hunt_opening.h"
#include "content/hunt/hunt_levels.h"
#include "content/hunt/level_list.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "level/GameManagerScript.h"
#include "level/LevelManager.h"
#include "level/TextTyper.h"
#include "level/Timer.h"
#include "platform/first_person_controller.h"
#include "rifle/AnimalInfraredHandling.h"
#include "rifle/DamageManager.h"
#include "rifle/FPSInputController.h"
#include "rifle/Gun.h"
#include "rifle/infrared.h"

namespace app {
namespace {

using engine::SceneObject;
using engine::Vec3;

constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
constexpr int kLogEvery = 30;  // hunt frames between two snapshots of the animals

std::uint64_t bits(float f) {
  std::uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

float yawOf(const Vec3& d) { return glm::degrees(std::atan2(d.x, d.z)); }
float pitchOf(const Vec3& d) { return glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z))); }
float wrap(float degrees) { return std::remainder(degrees, 360.0f); }

bool alive(const SceneObject& animal) {
  const auto* damage = animal.getComponent<rifle::DamageManager>();
  return damage && damage->hp > 0 && !damage->bulletDeathDone();
}

SceneObject* child(SceneObject* parent, const char* name) {
  engine::Transform* t = parent ? parent->transform().find(name) : nullptr;
  return t ? &t->object() : nullptr;
}

bool shown(const engine::Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }

const char* expectedReason(Expect e) {
  switch (e) {
    case Expect::Win: return "all targets killed";
    case Expect::Time: return "time over";
    case Expect::Prey: return "prey killed";
    case Expect::Player: return "player killed";
    case Expect::Line: return "target through the line";
    case Expect::Organ: return "body shot on an organ level";
  }
  return "";
}

// The X-ray view when the level asks for an organ shot and offers the view.
rifle::infrared* organView() {
  const auto* table = level::LevelManager::instance.get();
  rifle::infrared* view = rifle::infrared::Instance.get();
  return table && table->Infrared_Level && view && view->EnableInfraredInGame ? view : nullptr;
}

// Entry `index` of a list of screen objects when it is showing.
SceneObject* showing(const std::vector<engine::Ref<SceneObject>>& list, std::size_t index) {
  return index < list.size() && shown(list[index]) ? list[index].get() : nullptr;
}

}  // namespace

const char* HuntPilot::phaseName(Phase p) {
  switch (p) {
    case Phase::Menu: return "level list";
    case Phase::Briefing: return "cutscene and briefing";
    case Phase::Hunting: return "hunt";
    case Phase::Leaving: return "end screen";
    case Phase::Done: break;
  }
  return "end";
}

std::string hashText(std::uint64_t hash) { return fmt::format("{:016x}", hash); }

HuntPilot::HuntPilot(engine::Engine& engine, int mode, int level, Expect expect, bool skipCutscene)
    : engine_(engine), expect_(expect), skipCutscene_(skipCutscene) {
  result_.mode = mode;
  result_.level = level;
  result_.hash = kFnvOffset;
  // Only the general animal is alerted by a shot; a predator comes for the player by itself.
  if (const content::HuntLevel* row = content::huntLevel(mode, level))
    for (const auto& a : row->animals) {
      row_.prey |= !a.target;
      row_.wild |= a.wild && a.mover == content::Mover::General;
      row_.line |= a.line > 0;
    }
}

void HuntPilot::record(std::uint64_t value) {
  for (int i = 0; i < 8; ++i) {
    result_.hash ^= (value >> (8 * i)) & 0xffu;
    result_.hash *= kFnvPrime;
  }
}

bool HuntPilot::afterFrame() {
  ++frame_;
  if (engine_.activeScene().name == content::kHuntScene) {
    if (huntFrame_ < 0) startTime_ = engine_.time().now();
    ++huntFrame_;
  }
  if (phase_ != lastPhase_) lastPhase_ = phase_, stepFrames_ = 0;
  if (phase_ != Phase::Hunting && phase_ != Phase::Done && ++stepFrames_ > kMaxStepFrames) {
    finish("stalled",
           fmt::format("no way on from the {} after {} frames", phaseName(phase_), kMaxStepFrames));
    phase_ = Phase::Done;
    return true;
  }
  if (phase_ == Phase::Done || frame_ < waitUntil_) return phase_ == Phase::Done;
  switch (phase_) {
    case Phase::Menu: menu(); break;
    case Phase::Briefing: briefing(); break;
    case Phase::Hunting: hunt(); break;
    case Phase::Leaving: leave(); break;
    case Phase::Done: break;
  }
  return phase_ == Phase::Done;
}

void HuntPilot::click(SceneObject& target) {
  const engine::Vec2 at = engine::uiScreenRect(target).center();
  engine_.service<engine::Input>().script().movePointer(at).pressMouse(0).wait(1).releaseMouse(0);
  waitUntil_ = frame_ + 4;
}

// The level's button in the list; a level that cannot end as expected is not played.
void HuntPilot::menu() {
  const content::HuntLevel* row = content::huntLevel(result_.mode, result_.level);
  if (!row) return finish("skipped", "no such level"), void(phase_ = Phase::Done);
  const char* why = expect_ == Expect::Prey && !row_.prey     ? "no prey on this level"
                    : expect_ == Expect::Player && !row_.wild ? "no wild animal on this level"
                    : expect_ == Expect::Line && !row_.line   ? "no finish line on this level"
                                                              : nullptr;
  if (why) return finish("skipped", fmt::format("waits for {}", why)), void(phase_ = Phase::Done);
  if (engine_.activeScene().name != content::kMainMenuScene) return;
  if (SceneObject* b = engine_.find(content::levelButtonName(result_.mode, result_.level))) {
    click(*b);
    phase_ = Phase::Briefing;
  }
}

// The opening cutscene comes first: its SKIP is pressed once it shows, or the cutscene runs to its
// own hand-over; either way the briefing follows.
void HuntPilot::briefing() {
  if (engine_.activeScene().name != content::kHuntScene) return;
  if (skipCutscene_)
    if (SceneObject* skip = engine_.find(content::kHuntOpeningSkip); skip && skip->activeInHierarchy())
      return click(*skip);
  auto* table = level::LevelManager::instance.get();
  if (!table) return;
  auto* typer = table->object().getComponent<TextTyper>();
  if (!typer || !shown(typer->button)) return;
  click(*typer->button);
  phase_ = Phase::Hunting;
}

SceneObject* HuntPilot::target() const {
  auto* table = level::LevelManager::instance.get();
  if (!table) return nullptr;
  const auto& groups = result_.mode == 0 ? table->HerbiLevel : table->CarniLevel;
  const auto index = static_cast<std::size_t>(result_.level - 1);
  if (index >= groups.size() || !groups[index]) return nullptr;
  SceneObject* nearest = nullptr;
  float best = 1e9f;
  const Vec3 eye = Footsteps::Gun::Instance->transform().position();
  for (const content::AnimalPlacement& a : content::huntLevel(result_.mode, result_.level)->animals) {
    SceneObject* o = child(groups[index].get(), a.name);
    if (!o || !a.target || !alive(*o)) continue;
    const float d = glm::distance(o->transform().position(), eye);
    if (d < best) best = d, nearest = o;
  }
  return nearest;
}

void HuntPilot::logAnimals() {
  auto* table = level::LevelManager::instance.get();
  if (!table) return;
  for (const auto& group : result_.mode == 0 ? table->HerbiLevel : table->CarniLevel) {
    if (!group || !group->activeSelf()) continue;
    for (const content::AnimalPlacement& a : content::huntLevel(result_.mode, result_.level)->animals)
      if (SceneObject* o = child(group.get(), a.name)) {
        const Vec3 p = o->transform().position();
        record(bits(p.x) << 32 | bits(p.z));
        record(bits(p.y) << 1 | (alive(*o) ? 1u : 0u));
      }
  }
}

bool HuntPilot::ended() {
  auto* gm = level::GameManagerScript::Instance.get();
  if (!gm) return false;
  if (gm->levelCompleteShown()) return finish("won", "all targets killed"), true;
  // A direct GameOver() (a finish line, a missed organ shot) shows the panel without the
  // per-frame failure path.
  if (!gm->gameOverShown() && !shown(gm->gameOverPanel)) return false;
  const char* why = actors::SelfDamage::gameOver ? "player killed"
                    : Timer::timeOver            ? "time over"
                    : level::LevelManager::instance && level::LevelManager::instance->organShotMissed
                        ? "body shot on an organ level"
                    : gm->preyDied() ? "prey killed"
                    : row_.line      ? "target through the line"
                                     : "hunt failed";
  return finish("lost", why), true;
}

void HuntPilot::finish(std::string result, std::string reason) {
  result_.result = std::move(result);
  result_.reason = std::move(reason);
  if (huntFrame_ >= 0) result_.gameSeconds = engine_.time().now() - startTime_;
  result_.kills = static_cast<int>(killed_.size());
  result_.expected = result_.result == (expect_ == Expect::Win ? "won" : "lost") &&
                     result_.reason == expectedReason(expect_);
  record(static_cast<std::uint64_t>(huntFrame_));
  record(std::hash<std::string>{}(result_.result + "/" + result_.reason));
  engine_.service<engine::Input>().script().releaseButton("Breath");
}

void HuntPilot::hunt() {
  if (huntFrame_ % kLogEvery == 0) logAnimals();
  noteKills();
  if (ended()) return void(phase_ = Phase::Leaving);
  if (engine_.time().now() - startTime_ > kMaxGameSeconds) {
    finish("stalled", fmt::format("no end screen after {} game seconds", kMaxGameSeconds));
    return void(phase_ = Phase::Leaving);
  }
  auto* table = level::LevelManager::instance.get();
  if (expect_ == Expect::Time && table && level::LevelManager::levelsActivated && !table->hasTimer) {
    finish("skipped", "waits for no countdown on this level");
    return void(phase_ = Phase::Leaving);
  }
  if (expect_ == Expect::Organ && table && level::LevelManager::levelsActivated && !organView()) {
    finish("skipped", "waits for no organ shot on this level");
    return void(phase_ = Phase::Leaving);
  }
  // The X-ray tutorial's fire step holds the look still with the organ under the crosshair.
  if (tutorialFire()) return;
  Footsteps::Gun* gun = Footsteps::Gun::Instance.get();
  // The rifle is not live yet, or the bullet camera has the view (it switches the player's
  // controller off and slows time): wait. A rifle only asked for its bullet-camera turn (a shot
  // refused during the bolt cycle) still has the view.
  if (!gun || !gun->enabled() || !gun->FPSmotor || !gun->FPSmotor->enabled() ||
      engine_.time().scale() != 1.0f)
    return;
  if (expect_ == Expect::Time || expect_ == Expect::Prey || expect_ == Expect::Line ||
      (expect_ == Expect::Player && alerted_))
    return;
  if (SceneObject* animal = target()) aimAndFire(*animal, expect_ == Expect::Player);
}

void HuntPilot::noteKills() {
  auto* table = level::LevelManager::instance.get();
  if (!table) return;
  const auto& groups = result_.mode == 0 ? table->HerbiLevel : table->CarniLevel;
  const auto index = static_cast<std::size_t>(result_.level - 1);
  if (index >= groups.size() || !groups[index]) return;
  for (const content::AnimalPlacement& a : content::huntLevel(result_.mode, result_.level)->animals) {
    SceneObject* o = child(groups[index].get(), a.name);
    if (!o || !a.target || alive(*o) || std::find(killed_.begin(), killed_.end(), a.name) != killed_.end())
      continue;
    killed_.push_back(a.name);
    record(static_cast<std::uint64_t>(huntFrame_) << 8 | killed_.size());
  }
}

// The organ the level names on `animal` (the nearest of its kind to `eye`), or nullptr.
SceneObject* HuntPilot::organOf(SceneObject& animal, const Vec3& eye) const {
  const rifle::infrared* view = organView();
  const auto* organs = animal.getComponent<rifle::AnimalInfraredHandling>();
  if (!view || !organs) return nullptr;
  const char* kind = view->Heart ? "Heart" : view->Lung ? "Lung" : view->Brain ? "Brain" : "";
  SceneObject* nearest = nullptr;
  for (const auto& organ : organs->InternalOrgans)
    if (organ && organ->compareTag(kind) &&
        (!nearest || glm::distance(organ->transform().position(), eye) <
                         glm::distance(nearest->transform().position(), eye)))
      nearest = organ.get();
  return nearest;
}

// The scope goes up with "Fire2", or during the X-ray tutorial with its highlighted zoom button.
bool HuntPilot::scopeUp(SceneObject* zoomCopy) {
  if (zoomCopy)
    click(*zoomCopy);
  else
    engine_.service<engine::Input>().script().tapButton("Fire2");
  waitUntil_ = frame_ + 3;
  return true;
}

// The X-ray tutorial's fire step: with the organ under the crosshair the rifle has frozen the
// animal and the look; the highlighted fire button takes the shot.
bool HuntPilot::tutorialFire() {
  rifle::infrared* view = organView();
  Footsteps::Gun* gun = Footsteps::Gun::Instance.get();
  if (expect_ != Expect::Win || !view || !view->InfraredTutorial || !view->InfraredIsOn || !gun ||
      !gun->InternalOrganAtTarget || gun->state() != 0 || gun->AmmoIn < 1)
    return false;
  SceneObject* fire = showing(view->ButtonObjs, 0);
  if (!fire) return false;
  click(*fire);
  ++result_.shots;
  record(static_cast<std::uint64_t>(huntFrame_) << 32 | static_cast<std::uint64_t>(result_.shots));
  return true;
}

// Scope in to a zoom level for the distance, turn the view onto the body (or, for a near miss, onto
// the ground 2 m short of the animal, inside its alert volume) with the look axes, hold the breath,
// and fire once the aim is steady on it. On an
// organ level the scope goes to its last zoom level and the X-ray button is pressed first; then
// the aim is the organ the level names (to win) or the rear of the body, clear of the organs.
void HuntPilot::aimAndFire(SceneObject& animal, bool nearMiss) {
  Footsteps::Gun& gun = *Footsteps::Gun::Instance;
  auto& script = engine_.service<engine::Input>().script();
  engine::Camera* camera = gun.NormalCamera.get();
  platform::FirstPersonController* fps = gun.FPSmotor.get();
  auto* input = dynamic_cast<Footsteps::FPSInputController*>(gun.inputControl.get());
  SceneObject* body = child(&animal, "Model/Body");
  if (!camera || !fps || !input || !body) return;
  const Vec3 eye = camera->transform().position();
  rifle::infrared* view = organView();
  SceneObject* organ = view && expect_ == Expect::Win ? organOf(animal, eye) : nullptr;
  const auto* box = body->getComponent<engine::BoxCollider>();
  const float rear = view && !organ && box ? 0.35f * box->size().z : 0;
  Vec3 aim = organ ? organ->transform().position()
                   : body->transform().position() - body->transform().forward() * rear;
  if (nearMiss) {
    const Vec3 feet = animal.transform().position();
    const Vec3 back(eye.x - feet.x, 0, eye.z - feet.z);
    aim = feet + 2.0f * glm::normalize(back);
  }
  const float distance = glm::distance(aim, eye);
  const int top = static_cast<int>(gun.ZoomFOVLists.size()) - 1;
  const int zoom = view ? std::max(top, 0) : distance < 70 ? 1 : distance < 140 ? 2 : 3;
  if (!gun.Zooming) {
    scopeUp(view && view->InfraredTutorial ? showing(view->ButtonObjs, 1) : nullptr);
    return;
  }
  if (gun.IndexZoom != zoom && !gun.ZoomFOVLists.empty()) {
    script.scroll(gun.IndexZoom < zoom ? 1.0f : -1.0f);
    waitUntil_ = frame_ + 2;
    return;
  }
  if (view && !view->InfraredIsOn) {
    // The tutorial highlights its own copy of the X-ray button; either switches the view on.
    SceneObject* button = view->InfraredTutorial ? showing(view->ButtonObjs, 2) : nullptr;
    if (!button && shown(view->InfraredButtonObj)) button = view->InfraredButtonObj.get();
    if (button) click(*button);
    return;
  }
  script.pressButton("Breath");
  const Vec3 to = glm::normalize(aim - eye), facing = camera->transform().forward();
  // A moving animal is led by the turn it made since the last frame (the input lands a frame on).
  const engine::Vec2 want(yawOf(to), pitchOf(to));
  const bool same = lastTarget_ == &animal;
  const engine::Vec2 drift =
      same ? engine::Vec2(wrap(want.x - lastWant_.x), want.y - lastWant_.y) : engine::Vec2(0);
  lastTarget_ = &animal, lastWant_ = want;
  const float yawError = wrap(want.x + drift.x - yawOf(facing)),
              pitchError = want.y + drift.y - pitchOf(facing);
  const float scale = input->lookScale() > 0 ? input->lookScale() : 1.0f;
  const float perX = fps->sensitivityX * fps->sensitivityXMult * scale;
  const float perY = fps->sensitivityY * fps->sensitivityYMult * scale;
  if (perX > 0) script.setAxis("Mouse X", (0.5f * yawError + 0.5f * drift.x) / perX, 1);
  if (perY > 0) script.setAxis("Mouse Y", (0.5f * pitchError + 0.5f * drift.y) / perY, 1);
  // A quarter of the body's half height, or half the organ's radius, as seen from the stand.
  const auto* capsule = organ ? organ->getComponent<engine::CapsuleCollider>() : nullptr;
  const float tolerance = glm::degrees(std::atan((capsule ? 0.5f * capsule->radius() : 0.08f) / distance));
  // Through the X-ray view the rifle shows whether the crosshair rests on an organ.
  const bool onMark = !view || gun.InternalOrganAtTarget == (organ != nullptr);
  const bool steady =
      fps->breath() < 0.1f && std::abs(yawError) < tolerance && std::abs(pitchError) < tolerance && onMark;
  // The round in the chamber counts, also with the magazine empty (firing it starts the reload).
  if (!steady || gun.state() != 0 || gun.AmmoIn < 1) return;
  script.tapButton("Fire1");
  ++result_.shots;
  record(static_cast<std::uint64_t>(huntFrame_) << 32 | static_cast<std::uint64_t>(result_.shots));
  record(bits(yawError) << 32 | bits(pitchError));
  if (nearMiss) alerted_ = true;
  waitUntil_ = frame_ + 2;
}

// Off the end screen through "Home" (a rate-us panel over it is answered "Not now" first); a
// hunt without an end screen leaves through the pause menu.
void HuntPilot::leave() {
  if (engine_.activeScene().name == content::kMainMenuScene) return void(phase_ = Phase::Done);
  auto* gm = level::GameManagerScript::Instance.get();
  if (!gm) return;
  SceneObject* home = nullptr;
  if (shown(gm->RateusPanel))
    home = child(gm->RateusPanel.get(), "NoRateus");
  else if (shown(gm->levelCompletePanel))
    home = child(gm->levelCompletePanel.get(), "Home");
  else if (shown(gm->gameOverPanel))
    home = child(gm->gameOverPanel.get(), "Home");
  else if (shown(gm->PauseMenuPanel))
    home = child(gm->PauseMenuPanel.get(), "Home");
  if (home) return click(*home);
  engine_.service<engine::Input>().script().tapKey(engine::Key::Escape);
  waitUntil_ = frame_ + 3;
}

}  // namespace app
