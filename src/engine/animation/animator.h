#pragma once
// The state animator: a component that plays named states (each a clip with a speed and a loop
// flag), follows transitions on boolean parameters, and runs a hand-placement pass each frame in
// which the components of its object set hand goals (onHandPlacement).
//
// While disabled it neither advances nor poses; enabling it enters the default state from its
// start. Unknown state or parameter names change nothing and log at most one warning per name.
// Hand goals are world-space positions and rotations with weights 0..1; they are cleared before
// every pass and kept afterwards for the renderer and debug views.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_mixer.h"
#include "engine/core/object.h"

namespace engine {

enum class Hand { Left = 0, Right = 1 };

struct HandGoal {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  float positionWeight = 0;
  float rotationWeight = 0;
};

class Animator : public Component {
 public:
  std::string typeName() const override { return "Animator"; }

  // Registers a state (replacing one of the same name). A looping state wraps; one that does not
  // holds its last pose. The first state added is the default state.
  void addState(std::string name, std::shared_ptr<AnimationClip> clip, float speed = 1, bool loop = true);
  bool hasState(std::string_view name) const;
  void setDefaultState(std::string_view name);
  const std::string& defaultState() const { return defaultState_; }

  // Switches to the state at once; a state already current keeps its time. False for an unknown name.
  bool play(std::string_view state);
  bool crossFade(std::string_view state, float seconds);
  // The state last entered (empty before any).
  const std::string& currentState() const { return current_; }
  // Time in clip lengths since the current state was entered (0 with none).
  float normalizedTime() const;

  // Boolean parameters are declared first; setting or reading an undeclared one is ignored
  // (getBool gives false).
  void addBool(std::string name, bool value = false);
  bool setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;

  // When the parameter equals `value` and the current state is `from` (empty: any state), fade to
  // `to` over `seconds`. Transitions are tried in the order added, once per frame.
  void addTransition(std::string from, std::string to, std::string parameter, bool value,
                     float seconds = 0.25f);

  // The hand-placement pass: on by default.
  bool handPlacement() const { return handPlacement_; }
  void setHandPlacement(bool on) { handPlacement_ = on; }
  // Only meaningful inside onHandPlacement. Weights are clamped to 0..1 (NaN counts as 0).
  void setHandPosition(Hand hand, const Vec3& position, float weight = 1);
  void setHandRotation(Hand hand, const Quat& rotation, float weight = 1);
  void setHandPositionWeight(Hand hand, float weight);
  void setHandRotationWeight(Hand hand, float weight);
  // A hand other than Left or Right is a content error.
  const HandGoal& handGoal(Hand hand) const;

  // One frame of `dt` game seconds: transitions, advance, pose, hand placement.
  void sample(float dt);

  void onEnable() override;
  void onLateFrame() override;

 private:
  struct Param {
    std::string name;
    bool value = false;
  };
  struct Transition {
    std::string from, to, parameter;
    bool value = true;
    float seconds = 0;
  };
  int lookupState(std::string_view name) const;
  const Param* param(std::string_view name) const;
  void runTransitions();
  void runHandPlacement();

  ClipMixer mixer_;
  std::string defaultState_;
  std::string current_;
  std::vector<Param> params_;
  std::vector<Transition> transitions_;
  HandGoal hands_[2];
  bool handPlacement_ = true;
};

}  // namespace engine
