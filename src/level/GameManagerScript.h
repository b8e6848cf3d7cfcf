#pragma once
// The first-generation hunt controller, on the hunting scene's controller object "GUI_Manager".
// It watches for the end of the hunt (all targets killed, time over, player killed, prey killed),
// shows the pause, game-over and level-complete screens, pays the completion reward into the
// profile's MoneyInBank (stored "Coins" follows it), advances the stored progression keys, reaches
// the three ad points and leaves the scene (replay, home, next level).
//
// A hunt ends once: after the failure sequence it cannot complete or pay, after completion it
// cannot fail. The class-wide counters live for the whole run and are never reset here.
//
// Progression is applied to the mode the hunt started in and reaches every level of both modes.
// All operations are complete; at the last kill the X-ray view goes off. A level whose organ-shot
// rule refused a kill never completes. Others read Instance, player, txtTimer and RateusPanel.
#include <set>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "level/DatabaseforGameData.h"

namespace engine {
class Camera;
class Label;
class Slider;
}  // namespace engine

namespace Footsteps {
class Gun;
}

namespace level {

class LevelManager;
class SceneFadeInOut;

class GameManagerScript : public engine::Component {
 public:
  // --- class-wide state, living for the whole run ---
  // The live controller (set when created, cleared when it goes).
  static inline engine::Ref<GameManagerScript> Instance;
  // Kills made outside the bullet camera, and all kills (both increased by hit resolution).
  static inline int BodyShoots = 0;
  static inline int ActionSlowMooShoots = 0;
  static inline int TotalKill = 0;
  // Whole seconds of game time at which the hunt scene started.
  static inline int TimerLevel = 0;
  // How many times each ad point was reached (read-only outside).
  static int adPauseCount() { return ad_Pause; }
  static int adGameOverCount() { return ad_GameOver; }
  static int adLevelCompleteCount() { return ad_LevelComplete; }

  // --- designer fields ---
  DatabaseforGameData databaseObj;
  engine::Ref<Footsteps::Gun> player;  // found at start under the level table's finalSniper
  engine::Ref<engine::Camera> fpsCam;
  engine::Ref<engine::Label> txtTimer;
  engine::Ref<engine::Slider> zoomSlider;
  engine::Ref<engine::SceneObject> deerImg, timer, fire1, fire2, actionCam;
  engine::Ref<engine::SceneObject> PauseMenuPanel, gameOverPanel, levelCompletePanel;
  engine::Ref<engine::SceneObject> RewardedVideoPanel, musicButton2, musicOff, musicOn;
  engine::Ref<engine::SceneObject> BlackScreenObj, RateusPanel;
  std::vector<engine::Ref<engine::SceneObject>> DisableObjectsAtTheEnd;
  engine::Ref<engine::SceneObject> Env;
  // Heads-up display parts hidden while the bullet camera or the X-ray view runs; the first entry
  // carries the UI group that pause and the results fade.
  std::vector<engine::Ref<engine::SceneObject>> ObjectsWhichYouWantTo_Disable;
  engine::Ref<engine::SceneObject> InfraredCamera;
  // Mount points of the X-ray camera on rifles 1 to 9 (stored "Sniper").
  std::vector<engine::Ref<engine::SceneObject>> GunInfraredCameraPos;
  // The fade overlay the completion waits on (the scene's SceneFadeInOut when not set).
  engine::Ref<SceneFadeInOut> fade;
  // The address RateUs() opens.
  std::string storePageUrl;

  // --- bound to buttons and controls ---
  void PauseMenu();
  void Resume();
  void Replay();
  void Home();
  void NextLevel();
  void RateUs();
  void NoRateus();
  void InstructionPlay();
  void closePanel(engine::SceneObject& panel);
  void ChangeZoom(float value);
  void MusicToggle();
  void InfraredFunc();
  void RewardedVideo() {}
  void ShowRewardedAd() {}

  // --- called by other classes ---
  // The failure sequence: runs at once (the per-frame path runs it at most once). After the
  // completion sequence it does nothing.
  void GameOver();
  // Hide / show the heads-up display parts (bullet camera, X-ray view).
  void DisableObj();
  void EnableObj();
  // The protected prey died (message "PreyDeath"): the hunt fails 1.5 s later.
  void PreyDeath();
  // The completion sequence (time scale 0, reward once, progression, ad point).
  void LevelComplete();

  // State for tests and the scene dump.
  // The failure screen is up: from the per-frame checks or a direct GameOver() (a refused organ
  // kill, a shot at the prey).
  bool gameOverShown() const { return failed; }
  bool levelCompleteShown() const { return LvlOnce; }
  bool completionScheduled() const { return LvlOnce1; }
  bool preyDied() const { return preyDeath; }  // the prey's death has come due

  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void onDestroy() override;
  void fields(engine::Fields& f) override;
  const engine::MessageTableBase* messageTable() const override;

 private:
  static inline int ad_Pause = 0, ad_GameOver = 0, ad_LevelComplete = 0;

  void GameLogic();
  void ResetPos();
  void LevelCompleted() { levelCompleted = true; }
  void InvokePreyDeath() { preyDeath = true; }
  void progression();
  void setHudAlpha(float alpha);
  void hideFireButtons(bool hide);
  void switchOffAtTheEnd();
  void showCoins(const engine::Ref<engine::Label>& label, const char* name);
  void reportMissing(const std::string& what);
  void showPanel(const engine::Ref<engine::SceneObject>& panel, bool on, const char* name);
  void setLabel(const engine::Ref<engine::Label>& label, const std::string& text, const char* name);
  SceneFadeInOut* fadeOverlay();
  void showHud(bool on);
  void bindRifle();
  void adPoint(int& counter, bool serve);
  bool failureDue() const;
  int targetsLeft() const;
  bool organShotMissed() const;
  bool levelLive() const;
  int money() const;

  bool once = false;
  bool LvlOnce = false;
  bool LvlOnce1 = false;
  bool adOnce = false;
  bool showAnalyticsOnce = false;
  bool levelCompleted = false;
  bool preyDeath = false;
  bool preydeathSound = false;
  bool musc = false;
  engine::Vec3 plyrStartpos{0};
  bool OnlyOnceCoins = true;
  engine::Ref<LevelManager> levelManager;
  bool failed = false;              // the failure sequence has run
  int huntMode = 0;                 // stored "animalLevel" when the hunt started
  std::set<std::string> reported_;  // missing parts already reported
};

}  // namespace level
