/*
 * Sets up one hunting level from a fixed table and follows the hunt to its end. onCreate reads the
 * stored mode, level and rifle, chooseRifle picks the rifle object, and GameLogic then copies the
 * matching row into the scene, so this order matters. onFrame prints the static kill count deers
 * and, once it stands at 0, schedules LevelCompleteFunc. TextTyper sets the static levelsActivated
 * when the briefing is dismissed, which lets onFrame switch on the level's objects and lets Timer
 * count down.
 */
#include "level/LevelManager.h"

#include <algorithm>
#include <array>
#include <optional>

#include "data/Prefs.h"
#include "data/SO_Weapons.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/effects.h"
#include "engine/storage/storage.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "level/CutSceneManager.h"
#include "level/GameManagerScript.h"
#include "level/TextTyper.h"
#include "level/Timer.h"
#include "level/hunt_banners.h"
#include "rifle/infrared.h"

namespace level {

namespace {

using Animaltype = LevelManager::Animaltype;

// What a row does to a designer flag: leave it, or write off or on.
enum class Flag { Kept, Off, On };
// LungHint and Lung ask for the same organ and differ just in the pointing hand; HeartTutorial
// takes its own path through setUpOrganShot.
enum class Organ { None, HeartTutorial, LungHint, Lung, Brain };

// timeSlot and spawnSlot are indices into the designer arrays timers and spawnPoint, not seconds
// or positions. The highest ones used are 17 and 21, which is why those arrays need at least 18
// and 22 entries.
struct LevelRow {
  const char* objective;
  const char* briefing;
  Animaltype target;
  int kills;
  int timeSlot;
  int spawnSlot;
  Flag countdown;
  Flag panel;
  Organ organ;
};

using A = Animaltype;
using F = Flag;
using O = Organ;

// clang-format off
constexpr std::array<LevelRow, 10> kHerbi{{
    {"Kill the Buffalo", "Hunt down buffalo to complete the level.", A::Bufallo, 1, 0, 0, F::Off, F::Kept, O::None},
    {"Kill Deer with heart shoot", "Hunt down Deer with a heart shoot to complete the level", A::Deer, 1, 0, 1, F::Kept, F::Kept, O::HeartTutorial},
    {"Kill the Lion", "Hunt down Lion to Complete Level.", A::Lion, 1, 4, 10, F::Off, F::On, O::None},
    {"Kill Four Bufallos within Time", "Hunt Down Four Bufallos within Time to Complete The Level.", A::Bufallo, 4, 17, 3, F::On, F::On, O::None},
    {"Kill 3 Deer within Time", "Hunt Down 3 Deer within Time to Complete The Level.", A::Deer, 3, 17, 4, F::On, F::On, O::None},
    {"Kill 4 Wild Foxes.", "Hunt Down 4 Wild Foxes.", A::Fox, 4, 8, 18, F::Off, F::Kept, O::None},
    {"Kill two Bears to save prey", "Hunt Down 2 Bears to save prey.", A::Bear, 2, 7, 21, F::Off, F::Kept, O::None},
    {"Kill three Goat within time", "Hunt Down 3 Goats within time. ", A::Goat, 3, 13, 8, F::On, F::On, O::None},
    {"Kill three Goat within time", "Hunt Down 3 Goats within time. ", A::Goat, 3, 13, 8, F::On, F::On, O::None},
    {"Kill Buffalo with lung shoot", "Hunt down Buffalo with a lung shoot to complete the level", A::Bufallo, 1, 0, 9, F::Kept, F::Kept, O::LungHint},
}};

// Rows with an organ keep both flags, so the scene's own settings decide there. A timeSlot is
// needed even in untimed rows, because GameLogic reads it for each row.
constexpr std::array<LevelRow, 10> kCarni{{
    {"Kill Two Goat to complete the Level", "Hunt Two Goat to complete the Level.", A::Goat, 2, 1, 7, F::Off, F::Kept, O::None},
    {"Kill Lion with lung shoot", "Hunt down Lion with a lung shoot to complete the level", A::LionSnow, 1, 0, 14, F::Kept, F::Kept, O::Lung},
    {"Kill three Wild Leopards", "Hunt Down 3 Wild Leopards.", A::Leopard, 3, 7, 16, F::Off, F::Kept, O::None},
    {"Kill Four Ibex within given time", "Hunt down Four Ibex within given time.", A::Goat, 4, 3, 8, F::On, F::On, O::None},
    {"Kill Leopard with brain shoot", "Hunt down Leopard with a head shoot to complete the level.", A::Leopard, 1, 0, 17, F::Kept, F::Kept, O::Brain},
    {"Kill 3 Deer within Time", "Hunt Down 3 Deer within Time to Complete The Level.", A::DeerSnow, 3, 17, 15, F::On, F::On, O::None},
    {"Kill 4 Wild Foxes.", "Hunt Down 4 Wild Foxes.", A::FoxSnow, 4, 8, 20, F::Off, F::Kept, O::None},
    {"Kill Leopard with brain shoot", "Hunt down Leopard with a head shoot to complete the level.", A::Leopard, 1, 0, 17, F::Kept, F::Kept, O::Brain},
    {"Kill 4 Lions within Time.", "Hunt Down 4 Lions within Time.", A::Lion, 4, 8, 19, F::On, F::On, O::None},
    {"Kill 4 Lions within Time.", "Hunt Down 4 Lions within Time.", A::Lion, 4, 8, 19, F::On, F::On, O::None},
}};
// clang-format on

const LevelRow* rowOf(int mode, int n) {
  // Level numbers start at 1 and array indices at 0: level 4 in mode 0 is kHerbi[3]. A null result
  // makes GameLogic skip the whole set-up.
  if (n < 1 || n > 10) return nullptr;
  if (mode == 0) return &kHerbi[static_cast<std::size_t>(n - 1)];
  if (mode == 1) return &kCarni[static_cast<std::size_t>(n - 1)];
  return nullptr;
}

// Kept leaves the value that the scene gave the field; Off and On overwrite it.
void write(Flag flag, bool& field) {
  if (flag != Flag::Kept) field = flag == Flag::On;
}

// The object an array entry names; an empty entry is a content error like a short array.
engine::SceneObject& entry(const std::vector<engine::Ref<engine::SceneObject>>& v, int index,
                           const char* what) {
  const auto& ref = engine::at(v, index, what);
  engine::contentCheck(static_cast<bool>(ref), fmt::format("{}[{}] names no object", what, index));
  return *ref;
}

// For optional objects: an empty reference is skipped silently, whereas entry() reports it.
void switchOn(const engine::Ref<engine::SceneObject>& object) {
  if (object) object->setActive(true);
}

engine::PreferenceStore& prefs(engine::Engine& e) { return e.service<engine::Storage>().prefs(); }

constexpr const char* kAnimalLevel = "animalLevel";
// Each mode stores its level number under its own key, so progress in one does not move the other.
constexpr const char* kStartHerbilevel = "StartHerbilevel";
constexpr const char* kStartCarnilevel = "StartCarnilevel";
// About 60 physics steps per second (1 / 0.0167 = 59.9).
constexpr float kHuntPhysicsStep = 0.0167f;
constexpr float kCompletionDelay = 2.0f;

// The X-ray view's switches for the level's organ, when the scene has the view.
void setUpOrganShot(Organ organ) {
  rifle::infrared* view = rifle::infrared::Instance.get();
  if (!view) return;
  view->EnableInfraredInGame = true;
  // The tutorial returns early, so the fire-button copy that the other organs switch off stays as
  // it is. Both flags are set before CheckItsTutorialOrNot runs.
  if (organ == Organ::HeartTutorial) {
    view->InfraredTutorial = true;
    view->Heart = true;
    view->CheckItsTutorialOrNot();
    return;
  }
  // The tutorial's fire-button copy stays away; on the lung level with the hint, a hand points at
  // the X-ray button.
  entry(view->ButtonObjs, 0, "infrared.ButtonObjs").setActive(false);
  if (organ == Organ::LungHint) entry(view->PointingHandsObj, 2, "infrared.PointingHandsObj").setActive(true);
  // Everything that is not Brain ends up as Lung here, so a new Organ value needs its own branch.
  if (organ == Organ::Brain)
    view->Brain = true;
  else
    view->Lung = true;
}

}  // namespace

// The static counters and the private progress flags are not listed; onCreate resets deers and
// levelsActivated itself.
void LevelManager::fields(engine::Fields& f) {
  ENGINE_FIELD(f, ForestEnv);
  ENGINE_FIELD(f, SnowEnv);
  ENGINE_FIELD(f, level);
  ENGINE_FIELD(f, HerbiLevel);
  ENGINE_FIELD(f, CarniLevel);
  ENGINE_FIELD(f, spawnPoint);
  ENGINE_FIELD(f, animals);
  ENGINE_FIELD(f, timers);
  ENGINE_FIELD(f, Sniper1);
  ENGINE_FIELD(f, Sniper2);
  ENGINE_FIELD(f, Sniper3);
  ENGINE_FIELD(f, Sniper4);
  ENGINE_FIELD(f, Sniper5);
  ENGINE_FIELD(f, Sniper6);
  ENGINE_FIELD(f, Sniper7);
  ENGINE_FIELD(f, Sniper8);
  ENGINE_FIELD(f, Sniper9);
  ENGINE_FIELD(f, finalSniper);
  ENGINE_FIELD(f, remainingDeers);
  ENGINE_FIELD(f, n);
  ENGINE_FIELD(f, lvl);
  ENGINE_FIELD(f, m);
  ENGINE_FIELD(f, fSniper);
  ENGINE_FIELD(f, canvas);
  ENGINE_FIELD(f, pickup);
  ENGINE_FIELD(f, Infrared_Level);
  ENGINE_FIELD(f, So_weapons);
  ENGINE_FIELD(f, animalType);
  ENGINE_FIELD(f, shader);
  ENGINE_FIELD(f, infraCheck);
  ENGINE_FIELD(f, deerIcon);
  ENGINE_FIELD(f, lionIcon);
  ENGINE_FIELD(f, hasTimer);
  ENGINE_FIELD(f, show_Health_Timer_Bar);
  ENGINE_FIELD(f, IndicatorObj);
  ENGINE_FIELD(f, DeactiveObjs);
  ENGINE_FIELD(f, ScopeObjs);
  ENGINE_FIELD(f, SliderObjs);
  ENGINE_FIELD(f, ObjectiveText);
}

const engine::MessageTableBase* LevelManager::messageTable() const {
  // Built on the first call and shared by all instances. onFrame passes the string
  // "LevelCompleteFunc" to invoke, so keep that spelling and this entry the same.
  static const engine::MessageTable<LevelManager> table{
      {"GameLogic", &LevelManager::GameLogic},
      {"ActiveLevels", &LevelManager::ActiveLevels},
      {"Set_Target_Animal_Icon", &LevelManager::Set_Target_Animal_Icon},
      {"LevelCompleteFunc", &LevelManager::LevelCompleteFunc},
      {"InfraredFunc", &LevelManager::InfraredFunc}};
  return &table;
}

void LevelManager::onCreate() {
  switchOn(ForestEnv);
  switchOn(SnowEnv);

  levelsActivated = true;
  engine().time().setPhysicsStep(kHuntPhysicsStep);
  // Timer::Init picks up the level controller from here.
  instance = this;
  // Statics outlive the scene, so a count left from the last hunt must go before GameLogic writes
  // the new one.
  deers = 0;
  infraCheck = true;
  lvlOnce = false;
  hideHuntBanners(engine());

  auto& store = prefs(engine());
  animalLevel = store.getInt(kAnimalLevel, 0);
  engine::log::debug("Animal Level : {}", animalLevel);
  engine::log::debug("Start Herbi Level : {}", store.getInt(kStartHerbilevel, 0));
  engine::log::debug("Start Carni Level : {}", store.getInt(kStartCarnilevel, 0));

  // The first-generation rifle number mirrors the catalogue's primary rifle (ids 0 to 10 only).
  if (So_weapons) {
    int k = So_weapons->PrimaryWeaponId();
    engine::log::debug("Weapon ID : {}", k);
    // Catalogue ids start at 0 and rifle numbers at 1, so id 0 becomes rifle 1 and id 10 becomes
    // rifle 11. An id outside the range leaves the stored number alone.
    if (k >= 0 && k <= 10) store.setInt(VelmorScripts::Prefs::Sniper, k + 1);
  }
  engine::log::debug("Sniper : {}", store.getInt(VelmorScripts::Prefs::Sniper, 1));

  // A level that was never stored (or stored as 0) is the mode's first level.
  if (animalLevel == 0 || animalLevel == 1) {
    // Any other mode keeps the n set in the scene, and rowOf then finds no row for it.
    n = store.getInt(animalLevel == 0 ? kStartHerbilevel : kStartCarnilevel, 0);
    if (n == 0) n = 1;
  }

  // Read after the catalogue's choice was stored, so that choice wins over an older number.
  fSniper = store.getInt(VelmorScripts::Prefs::Sniper, 1);
  // Must be false before the first frame: a true left over from an earlier level would switch on
  // the level's objects and start the clock while the briefing is still showing.
  levelsActivated = false;
  // Has to come before GameLogic, whose placeRifle moves finalSniper.
  chooseRifle();

  switchOn(IndicatorObj);
  GameLogic();
}

engine::Ref<engine::SceneObject> LevelManager::sniperObject(int number) const {
  // Holds pointers to the members, so just the chosen reference is copied on return. The order
  // must follow the rifle numbers.
  const std::array<const engine::Ref<engine::SceneObject>*, 9> snipers{
      &Sniper1, &Sniper2, &Sniper3, &Sniper4, &Sniper5, &Sniper6, &Sniper7, &Sniper8, &Sniper9};
  if (number < 1 || number > 9) return {};
  return *snipers[static_cast<std::size_t>(number - 1)];
}

void LevelManager::chooseRifle() {
  // Rifles 10 and 11 can be stored but have no object here; finalSniper then keeps its designer
  // default and the scope pictures stay unchanged.
  if (fSniper < 1 || fSniper > 9) return;
  finalSniper = sniperObject(fSniper);
  // Rifles share four sets of pictures in rotation: 1, 5 and 9 use entry 0, while 4 and 8 use
  // entry 3.
  const SniperScope& scope = engine::at(SniperScopeObjs, (fSniper - 1) % 4, "SniperScopeObjs");
  if (ScopeObjs)
    if (auto* image = ScopeObjs->getComponent<engine::Image>()) image->setSprite(scope.ScopeImage);
  if (SliderObjs)
    if (auto* image = SliderObjs->getComponent<engine::Image>()) image->setSprite(scope.SliderImage);
}

// Works through the row step by step, and a failed content check skips all later steps. For mode
// 0, level 4 it sets deers to 4 and the target to Bufallo, takes timers[17] as the limit, places
// the rifle at spawnPoint[3] and turns on both the countdown and its panel.
void LevelManager::GameLogic() {
  if (const LevelRow* row = rowOf(animalLevel, n)) {
    if (row->organ != Organ::None) {
      // Set outside the guard, so the level still counts as an organ-shot level when the view's
      // set-up fails.
      Infrared_Level = true;
      // A short array of the view's is reported and the level goes on without that switch.
      engine().guard(this, "organ-shot set-up", [&] { setUpOrganShot(row->organ); });
    }
    engine::contentCheck(static_cast<bool>(ObjectiveText), "LevelManager has no ObjectiveText");
    auto* objective = ObjectiveText->getComponentInChildren<engine::Label>(true);
    engine::contentCheck(objective != nullptr, "ObjectiveText holds no text label");
    objective->setText(row->objective);

    auto* typer = object().getComponent<TextTyper>();
    engine::contentCheck(typer != nullptr, "the level table's object has no TextTyper");
    typer->Messenger(row->briefing);

    deers = row->kills;
    engine::contentCheck(static_cast<bool>(canvas), "LevelManager has no canvas");
    canvas->setEnabled(true);
    animalType = row->target;

    // Written for untimed levels too; Timer leaves it alone there because it also requires
    // hasTimer.
    Timer::timeLeft = engine::at(timers, row->timeSlot, "timers");
    placeRifle(row->spawnSlot);
    // Needs animalType from above. TextTyper::DeActive later switches the same type off again.
    if (cutscene) cutscene->Set_Active(animalType, true);

    write(row->countdown, hasTimer);
    write(row->panel, show_Health_Timer_Bar);
  }
  // Copied now, while deers still holds the full count, since deers falls during the hunt.
  totalDeers = deers;
  Set_Target_Animal_Icon();
}

void LevelManager::placeRifle(int spawnSlot) {
  // The spawn point and the rifle are both checked before anything moves, so a content error never
  // leaves the rifle half placed.
  engine::SceneObject& spawn = entry(spawnPoint, spawnSlot, "spawnPoint");
  engine::contentCheck(static_cast<bool>(finalSniper), "LevelManager has no finalSniper");
  finalSniper->transform().setPosition(spawn.transform().position());
  finalSniper->transform().setRotation(spawn.transform().rotation());
}

// Runs from TextTyper::DeActive and again from onFrame once levelsActivated is seen; the second
// call just activates the same object again. Level 7 uses index 6.
void LevelManager::ActiveLevels() {
  if (animalLevel == 0) entry(HerbiLevel, n - 1, "HerbiLevel").setActive(true);
  if (animalLevel == 1) entry(CarniLevel, n - 1, "CarniLevel").setActive(true);
}

// Compares exact types, so the snow variants light neither icon. It switches icons on and never
// off.
void LevelManager::Set_Target_Animal_Icon() {
  if (animalType == Animaltype::Lion && lionIcon) lionIcon->object().setActive(true);
  if (animalType == Animaltype::Deer && deerIcon) deerIcon->object().setActive(true);
}

void LevelManager::onFrame() {
  if (TextTyper::chkTrue) once = true;
  // Remembered here and reported at the end of the frame, so completion and level activation are
  // handled first.
  bool labelMissing = !remainingDeers;
  if (!labelMissing) remainingDeers->setText(std::to_string(deers));

  // lvlOnce stops later frames, where the count is still 0, from scheduling the follow-up again.
  if (deers == 0 && !lvlOnce && !organShotMissed) {
    lvlOnce = true;
    invoke("LevelCompleteFunc", kCompletionDelay);
  }
  if (levelsActivated && !sOnce) {
    engine::log::debug("LEVEL ACTIVATED");
    sOnce = true;
    ActiveLevels();
  }
  // Reported once: the count has nowhere to show, everything else goes on.
  if (labelMissing && !labelReported_) {
    // Set before the failure is raised, so the next frame stays quiet even if that call does not
    // return here.
    labelReported_ = true;
    engine::contentFail("LevelManager has no remainingDeers label");
  }
}

void LevelManager::LevelCompleteFunc() {
  auto& store = prefs(engine());
  int mode = store.getInt(kAnimalLevel, 0);
  // Finishing level 10 of mode 0 stores mode 1 for the next start. The local mode and animalLevel
  // keep the old value for the rest of this hunt.
  if (mode == 0 && n == 10) store.setInt(kAnimalLevel, 1);
  if (mode != 0 && mode != 1) return;
  // 12, 15 and 18 are kept from the level lists of an earlier, longer table; no level reaches them.
  constexpr std::array<int, 7> kRateUsAfter{3, 4, 6, 9, 12, 15, 18};
  // Level 4 is in the list and goes on to the panel; level 5 is not and ends here.
  if (std::find(kRateUsAfter.begin(), kRateUsAfter.end(), n) == kRateUsAfter.end()) return;
  if (auto* hunt = GameManagerScript::Instance.get()) {
    engine::contentCheck(static_cast<bool>(hunt->RateusPanel), "GameManagerScript has no RateusPanel");
    hunt->RateusPanel->setActive(true);
  }
}

void LevelManager::InfraredFunc() {
  engine::ColorGrading* grading = nullptr;
  if (auto* camera = engine().findWithTag("MainCamera"))
    grading = camera->getComponent<engine::ColorGrading>();
  if (grading) grading->setEnabled(infraCheck);
  // infraCheck holds the state to apply next, not the current one: it starts true, so the first
  // call enables the effect and the second disables it. It flips even when no effect was found.
  infraCheck = !infraCheck;
}

}  // namespace level
