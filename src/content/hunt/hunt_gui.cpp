/*
 * Builds the hunt's screens and wires them to the level table (LevelManager) and the hunt
 * controller (GameManagerScript). buildHuntControllers makes the display and the fade first,
 * because both are then handed on as pointers, and adds the menus and the briefing after. Wiring
 * runs both ways: the controllers receive the labels, images and panels, while buttons and the
 * zoom slider call back through an engine::Ref, so a press after the target has gone does nothing.
 * The canvas numbers set the layering: display 10, dimming 11, objective 12, fade 15, menus 20.
 */
#include <memory>
#include <string>

#include "content/hunt/hunt_hud.h"
#include "content/hunt/hunt_levels.h"
#include "content/hunt/hunt_parts.h"
#include "content/hunt/hunt_ui.h"
#include "content/toolkit/art_library.h"
#include "data/SO_Weapons.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "level/GameManagerScript.h"
#include "level/LevelManager.h"
#include "level/SceneFadeInOut.h"
#include "level/TextTyper.h"
#include "level/Timer.h"
#include "rifle/Gun.h"

namespace content::hunt {
namespace {

using engine::SceneObject;
using engine::TextAlign;
using level::GameManagerScript;
using level::LevelManager;

// The alpha of 0.82 lets a little of the hunt show through behind a panel.
constexpr Vec4 kShade(0.05f, 0.07f, 0.06f, 0.82f);

// The objective canvas, the briefing panel with its continue button, and the dimming canvas.
void briefing(engine::Engine& engine, LevelManager& table, TextTyper& typer) {
  SceneObject& c = canvas(engine, "Objective Canvas", 12);
  table.canvas = c.getComponent<engine::Canvas>();
  // Switches off the canvas component and not its object, so the objective text and the
  // instructions keep their own active state.
  table.canvas->setEnabled(false);
  SceneObject& objective = rect(c, "ObjectiveText", Vec2(0.3f, 0.82f), Vec2(0.7f, 0.88f));
  label(objective, "Text", Vec2(0), Vec2(1), 24, TextAlign::MiddleCenter);
  table.ObjectiveText = &objective;
  SceneObject& instructions = panel(c, "Instructions", kShade);
  typer.Instructions = &instructions;
  typer.textComp =
      &label(instructions, "Briefing", Vec2(0.2f, 0.4f), Vec2(0.8f, 0.7f), 30, TextAlign::MiddleCenter);
  engine::Ref<TextTyper> ref(&typer);
  engine::Button& go = button(instructions, "Continue", "Continue", Vec2(0, -160), Vec2(260, 70), [ref] {
    if (TextTyper* t = ref.get()) t->DeActive();
  });
  // Starts hidden; the typer gets the object so that it can be switched on through typer.button.
  // Until then a player cannot reach DeActive by this button.
  go.object().setActive(false);
  typer.button = &go.object();
  SceneObject& dim = canvas(engine, "Dim Canvas", 11);
  typer.Dimg = &rect(dim, "Dimg", Vec2(0), Vec2(1));
}

using Action = void (GameManagerScript::*)();

// Makes a menu button that calls one controller method. The method is passed as a member pointer,
// so one helper serves all the screens, and the callback copies the reference and the pointer
// because it outlives this call.
engine::Button& action(SceneObject& parent, GameManagerScript& gm, const char* name, const char* caption,
                       Vec2 at, Action act) {
  engine::Ref<GameManagerScript> ref(&gm);
  return button(parent, name, caption, at, Vec2(240, 64), [ref, act] {
    if (GameManagerScript* g = ref.get()) (g->*act)();
  });
}

// A line of a screen: its caption right-aligned left of the centre and the value the controller
// writes left-aligned right of it; without a caption the value stands alone in the middle.
engine::Ref<engine::Label> stat(SceneObject& panel, const char* name, float y, const char* caption = "") {
  // With "PauseTxt" and "Coins" this makes a label "PauseTxtCaption" ending at 0.49 and the value
  // label "PauseTxt" starting at 0.51, a narrow gap around the centre. The value label alone is
  // returned, since the caption never changes.
  if (!*caption)
    return &label(panel, name, Vec2(0.3f, y), Vec2(0.7f, y + 0.07f), 26, TextAlign::MiddleCenter);
  label(panel, std::string(name) + "Caption", Vec2(0.2f, y), Vec2(0.49f, y + 0.07f), 26,
        TextAlign::MiddleRight, caption)
      .setColor(Vec4(0.85f, 0.82f, 0.74f, 1));
  return &label(panel, name, Vec2(0.51f, y), Vec2(0.8f, y + 0.07f), 26, TextAlign::MiddleLeft);
}

// Pause, game over, level complete and rate us, over the display and under the fade.
void screens(engine::Engine& engine, GameManagerScript& gm) {
  SceneObject& c = canvas(engine, "Menus Canvas", 20);
  // Must stay a reference: the labels assigned through it have to land in the controller's own
  // record, not in a copy.
  auto& db = gm.databaseObj;
  SceneObject& pause = panel(c, "PausePanel", kShade);
  label(pause, "Title", Vec2(0.3f, 0.75f), Vec2(0.7f, 0.85f), 40, TextAlign::MiddleCenter, "Paused");
  db.PauseTxt = stat(pause, "PauseTxt", 0.62f, "Coins");
  // Buttons are 64 high and 80 apart here, which leaves 16 between them. In the rows of three
  // below they are 240 wide and 260 apart, leaving 20.
  action(pause, gm, "Resume", "Resume", Vec2(0, 20), &GameManagerScript::Resume);
  action(pause, gm, "Replay", "Replay", Vec2(0, -60), &GameManagerScript::Replay);
  action(pause, gm, "Home", "Home", Vec2(0, -140), &GameManagerScript::Home);
  gm.PauseMenuPanel = &pause;
  SceneObject& over = panel(c, "GameOverPanel", kShade);
  label(over, "Title", Vec2(0.3f, 0.75f), Vec2(0.7f, 0.85f), 40, TextAlign::MiddleCenter, "Hunt failed");
  db.GameOverTxt = stat(over, "GameOverTxt", 0.62f, "Coins");
  // The failure screen's statistics stay empty (the controller never fills them): no captions.
  db.O_Time = stat(over, "O_Time", 0.55f), db.O_BodyShoots = stat(over, "O_BodyShoots", 0.48f);
  db.O_SloomoShoots = stat(over, "O_SloomoShoots", 0.41f),
  db.O_TotalKills = stat(over, "O_TotalKills", 0.34f);
  db.O_CoinsTxt = stat(over, "O_CoinsTxt", 0.27f);
  action(over, gm, "Replay", "Replay", Vec2(-140, -200), &GameManagerScript::Replay);
  action(over, gm, "Home", "Home", Vec2(140, -200), &GameManagerScript::Home);
  gm.gameOverPanel = &over;
  SceneObject& done = panel(c, "LevelCompletePanel", kShade);
  label(done, "Title", Vec2(0.3f, 0.75f), Vec2(0.7f, 0.85f), 40, TextAlign::MiddleCenter, "Level complete");
  // Lines are 0.07 high and 0.07 apart, from 0.62 down to 0.27, so they touch without overlapping;
  // a new line needs a free step of the same size.
  db.CompleteTxt = stat(done, "CompleteTxt", 0.62f, "Coins");
  // The time line holds the game second the hunt scene started at (nothing counts a hunt's length).
  db.C_Time = stat(done, "C_Time", 0.55f, "Hunt began at (s)");
  db.C_BodyShoots = stat(done, "C_BodyShoots", 0.48f, "Body shots");
  db.C_SloomoShoots = stat(done, "C_SloomoShoots", 0.41f, "Slow-motion shots");
  db.C_TotalKills = stat(done, "C_TotalKills", 0.34f, "Total kills");
  db.C_CoinsTxt = stat(done, "C_CoinsTxt", 0.27f, "In the bank");
  action(done, gm, "NextLevel", "Next level", Vec2(-260, -200), &GameManagerScript::NextLevel);
  action(done, gm, "Replay", "Replay", Vec2(0, -200), &GameManagerScript::Replay);
  action(done, gm, "Home", "Home", Vec2(260, -200), &GameManagerScript::Home);
  gm.levelCompletePanel = &done;
  SceneObject& rate = panel(c, "RateusPanel", kShade);
  label(rate, "Title", Vec2(0.2f, 0.6f), Vec2(0.8f, 0.7f), 32, TextAlign::MiddleCenter, "Enjoying the hunt?");
  action(rate, gm, "RateUs", "Rate us", Vec2(-140, -40), &GameManagerScript::RateUs);
  action(rate, gm, "NoRateus", "Not now", Vec2(140, -40), &GameManagerScript::NoRateus);
  gm.RateusPanel = &rate;
  // Fully opaque, unlike the shaded panels, so nothing behind it shows.
  gm.BlackScreenObj = &panel(c, "BlackScreen", Vec4(0, 0, 0, 1));
}

// The full-screen fade between the display and the menus; it never takes a click.
level::SceneFadeInOut& fade(engine::Engine& engine) {
  SceneObject& c = canvas(engine, "Fade Canvas", 15);
  // The overlay covers the whole screen above the display, so without this it would take the
  // presses meant for the display's buttons, even while faded out.
  c.addComponent<engine::UIGroup>().setBlocksRaycasts(false);
  SceneObject& overlay = rect(c, "Fade", Vec2(0), Vec2(1));
  overlay.addComponent<engine::Image>().setColor(Vec4(0, 0, 0, 1));
  return overlay.addComponent<level::SceneFadeInOut>();
}

// Fills the level table from the world's objects and the display's parts. The lists keep the
// world's order, so an index means the same entry in both. A family sprite the art library lacks
// comes back from huntSprite as a named sprite without a texture, so the four scope entries are
// there either way, family 1 at index 0.
void levelTable(engine::Engine& engine, const HuntWorld& world, LevelManager& m, const Hud& h) {
  m.ForestEnv = world.forest;
  m.SnowEnv = world.snow;
  for (SceneObject* g : world.herbi) m.HerbiLevel.emplace_back(g);
  for (SceneObject* g : world.carni) m.CarniLevel.emplace_back(g);
  for (SceneObject* p : world.spawnPoints) m.spawnPoint.emplace_back(p);
  m.timers.assign(kHuntTimers.begin(), kHuntTimers.end());
  // Pointers to the nine separate fields let one loop fill them: Sniper1 gets snipers[0], Sniper9
  // gets snipers[8]. The world must therefore supply at least nine rifles.
  std::array<engine::Ref<SceneObject>*, 9> slots{&m.Sniper1, &m.Sniper2, &m.Sniper3, &m.Sniper4, &m.Sniper5,
                                                 &m.Sniper6, &m.Sniper7, &m.Sniper8, &m.Sniper9};
  for (std::size_t i = 0; i < slots.size(); ++i) *slots[i] = world.snipers[i];
  m.finalSniper = world.snipers[0];
  // Each rifle family's scope button and zoom track, as its reticle is (rifles.h).
  for (int f = 1; f <= 4; ++f)
    m.SniperScopeObjs.push_back({huntSprite(engine, "Button/Scope" + std::to_string(f)),
                                 huntSprite(engine, "Hud/ZoomTrack" + std::to_string(f))});
  // This is the same object as the display's fire2, which the hunt controller also holds, so
  // hiding it there hides the scope picture set here.
  m.ScopeObjs = &h.scope->object();
  m.SliderObjs = &h.slider->object();
  m.remainingDeers = h.remaining;
  m.deerIcon = h.deerIcon;
  m.lionIcon = h.lionIcon;
  m.IndicatorObj = h.indicator;
  // When the catalogue does not load, So_weapons keeps the value it had.
  if (auto catalogue = engine.assets().load<VelmorScripts::SO_Weapons>("SO_Weapons"))
    m.So_weapons = catalogue;
}

void huntController(const HuntWorld& world, GameManagerScript& gm, const Hud& h, level::SceneFadeInOut& f) {
  gm.txtTimer = h.timerText;
  gm.zoomSlider = h.zoom;
  engine::Ref<GameManagerScript> ref(&gm);
  // Runs when the player moves the slider. The display's ZoomKnob moves the knob with
  // setValueWithoutNotify, so following the rifle's zoom does not come back here as a new zoom
  // request.
  h.zoom->onValueChanged.add([ref](float v) {
    if (GameManagerScript* g = ref.get()) g->ChangeZoom(v);
  });
  gm.deerImg = h.deerImg;
  gm.timer = h.timer;
  gm.fire1 = h.fire1;
  gm.fire2 = h.fire2;
  // The first list holds the display's root and so takes everything under it; the second names
  // just the fire and scope buttons, which are children of that root.
  gm.ObjectsWhichYouWantTo_Disable = {h.root};
  gm.DisableObjectsAtTheEnd = {h.fire1, h.fire2};
  gm.fade = &f;
  // The X-ray view's organ camera rides the view camera of whichever rifle the level uses.
  gm.InfraredCamera = world.organCamera;
  // A rifle without a "MainCamera" still adds an empty entry, so entry i goes on belonging to
  // rifle i.
  for (SceneObject* rig : world.snipers) {
    engine::Transform* eye = rig->transform().find("MainCamera");
    gm.GunInfraredCameraPos.emplace_back(eye ? &eye->object() : nullptr);
  }
  // The guns share the one UIGroup on the display's root, so a change a gun makes to it affects
  // the whole display.
  for (SceneObject* rig : world.snipers)
    if (auto* gun = rig->getComponentInChildren<Footsteps::Gun>(true))
      gun->gameplayGUI = h.root->getComponent<engine::UIGroup>();
}

}  // namespace

// Builds the display, the fade, the controller with its menus, and the level table with its
// briefing, then returns the objects the scene has to switch. The display and fade must come
// first, as the later steps store pointers to their parts.
HuntControllers buildHuntControllers(engine::Engine& engine, const HuntWorld& world) {
  const Hud h = buildHud(engine);
  level::SceneFadeInOut& f = fade(engine);
  SceneObject& gui = engine.createObject("GUI_Manager");
  // Switched off before its components are added, so the controller is fully wired by the time it
  // is switched on.
  gui.setActive(false);
  auto& gm = gui.addComponent<GameManagerScript>();
  gui.addComponent<Timer>();
  huntController(world, gm, h, f);
  screens(engine, gm);
  // Both stay off until the opening cutscene hands the scene over to them.
  SceneObject& table = engine.createObject("GUI_Level");
  table.setActive(false);
  auto& m = table.addComponent<LevelManager>();
  auto& typer = table.addComponent<TextTyper>();
  levelTable(engine, world, m, h);
  briefing(engine, m, typer);
  // The values are matched by position and are all object pointers, so their order must follow the
  // struct's. The third is the display's canvas, the parent of h.root: switching it hides the
  // display without touching the root's own active state, which the controller's disable list
  // refers to.
  return {&table, &gui, &h.root->transform().parent()->object()};
}

}  // namespace content::hunt
