#pragma once
// A circular dial over a 245-degree arc: a handle the player turns, and a label showing the value
// from 0 to 1 with one decimal. onHandleDrag is bound to the handle's drag event (an EventTrigger on
// the handle, when there is one, at creation). With `health` set the dial shows the player's health
// instead: every frame the handle turns to it and the label shows it.
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace actors {
class SelfDamage;
}

namespace rifle {

class CircleHealthBar : public engine::Component {
 public:
  // The handle's angle (degrees about forward) that shows `value` (clamped to 0..1).
  static float handleForValue(float value);

  void onHandleDrag();
  float value() const { return value_; }

  void onCreate() override;
  void onFrame() override;
  void fields(engine::Fields& f) override;

  // --- designer set ---
  engine::Ref<engine::SceneObject> handle;  // the rotating handle (pivot at the dial's centre)
  engine::Ref<engine::Image> fill;          // not driven
  engine::Ref<engine::Label> valTxt;        // shows the value ("f1")
  engine::Ref<actors::SelfDamage> health;   // the player's health receiver; none: the dial is dragged

 private:
  void show(float value);

  engine::Vec2 mousePos{0};
  float value_ = 1;
};

}  // namespace rifle
