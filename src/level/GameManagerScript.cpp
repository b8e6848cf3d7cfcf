/*
 * Runs a hunt from scene start to its result screen by polling flags once per frame. onStart binds
 * the level table and rifle and clears flags left by the previous hunt; onFrame then tests for
 * failure first and completion second. Completion passes through three latches: LvlOnce1 when the
 * last target falls, levelCompleted when the delayed message arrives, and LvlOnce when the screen
 * appears. Failure has one latch, failed, and each ending checks the other's latches before it
 * starts. Class-wide flags in SelfDamage, Timer and LevelManager carry the outside events in,
 * while stored preferences carry mode, level and coins between scenes.
 */
#include "level/GameManagerScript.h"

#include <cmath>

#include "actors/SelfDamage.h"
#include "ads/BannerAdsHandler.h"
#include "data/SO_MainManager.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/effects.h"
#include "engine/render/render_settings.h"
#include "engine/storage/storage.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "level/LevelManager.h"
#include "level/SceneFadeInOut.h"
#include "level/Timer.h"
#include "platform/ads_client.h"
#include "platform/hud_markers.h"
#include "rifle/Gun.h"
#include "rifle/infrared.h"

namespace level {

namespace {
constexpr int kReward = 500;
// Seconds from the last kill to the LevelCompleted message. The result screen can come later
// still, because it also waits for the fade overlay.
constexpr float kCompletionDelay = 3.0f;
constexpr float kPreyDeathDelay = 1.5f;
constexpr float kShowCompleteAlpha = 0.7f;
constexpr int kLevelsPerMode = 10;

void setActive(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (o) o->setActive(on);
}

engine::PreferenceStore& prefs(engine::Engine& e) { return e.service<engine::Storage>().prefs(); }

platform::AdsClient* adService(engine::Engine& e) { return platform::AdsClient::find(e); }
ads::BannerAdsHandler* bannerHandler() { return ads::BannerAdsHandler::Instance.get(); }

void hideBanner() {
  if (auto* banners = bannerHandler()) banners->HideBanner();
}

// The scene's rifle (the live one, else the first in the scene) stops zooming.
Footsteps::Gun* sceneRifle(engine::Engine& e) {
  if (auto* gun = Footsteps::Gun::Instance.get()) return gun;
  return e.findFirst<Footsteps::Gun>();
}
}  // namespace

void GameManagerScript::onCreate() { Instance = this; }

void GameManagerScript::onDestroy() {
  // Cleared only while it still points here, so a controller that has already taken over Instance
  // is not unregistered by the old one going away.
  if (Instance.get() == this) Instance.reset();
}

void GameManagerScript::onStart() {
  // An interstitial shown, or one that failed to show, asks for the next one. A failed load
  // (no placement) asks for nothing: answering it with another load would loop while the service
  // cannot load.
  if (auto* service = adService(engine())) {
    service->subscribe(*this, [this](const platform::AdEvent& e) {
      if (e.kind != platform::AdKind::Interstitial || e.placement.empty()) return;
      if (e.type != platform::AdEvent::Type::Shown && e.type != platform::AdEvent::Type::Failed) return;
      // Looked up again instead of captured, since this callback runs long after onStart has
      // returned.
      if (auto* svc = adService(engine())) svc->loadInterstitial();
    });
  }
  // Rounded down to whole seconds: a scene started at 12.9 s stores 12.
  TimerLevel = static_cast<int>(std::floor(engine().time().now()));
  setActive(Env, true);
  // Must come before GameLogic, which reads levelManager to find the rifle, the player's start
  // position and whether the timer bar is shown.
  levelManager = LevelManager::instance;
  // The stored volume is a switch, not a level: 1 gives full volume, and any other value, or none
  // stored, gives silence.
  engine().service<engine::Audio>().setListenerVolume(prefs(engine()).getInt("Volume", 0) == 1 ? 1.0f : 0.0f);
  GameLogic();
  // Started after GameLogic, which has by then cleared Timer::timeOver.
  if (auto* countdown = object().getComponent<Timer>()) countdown->Init();
  // X-ray camera mount: rifles 1 to 9 carry their own mount point; other numbers keep the parent.
  if (InfraredCamera) {
    int sniper = prefs(engine()).getInt("Sniper", 0);
    // Rifle numbers start at 1 and the list at 0, so rifle 3 uses entry 2. The size test keeps a
    // list with fewer than nine mounts from being read past its end.
    if (sniper >= 1 && sniper <= 9 && static_cast<std::size_t>(sniper) <= GunInfraredCameraPos.size()) {
      if (auto& mount = GunInfraredCameraPos[static_cast<std::size_t>(sniper - 1)])
        InfraredCamera->transform().setParent(&mount->transform(), true);
    }
    // The camera is put at the world origin first, whatever its parent; one second later ResetPos
    // moves it onto the mount by zeroing its local position and rotation.
    InfraredCamera->transform().setPosition(engine::Vec3(0));
    InfraredCamera->transform().setRotation(engine::Quat(1, 0, 0, 0));
    invoke("ResetPos", 1.0f);
  }
  OnlyOnceCoins = true;
}

void GameManagerScript::GameLogic() {
  bindRifle();
  // These two flags are static and outlive the scene. Left set by a lost hunt, they would make
  // failureDue() true on the first frame of the next one.
  actors::SelfDamage::gameOver = false;
  Timer::timeOver = false;
  once = LvlOnce = LvlOnce1 = levelCompleted = preyDeath = false;
  if (levelManager && levelManager->finalSniper)
    plyrStartpos = levelManager->finalSniper->transform().position();
  setActive(timer, levelManager && levelManager->show_Health_Timer_Bar);
  // Kept for the whole hunt because progression() needs the mode as it was at the start, not as it
  // is stored at the end.
  huntMode = prefs(engine()).getInt("animalLevel", 0);
  // PauseMenu and LevelComplete stop time, and Home and NextLevel leave the scene without
  // restarting it, so the next hunt would begin frozen. A scale other than 0 is kept.
  if (engine().time().scale() == 0) engine().time().setScale(1);
}

// The rifle the level table placed (the live rifle when there is no level table); the zoom slider's
// range follows its zoom levels, and a rifle with one level leaves the slider inert.
void GameManagerScript::bindRifle() {
  // A rifle already bound ends the call, so the slider is set up once; until one is found, onFrame
  // tries again every frame.
  if (player) return;
  if (levelManager && levelManager->finalSniper)
    player = levelManager->finalSniper->getComponentInChildren<Footsteps::Gun>(true);
  else
    player = Footsteps::Gun::Instance;
  if (!player || !zoomSlider) return;
  // The size is converted before the subtraction, so an empty list gives -1 instead of wrapping to
  // a huge unsigned number. Four zoom levels give a top of 3, matching indices 0 to 3.
  float top = static_cast<float>(player->ZoomFOVLists.size()) - 1;
  zoomSlider->setMaxValue(top);
  if (top <= 0) zoomSlider->setInteractable(false);
}

void GameManagerScript::ResetPos() {
  if (!InfraredCamera) return;
  InfraredCamera->transform().setLocalPosition(engine::Vec3(0));
  InfraredCamera->transform().setLocalRotation(engine::Quat(1, 0, 0, 0));
}

void GameManagerScript::onFrame() {
  auto& input = engine().service<engine::Input>();
  input.setCursorLock(engine::CursorLock::None);
  input.setCursorVisible(true);
  if (!player) bindRifle();
  if (input.backPressed() && levelLive()) PauseMenu();
  // Tested before completion, so when time runs out on the frame the last target falls, the hunt
  // fails. once is set even if GameOver declines because completion is already scheduled, which
  // stops further attempts.
  if (failureDue() && !once) {
    GameOver();
    once = true;
  }
  // levelLive() keeps a target count of 0 from ending a hunt whose level is not yet active.
  // LvlOnce1 makes the message go out once, and from then on GameOver returns early, so time
  // running out during the three-second wait cannot undo the win.
  if (targetsLeft() <= 0 && !LvlOnce1 && levelLive() && !failed && !organShotMissed()) {
    invoke("LevelCompleted", kCompletionDelay);
    if (auto* view = rifle::infrared::Instance.get(); view && view->InfraredIsOn) view->InfraredOFF();
    if (auto* gun = sceneRifle(engine())) gun->Zooming = false;
    LvlOnce1 = true;
  }
  // Reached on every frame after the delayed message until LevelComplete sets LvlOnce. Each pass
  // clears sceneStarting and looks at the overlay's alpha again.
  if (levelCompleted && !LvlOnce && !failed) {
    // Without the fade overlay the completion shows at once rather than never.
    SceneFadeInOut* overlay = fadeOverlay();
    if (!overlay) reportMissing("fade overlay (SceneFadeInOut)");
    if (overlay) overlay->sceneStarting = false;
    if (!overlay || overlay->alpha() >= kShowCompleteAlpha) LevelComplete();
  }
}

// The player's death and time over come from the player's health and the countdown; the prey's
// death arrives by message.
bool GameManagerScript::failureDue() const {
  return actors::SelfDamage::gameOver || Timer::timeOver || preyDeath;
}

// The count is static on LevelManager; zero or below means that no target is left.
int GameManagerScript::targetsLeft() const { return LevelManager::deers; }
// A refused kill on an organ-shot level fails the hunt after its delay; it never completes.
bool GameManagerScript::organShotMissed() const {
  const LevelManager* table = LevelManager::instance.get();
  return table && table->organShotMissed;
}
bool GameManagerScript::levelLive() const { return LevelManager::levelsActivated; }

SceneFadeInOut* GameManagerScript::fadeOverlay() {
  // The result is cached, but while no overlay exists each call searches the scene again.
  if (!fade) fade = engine().findFirst<SceneFadeInOut>();
  return fade.get();
}

// A part the scene must supply and lacks: one content error per part, logged the engine's way, and
// the sequence that needed it goes on without it (a pause still freezes and resumes, a hunt still
// ends).
void GameManagerScript::reportMissing(const std::string& what) {
  // The set remembers the exact text, so a panel missing on every pause is logged on the first one
  // only.
  if (!reported_.insert(what).second) return;
  engine().guard(this, "hunt controller", [&] { engine::contentFail("GameManagerScript has no " + what); });
}

void GameManagerScript::showPanel(const engine::Ref<engine::SceneObject>& panel, bool on, const char* name) {
  if (panel)
    panel->setActive(on);
  else
    reportMissing(name);
}

void GameManagerScript::setLabel(const engine::Ref<engine::Label>& label, const std::string& text,
                                 const char* name) {
  if (label)
    label->setText(text);
  else
    reportMissing(std::string("label ") + name);
}

// Fades through the first entry's UI group and leaves the object active, unlike showHud, which
// goes through all entries and may deactivate them.
void GameManagerScript::setHudAlpha(float alpha) {
  auto* first = ObjectsWhichYouWantTo_Disable.empty() ? nullptr : ObjectsWhichYouWantTo_Disable.front().get();
  auto* group = first ? first->getComponent<engine::UIGroup>() : nullptr;
  if (group)
    group->setAlpha(alpha);
  else
    reportMissing("UI group on the first ObjectsWhichYouWantTo_Disable entry");
}

void GameManagerScript::hideFireButtons(bool hide) {
  setActive(fire1, !hide);
  setActive(fire2, !hide);
}

void GameManagerScript::switchOffAtTheEnd() {
  for (auto& o : DisableObjectsAtTheEnd) setActive(o, false);
}

int GameManagerScript::money() const { return VelmorScripts::SO_MainManager::Instance()->MoneyInBank; }

// The balance is read only for a label that shows it (a scene without coin labels needs no profile).
void GameManagerScript::showCoins(const engine::Ref<engine::Label>& label, const char* name) {
  if (label)
    engine().guard(this, "hunt controller", [&] { label->setText(std::to_string(money())); });
  else
    reportMissing(std::string("label ") + name);
}

// Freezes the hunt and hides its controls; Resume reverses each step. The balance is read on every
// pause, so the label shows the current amount.
void GameManagerScript::PauseMenu() {
  showCoins(databaseObj.PauseTxt, "PauseTxt");
  showPanel(PauseMenuPanel, true, "PauseMenuPanel");
  engine().time().setScale(0);
  Footsteps::Gun::showCrosshairImg = false;
  hideFireButtons(true);
  setHudAlpha(0);
  // Without an ad service the pause is not counted and adOnce stays clear. GameOver and
  // LevelComplete call adPoint regardless, so they count even when nothing can be shown.
  if (adService(engine())) adPoint(ad_Pause, true);
}

// One ad point: counted when reached, and at most one interstitial per pause (only Resume clears
// adOnce). `serve` says whether the point's service is there.
void GameManagerScript::adPoint(int& counter, bool serve) {
  // A pause that was never resumed blocks later points too: neither a second PauseMenu nor a
  // GameOver raises its counter until Resume clears adOnce.
  if (adOnce) return;
  ++counter;
  adOnce = true;
  if (!serve) return;
  if (auto* banners = bannerHandler()) banners->RectangleBanner();
  if (auto* service = adService(engine())) {
    service->showInterstitial(platform::AdsClient::kDefaultPlacement);
    service->loadInterstitial();
  }
}

void GameManagerScript::Resume() {
  setHudAlpha(1);
  // Sets normal speed outright, whatever the scale was before the pause.
  engine().time().setScale(1);
  Footsteps::Gun::showCrosshairImg = true;
  hideFireButtons(false);
  showPanel(PauseMenuPanel, false, "PauseMenuPanel");
  if (adService(engine())) hideBanner();
  adOnce = false;
}

void GameManagerScript::GameOver() {
  // Public and also reachable as a message, so it guards itself: a win that is scheduled or shown,
  // or an earlier failure, makes it do nothing.
  if (LvlOnce1 || LvlOnce || failed) return;
  // Set before anything else, because onFrame and LevelComplete both refuse to complete once it is
  // true. Time is not stopped here, so the scene goes on moving behind the panel.
  failed = true;
  setHudAlpha(0);
  showAnalyticsOnce = true;
  showCoins(databaseObj.GameOverTxt, "GameOverTxt");
  if (auto* gun = sceneRifle(engine())) {
    gun->Zooming = false;
    gun->setEnabled(false);
  }
  showPanel(gameOverPanel, true, "gameOverPanel");
  hideFireButtons(true);
  switchOffAtTheEnd();
  adPoint(ad_GameOver, adService(engine()) != nullptr);
}

void GameManagerScript::LevelComplete() {
  if (failed) return;
  // Stops onFrame from calling this again on the next frame.
  LvlOnce = true;
  showAnalyticsOnce = true;
  switchOffAtTheEnd();
  if (auto* gun = sceneRifle(engine())) gun->setEnabled(false);
  engine().time().setScale(0);
  showPanel(levelCompletePanel, true, "levelCompletePanel");
  // LevelComplete can also be called directly, and this flag keeps a second call from paying
  // again. A balance of 1200 becomes 1700 in the profile and in stored "Coins". Payment comes
  // before showCoins so that both labels include the reward.
  if (OnlyOnceCoins) {
    engine::log::info("COINS ADDED");
    auto profile = VelmorScripts::SO_MainManager::Instance();
    profile->MoneyInBank += kReward;
    prefs(engine()).setInt("Coins", profile->MoneyInBank);
    OnlyOnceCoins = false;
  }
  showCoins(databaseObj.CompleteTxt, "CompleteTxt");
  showCoins(databaseObj.C_CoinsTxt, "C_CoinsTxt");
  setLabel(databaseObj.C_BodyShoots, std::to_string(BodyShoots), "C_BodyShoots");
  setLabel(databaseObj.C_SloomoShoots, std::to_string(ActionSlowMooShoots), "C_SloomoShoots");
  setLabel(databaseObj.C_TotalKills, std::to_string(TotalKill), "C_TotalKills");
  setLabel(databaseObj.C_Time, std::to_string(TimerLevel), "C_Time");
  progression();
  if (zoomSlider) zoomSlider->object().setActive(false);
  setActive(deerImg, false);
  setActive(timer, false);
  hideFireButtons(true);
  // Gated on the banner handler, not the ad service; the interstitial inside still needs the
  // service as well.
  adPoint(ad_LevelComplete, bannerHandler() != nullptr);
}

// Every level of both modes can unlock: the played level is recorded when it is not below the
// stored one, and finishing the last herbivore level moves the mode to the carnivores. The mode is
// the one the hunt started in (the level table moves the stored mode on before completion).
void GameManagerScript::progression() {
  auto& p = prefs(engine());
  const bool herbi = huntMode == 0;
  if (!herbi && huntMode != 1) return;
  const char* completedKey = herbi ? "HerbiLevelCompleted" : "CarniLevelCompleted";
  int completed = p.getInt(completedKey, 0);
  int played = p.getInt(herbi ? "StartHerbilevel" : "StartCarnilevel", 0);
  // A level never stored reads as 0 and counts as level 1.
  if (played < 1) played = 1;
  engine::log::debug("{} COMPLETED : {}", completedKey, completed);
  engine::log::debug("Start Level : {}", played);
  // With 5 stored, finishing level 3 returns here and leaves every key alone, while finishing 5 or
  // 6 writes that number to both keys.
  if (played < completed) return;
  p.setInt(completedKey, played);
  p.setInt("ActiveLevelNumberAtStart", played);
  // Finishing herbivore level 10 stores mode 1 and replaces the 10 just written to
  // ActiveLevelNumberAtStart with the carnivore progress, which is 0 for a player who has none.
  if (herbi && played >= kLevelsPerMode) {
    p.setInt("animalLevel", 1);
    p.setInt("ActiveLevelNumberAtStart", p.getInt("CarniLevelCompleted", 0));
  }
  engine::log::debug("Selected Index : {}", p.getInt("ActiveLevelNumberAtStart", 0));
}

void GameManagerScript::PreyDeath() {
  // A scene without tagged prey skips the animation and sound, but the failure is still scheduled
  // below.
  if (auto* prey = engine().findWithTag("prey")) {
    if (auto* anim = prey->getComponentInChildren<engine::ClipPlayer>()) anim->play("death");
    if (!preydeathSound) {
      if (auto* sound = prey->getComponent<engine::AudioSource>()) sound->play();
      preydeathSound = true;
    }
  }
  if (auto* overlay = fadeOverlay()) overlay->sceneStarting = false;
  // Only sets preyDeath when it comes due; the next onFrame sees it through failureDue() and runs
  // GameOver. Repeated calls set the same flag again, and preydeathSound keeps the sound to one
  // play.
  invoke("InvokePreyDeath", kPreyDeathDelay);
}

void GameManagerScript::DisableObj() { showHud(false); }
void GameManagerScript::EnableObj() { showHud(true); }

// Treats each part in one of three ways: the marker canvas has both its component and its object
// switched, a part with a UI group is faded and stays active, and any other part is switched on or
// off.
void GameManagerScript::showHud(bool on) {
  for (auto& o : ObjectsWhichYouWantTo_Disable) {
    if (!o) continue;
    if (o->name() == platform::HudMarkers::kCanvasName) {
      if (auto* canvas = o->getComponent<engine::Canvas>()) canvas->setEnabled(on);
      o->setActive(on);
    } else if (auto* group = o->getComponent<engine::UIGroup>()) {
      group->setAlpha(on ? 1.0f : 0.0f);
    } else {
      o->setActive(on);
    }
  }
}

void GameManagerScript::Replay() {
  // Needed because a replay can start from the pause or completion screen, both of which leave the
  // scale at 0.
  engine().time().setScale(1);
  hideBanner();
  setActive(BlackScreenObj, false);
  engine().loadScene(engine().activeScene().name);
}

void GameManagerScript::Home() {
  if (adService(engine())) hideBanner();
  engine().loadScene("MainMenu");
}

void GameManagerScript::NextLevel() {
  engine().service<engine::RenderSettings>().setAmbientLight(engine::Vec4(0, 0, 0, 1));
  hideBanner();
  // Stored before MainMenu loads; the next level is not picked here.
  prefs(engine()).setInt("LevelSelection", 1);
  engine().loadScene("MainMenu");
}

void GameManagerScript::RateUs() {
  setActive(RateusPanel, false);
  // With no address set, the button only closes the panel.
  if (!storePageUrl.empty()) engine().service<engine::Device>().openUrl(storePageUrl);
}

void GameManagerScript::NoRateus() { setActive(RateusPanel, false); }
void GameManagerScript::InstructionPlay() { engine().time().setScale(1); }
void GameManagerScript::closePanel(engine::SceneObject& panel) { panel.setActive(false); }

void GameManagerScript::ChangeZoom(float value) {
  // The slider gives a fraction and the rifle needs a list index, so 1.6 selects zoom level 2.
  // Before a rifle is bound the change is dropped.
  if (player) player->IndexZoom = static_cast<int>(std::lround(value));
}

void GameManagerScript::MusicToggle() {
  // musc true means silent: the first press turns false into true, sets the volume to 0, shows
  // musicOn and hides musicOff. The choice is not stored.
  bool was = musc;
  musc = !musc;
  setActive(musicOff, was);
  setActive(musicOn, !was);
  engine().service<engine::Audio>().setListenerVolume(was ? 1.0f : 0.0f);
}

// The camera effects live on the X-ray camera: a short shake (amplitude 2, 2 seconds), then the
// heat look at full strength.
void GameManagerScript::InfraredFunc() {
  if (!InfraredCamera) return;
  // Both effects are optional, and a camera lacking one still gets the other.
  if (auto* shake = InfraredCamera->getComponent<engine::ScreenShake>()) shake->shake(2, 2);
  if (auto* look = InfraredCamera->getComponent<engine::InfraredEffect>()) {
    look->setStrength(1);
    look->turnOn();
  }
}

void GameManagerScript::fields(engine::Fields& f) {
  f("databaseObj", databaseObj);
  ENGINE_FIELD(f, txtTimer);
  ENGINE_FIELD(f, zoomSlider);
  ENGINE_FIELD(f, deerImg);
  ENGINE_FIELD(f, timer);
  ENGINE_FIELD(f, fire1);
  ENGINE_FIELD(f, fire2);
  ENGINE_FIELD(f, PauseMenuPanel);
  ENGINE_FIELD(f, gameOverPanel);
  ENGINE_FIELD(f, levelCompletePanel);
  ENGINE_FIELD(f, musicOff);
  ENGINE_FIELD(f, musicOn);
  ENGINE_FIELD(f, BlackScreenObj);
  ENGINE_FIELD(f, RateusPanel);
  ENGINE_FIELD(f, DisableObjectsAtTheEnd);
  ENGINE_FIELD(f, Env);
  ENGINE_FIELD(f, ObjectsWhichYouWantTo_Disable);
  ENGINE_FIELD(f, InfraredCamera);
  ENGINE_FIELD(f, GunInfraredCameraPos);
  ENGINE_FIELD(f, storePageUrl);
  // GameLogic overwrites once, LvlOnce, LvlOnce1, levelCompleted and preyDeath at start, and
  // onStart sets OnlyOnceCoins to true; adOnce and musc keep the values they were given.
  ENGINE_FIELD(f, once);
  ENGINE_FIELD(f, LvlOnce);
  ENGINE_FIELD(f, LvlOnce1);
  ENGINE_FIELD(f, adOnce);
  ENGINE_FIELD(f, levelCompleted);
  ENGINE_FIELD(f, preyDeath);
  ENGINE_FIELD(f, musc);
  ENGINE_FIELD(f, OnlyOnceCoins);
}

const engine::MessageTableBase* GameManagerScript::messageTable() const {
  // invoke() finds its targets by these strings, so renaming "LevelCompleted", "InvokePreyDeath"
  // or "ResetPos" means changing the matching call too. "LevelCompleted" only sets the flag;
  // LevelComplete, which shows the screen, is not in the table. The table is static because its
  // address is returned.
  static const engine::MessageTable<GameManagerScript> table{
      {"PreyDeath", &GameManagerScript::PreyDeath},
      {"ResetPos", &GameManagerScript::ResetPos},
      {"LevelCompleted", &GameManagerScript::LevelCompleted},
      {"InvokePreyDeath", &GameManagerScript::InvokePreyDeath},
      {"PauseMenu", &GameManagerScript::PauseMenu},
      {"Resume", &GameManagerScript::Resume},
      {"Replay", &GameManagerScript::Replay},
      {"Home", &GameManagerScript::Home},
      {"NextLevel", &GameManagerScript::NextLevel},
      {"RateUs", &GameManagerScript::RateUs},
      {"NoRateus", &GameManagerScript::NoRateus},
      {"InstructionPlay", &GameManagerScript::InstructionPlay},
      {"ChangeZoom", &GameManagerScript::ChangeZoom},
      {"MusicToggle", &GameManagerScript::MusicToggle},
      {"InfraredFunc", &GameManagerScript::InfraredFunc},
      {"GameOver", &GameManagerScript::GameOver}};
  return &table;
}

}  // namespace level
