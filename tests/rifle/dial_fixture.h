#pragma once
// A dial on a screen-wide canvas: its handle's pivot sits at the screen centre, and the pointer is
// placed at an angle around it before the drag handler runs.
#include <cmath>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "support/engine_test.h"

namespace rifletest {

class DialTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto& canvas = eng().createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    dial = &eng().createObject("Dial", &canvas.transform());
    handle = &eng().createObject("Handle", &dial->transform());
    handle->addComponent<engine::UIRect>();
    label = &eng().createObject("Value", &dial->transform()).addComponent<engine::Label>();
    label->setText("-");
  }
  engine::Vec2 centre() {
    auto& s = eng().service<engine::Screen>();
    return engine::Vec2(s.width(), s.height()) * 0.5f;
  }
  // Puts the pointer `degrees` around the handle's centre (counter-clockwise from the right).
  void pointAt(float degrees) {
    float r = degrees * 0.01745329252f;
    eng().service<engine::Input>().script().movePointer(centre() +
                                                        engine::Vec2(std::cos(r), std::sin(r)) * 120.0f);
    step();
  }
  float handleZ() const {
    float z = std::fmod(handle->transform().euler().z, 360.0f);
    return z < 0 ? z + 360 : z;
  }

  engine::SceneObject* dial = nullptr;
  engine::SceneObject* handle = nullptr;
  engine::Label* label = nullptr;
};

}  // namespace rifletest
