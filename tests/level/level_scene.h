#pragma once
// The smallest hunting scene the level table works in: a level-table object with its briefing typer,
// ten object groups per mode, 22 spawn points, 18 time limits, nine rifle objects (the first with
// its rifle component), four scope pictures and
// the labels and panels the table writes. Build it after storing the preferences the test needs.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "level/LevelManager.h"
#include "level/TextTyper.h"
#include "rifle/Gun.h"

namespace leveltest {

// Spawn point i stands at (i, 0, 2i); time limit i is 10 i + 5 seconds.
inline engine::Vec3 spawnPosition(int i) { return engine::Vec3(static_cast<float>(i), 0, 2.0f * i); }
inline float timeLimit(int i) { return 10.0f * i + 5.0f; }

struct LevelScene {
  level::LevelManager* manager = nullptr;
  TextTyper* typer = nullptr;
  engine::Label* objective = nullptr;
  engine::Label* briefing = nullptr;
  engine::Label* remaining = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::Canvas* dimCanvas = nullptr;
  engine::SceneObject* instructions = nullptr;
  engine::SceneObject* button = nullptr;
  engine::SceneObject* controlsRig = nullptr;
  engine::Image* scopeImage = nullptr;
  engine::Image* sliderImage = nullptr;
  std::vector<engine::SceneObject*> herbi, carni, snipers;
  std::vector<std::shared_ptr<engine::Sprite>> scopes, sliders;
  engine::SceneObject* defaultRifle = nullptr;

  // Designer values the test may change before build(): the flags a row may keep.
  bool hasTimer = false;
  bool showPanel = false;
  int timerCount = 18;
  int spawnCount = 22;
  bool withRifle = true;  // Sniper1 carries a rifle component
  Footsteps::Gun* gun = nullptr;

  // `before` runs on the manager after the designer fields are set, before it comes alive.
  void build(engine::Engine& e, const std::function<void(level::LevelManager&)>& before) {
    engine::SceneObject& root = e.createObject("GUI_Level");
    root.setActive(false);
    manager = &root.addComponent<level::LevelManager>();
    typer = &root.addComponent<TextTyper>();
    level::LevelManager& m = *manager;

    auto child = [&](const std::string& name, engine::SceneObject& parent) -> engine::SceneObject& {
      return e.createObject(name, &parent.transform());
    };
    for (int i = 0; i < 10; ++i) {
      auto& h = e.createObject("Herbi" + std::to_string(i + 1));
      h.setActive(false);
      herbi.push_back(&h);
      m.HerbiLevel.emplace_back(&h);
      auto& c = e.createObject("Carni" + std::to_string(i + 1));
      c.setActive(false);
      carni.push_back(&c);
      m.CarniLevel.emplace_back(&c);
    }
    for (int i = 0; i < spawnCount; ++i) {
      auto& s = e.createObject("Spawn" + std::to_string(i));
      s.transform().setPosition(spawnPosition(i));
      s.transform().setEuler(engine::Vec3(0, 5.0f * i, 0));
      m.spawnPoint.emplace_back(&s);
    }
    for (int i = 0; i < timerCount; ++i) m.timers.push_back(timeLimit(i));
    std::array<engine::Ref<engine::SceneObject>*, 9> slots{&m.Sniper1, &m.Sniper2, &m.Sniper3,
                                                           &m.Sniper4, &m.Sniper5, &m.Sniper6,
                                                           &m.Sniper7, &m.Sniper8, &m.Sniper9};
    for (int i = 0; i < 9; ++i) {
      auto& s = e.createObject("Sniper" + std::to_string(i + 1));
      s.setActive(false);
      snipers.push_back(&s);
      if (i == 0 && withRifle) gun = &s.addComponent<Footsteps::Gun>();
      *slots[static_cast<std::size_t>(i)] = &s;
    }
    defaultRifle = &e.createObject("DefaultRifle");
    m.finalSniper = defaultRifle;
    for (int i = 0; i < 4; ++i) {
      scopes.push_back(std::make_shared<engine::Sprite>("Scope" + std::to_string(i), nullptr));
      sliders.push_back(std::make_shared<engine::Sprite>("Slider" + std::to_string(i), nullptr));
      m.SniperScopeObjs.push_back({scopes.back(), sliders.back()});
    }
    auto& ui = e.createObject("Canvas");
    canvas = &ui.addComponent<engine::Canvas>();
    canvas->setEnabled(false);
    m.canvas = canvas;
    auto& scope = child("Scope", ui);
    scopeImage = &scope.addComponent<engine::Image>();
    m.ScopeObjs = &scope;
    auto& slider = child("Slider", ui);
    sliderImage = &slider.addComponent<engine::Image>();
    m.SliderObjs = &slider;
    auto& objectiveRoot = child("Objective", ui);
    objective = &child("ObjectiveLabel", objectiveRoot).addComponent<engine::Label>();
    m.ObjectiveText = &objectiveRoot;
    remaining = &child("Remaining", ui).addComponent<engine::Label>();
    m.remainingDeers = remaining;
    m.hasTimer = hasTimer;
    m.show_Health_Timer_Bar = showPanel;

    instructions = &child("Instructions", ui);
    instructions->setActive(false);
    briefing = &child("Briefing", *instructions).addComponent<engine::Label>();
    button = &child("Continue", *instructions);
    button->setActive(false);
    typer->textComp = briefing;
    typer->Instructions = instructions;
    typer->button = button;
    controlsRig = &e.createObject("ControlsRig");
    controlsRig->setActive(false);
    typer->ControlsRig = controlsRig;
    auto& dim = e.createObject("DimCanvas");
    dimCanvas = &dim.addComponent<engine::Canvas>();
    typer->Dimg = &child("Dimg", dim);

    before(m);
    root.setActive(true);
  }
  void build(engine::Engine& e) {
    build(e, [](level::LevelManager&) {});
  }
};

}  // namespace leveltest
