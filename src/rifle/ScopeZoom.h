#pragma once
// The scope dial: a handle the player turns around the dial's centre over a 90-degree arc; the
// label shows the dial's value from 0 to 1 with one decimal. onHandleDrag is bound to the
// handle's drag event (an EventTrigger on the handle, when there is one, at creation).
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace rifle {

class ScopeZoom : public engine::Component {
 public:
  // The dial's value shown for a handle turned `z` degrees about its forward axis.
  static float valueForHandle(float z);

  void onHandleDrag();
  // The last value shown.
  float value() const { return value_; }

  void onCreate() override;
  void fields(engine::Fields& f) override;

  // --- designer set (private in the game's design; open here for content builders) ---
  engine::Ref<engine::SceneObject> handle;  // the rotating handle (pivot at the dial's centre)
  engine::Ref<engine::Image> fill;          // not driven
  engine::Ref<engine::Label> valTxt;        // shows the value ("f1")

 private:
  engine::Vec2 mousePos{0};  // last pointer position (pixels)
  float value_ = 0;
};

}  // namespace rifle
