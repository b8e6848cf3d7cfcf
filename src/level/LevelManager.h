#pragma once
// The first-generation level table of the hunting scene. When switched on it reads the hunting mode,
// the level and the rifle from the stored preferences, places the rifle at the level's spawn point,
// sets the objective (target type, kill count, time limit, organ shot, texts) and starts typing the
// briefing; once the briefing is dismissed it switches on the level's object group.
//
// Class-wide fields (`deers`, `totalDeers`, `levelsActivated`, `instance`) live for the whole run and
// keep their values across scene loads until overwritten. Designer arrays are indexed by the level
// table; an array shorter than an index the table uses, or a missing panel or label the table writes,
// is a content error (the operation stops there), never a crash.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
class Canvas;
class Image;
class Label;
class Sprite;
}  // namespace engine

namespace VelmorScripts {
class SO_Weapons;
}

namespace level {

class CutSceneManager;

class LevelManager : public engine::Component {
 public:
  // Target animal types (whole-number values as listed). The Ibex levels use Goat.
  enum class Animaltype : int {
    Deer = 0,
    Lion = 1,
    Goat = 2,
    Bear = 3,
    Crocodile = 4,
    Bufallo = 5,
    Rhino = 6,
    Fox = 7,
    Leopard = 8,
    LionSnow = 9,
    DeerSnow = 10,
    FoxSnow = 11,
  };

  // Scope overlay pictures of one rifle family.
  struct SniperScope {
    std::shared_ptr<engine::Sprite> ScopeImage;
    std::shared_ptr<engine::Sprite> SliderImage;
  };

  // --- shared by the class (one value per program run) ---
  static inline int deers = 0;                       // animals still to kill in this level
  static inline int totalDeers = 0;                  // the kill count the level started with
  static inline bool levelsActivated = false;        // the level is live (briefing dismissed)
  static inline engine::Ref<LevelManager> instance;  // the live level controller

  // --- designer fields (read, never written, unless stated) ---
  engine::Ref<engine::SceneObject> ForestEnv;
  engine::Ref<engine::SceneObject> SnowEnv;
  std::vector<engine::Ref<engine::SceneObject>> level;       // not used
  std::vector<engine::Ref<engine::SceneObject>> HerbiLevel;  // index = level number - 1 (>= 10)
  std::vector<engine::Ref<engine::SceneObject>> CarniLevel;  // index = level number - 1 (>= 10)
  std::vector<engine::Ref<engine::SceneObject>> spawnPoint;  // rifle spawn points (>= 22)
  std::vector<engine::Ref<engine::SceneObject>> animals;     // not used
  std::vector<float> timers;                                 // time limits in seconds (>= 18)
  engine::Ref<engine::SceneObject> Sniper1, Sniper2, Sniper3, Sniper4, Sniper5, Sniper6, Sniper7, Sniper8,
      Sniper9;
  std::vector<SniperScope> SniperScopeObjs;      // >= 4 entries
  engine::Ref<engine::SceneObject> finalSniper;  // the rifle in use; a designer default stays
  engine::Ref<engine::Label> remainingDeers;
  int n = 0;  // the level number (1 to 10)
  int lvl = 0, m = 0;
  int fSniper = 0;  // the stored "Sniper" read at start
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::SceneObject> pickup;  // not used
  bool Infrared_Level = false;              // this level needs an organ shot (read by hit resolution)
  // A kill on this organ-shot level was refused (set by hit resolution): the hunt is failing and
  // never completes, not even at a remaining count of 0.
  bool organShotMissed = false;
  engine::Ref<VelmorScripts::SO_Weapons> So_weapons;
  Animaltype animalType = Animaltype::Deer;
  std::string shader;      // not used
  bool infraCheck = true;  // state of the camera colour-grading toggle
  engine::Ref<engine::Image> deerIcon, lionIcon;
  bool hasTimer = false;                  // the countdown runs in this level
  bool show_Health_Timer_Bar = false;     // the timer panel is shown in this level
  engine::Ref<CutSceneManager> cutscene;  // the intro objects; none shows nothing
  engine::Ref<engine::SceneObject> IndicatorObj;
  std::vector<engine::Ref<engine::SceneObject>> DeactiveObjs;  // not acted on
  engine::Ref<engine::SceneObject> ScopeObjs;                  // holds the scope overlay image
  engine::Ref<engine::SceneObject> SliderObjs;                 // holds the zoom slider image
  engine::Ref<engine::SceneObject> ObjectiveText;              // first label below gets the objective

  // --- operations ---
  // Sets the objective from the level table (called once at the end of start-up).
  void GameLogic();
  // Switches on the object group of level n in the current mode (nothing for another mode).
  void ActiveLevels();
  // Shows lionIcon's object for Lion, deerIcon's for Deer; nothing for other types.
  void Set_Target_Animal_Icon();
  // The completion follow-up, 2 seconds after the count reaches 0.
  void LevelCompleteFunc();
  // Toggles the colour-grading effect on the camera tagged "MainCamera".
  void InfraredFunc();

  // The hunting mode read at start (0 Herbi, 1 Carni).
  int mode() const { return animalLevel; }

  void fields(engine::Fields& f) override;
  const engine::MessageTableBase* messageTable() const override;
  void onCreate() override;
  void onFrame() override;

 private:
  void placeRifle(int spawnSlot);
  void chooseRifle();
  engine::Ref<engine::SceneObject> sniperObject(int number) const;

  bool spawnOnce = false;  // not used
  bool lvlOnce = false;    // the completion follow-up has been scheduled
  bool sOnce = false;      // the level group has been switched on
  bool once = false;       // the briefing has been dismissed; nothing reads it
  float timetoSpawn = 0;   // not used
  int animalLevel = 0;
  bool labelReported_ = false;  // the missing remainingDeers label was reported
};

}  // namespace level
