#pragma once
// The scripted player of `longshot --autoplay`: plays one first-generation hunt from the level
// list to its end through the scripted input source only. It reads the scene to know where to
// look (the level table's animals, the rifle's state, the screens' buttons) and never sets game
// state: it clicks the level's button, the opening cutscene's SKIP (or sits the cutscene out) and
// the briefing's continue button, turns and zooms with
// the look axes and the scope buttons, holds its breath, fires, and leaves through "Home".
//
// What it expects decides how it plays: to win, it shoots every target (on an organ level through
// the X-ray view, at the organ the level names); to walk a failure road it holds fire (time over,
// the prey taken, a target through its finish line), alerts a wild animal with a shot into the
// ground beside it and waits for it (player killed), or on an organ level shoots the body with the
// X-ray view on (body shot on an organ level).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace app {

enum class Expect { Win, Time, Prey, Player, Line, Organ };

struct HuntResult {
  int mode = 0;
  int level = 0;
  std::string result;  // "won", "lost", "skipped" or "stalled"
  std::string reason;
  double gameSeconds = 0;  // from the hunt scene's start to the end screen
  int shots = 0;
  int kills = 0;
  std::uint64_t hash = 0;  // of the hunt's event log (see HuntPilot)
  bool expected = false;   // ended as the script expected
};

class HuntPilot {
 public:
  // A hunt that has not reached its end screen after this many game seconds is "stalled".
  static constexpr double kMaxGameSeconds = 900;
  // Outside the hunt proper (the level list, the cutscene and briefing, the way out) a step that
  // has not moved on after this many frames is "stalled" too, even with game time stopped.
  static constexpr long long kMaxStepFrames = 60 * 120;

  // `skipCutscene`: press the opening cutscene's SKIP once it shows, else wait for its hand-over.
  HuntPilot(engine::Engine& engine, int mode, int level, Expect expect, bool skipCutscene = true);
  // Called after every frame; true once the hunt has ended and its screen's "Home" was pressed
  // (or the level was skipped). The result is final then.
  bool afterFrame();
  const HuntResult& result() const { return result_; }

 private:
  enum class Phase { Menu, Briefing, Hunting, Leaving, Done };

  static const char* phaseName(Phase p);
  void menu();
  void briefing();
  void hunt();
  void leave();
  bool ended();
  void finish(std::string result, std::string reason);
  void click(engine::SceneObject& target);
  engine::SceneObject* target() const;
  void aimAndFire(engine::SceneObject& animal, bool nearMiss);
  bool tutorialFire();
  bool scopeUp(engine::SceneObject* zoomCopy);
  engine::SceneObject* organOf(engine::SceneObject& animal, const engine::Vec3& eye) const;
  void record(std::uint64_t value);
  void logAnimals();
  void noteKills();

  engine::Engine& engine_;
  Expect expect_;
  bool skipCutscene_;
  Phase phase_ = Phase::Menu;
  HuntResult result_;
  long long frame_ = 0;       // frames since this pilot started
  long long huntFrame_ = -1;  // frames since the hunt scene started
  long long waitUntil_ = 0;   // no new input before this frame
  long long stepFrames_ = 0;  // frames in the current phase
  // What the level's row holds: the protected prey, a wild animal a shot alerts, a finish line.
  struct {
    bool prey = false, wild = false, line = false;
  } row_;
  Phase lastPhase_ = Phase::Menu;
  double startTime_ = 0;
  int zoomWanted_ = 0;
  bool alerted_ = false;                             // the near miss of the player road was fired
  const engine::SceneObject* lastTarget_ = nullptr;  // compared only, never followed
  engine::Vec2 lastWant_{0};                         // its direction last frame (yaw, pitch degrees)
  std::vector<std::string> killed_;
};

// The event log's hash as text: 16 hexadecimal digits.
std::string hashText(std::uint64_t hash);

}  // namespace app
