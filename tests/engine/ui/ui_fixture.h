#pragma once
// A small UI scene kit: canvases and pixel-placed images at 1280 x 720, and a scripted pointer.
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "support/engine_test.h"

namespace uitest {

using engine::Rect;
using engine::SceneObject;
using engine::Vec2;

class UITest : public testsupport::EngineTest {
 protected:
  engine::Input& input() { return eng().service<engine::Input>(); }
  engine::ScriptedInput& script() { return input().script(); }
  engine::EventSystem& events() { return eng().service<engine::EventSystem>(); }

  SceneObject& canvas(const std::string& name, int sortOrder = 0) {
    SceneObject& o = eng().createObject(name);
    o.addComponent<engine::Canvas>().setSortOrder(sortOrder);
    return o;
  }
  // A child whose UIRect covers `pixels` (lower-left origin) of a full-screen parent.
  SceneObject& child(SceneObject& parent, const std::string& name, Rect pixels) {
    SceneObject& o = eng().createObject(name, &parent.transform());
    o.addComponent<engine::UIRect>().set({0, 0}, {0, 0}, {0, 0}, pixels.position(), pixels.size());
    return o;
  }
  // A child that fills its parent.
  SceneObject& filling(SceneObject& parent, const std::string& name) {
    SceneObject& o = eng().createObject(name, &parent.transform());
    o.addComponent<engine::UIRect>().set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    return o;
  }
  engine::Image& image(SceneObject& parent, const std::string& name, Rect pixels) {
    return child(parent, name, pixels).addComponent<engine::Image>();
  }
  // A button with an image; its clicks are appended to `clicks` by object name.
  engine::Button& button(SceneObject& parent, const std::string& name, Rect pixels) {
    SceneObject& o = child(parent, name, pixels);
    o.addComponent<engine::Image>();
    auto& b = o.addComponent<engine::Button>();
    b.onClick.add([this, name] { clicks.push_back(name); });
    return b;
  }

  // Presses the left button at `from`, moves to `to`, releases; three frames.
  void click(Vec2 from, Vec2 to) {
    script().movePointer(from).pressMouse(0).wait(1).movePointer(to).wait(1).releaseMouse(0);
    step(3);
  }
  void click(Vec2 at) { click(at, at); }

  std::vector<std::string> clicks;
};

}  // namespace uitest
