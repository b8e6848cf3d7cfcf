/*
 * Drives a clip mixer by state name. Each late frame picks at most one transition, advances the
 * mixer, writes the blended pose and then lets the object's other components set hand goals. The
 * mixer owns times and weights, while current_ holds only the name of the state last entered, so
 * both must change together. An outgoing state can still be fading in the mixer after current_ has
 * moved on.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

void Animator::addState(std::string name, std::shared_ptr<AnimationClip> clip, float speed, bool loop) {
  // Returning first keeps a state without a clip from becoming the default.
  if (!clip) return;
  if (defaultState_.empty()) defaultState_ = name;
  const int i = mixer_.add(std::move(name), std::move(clip));
  // Adding resets the mixer's state, so speed and wrap are set afterwards. The loop flag overrides
  // the clip's own wrap mode; ClampForever keeps the state playing, and so posing, after its end,
  // where Once would stop it.
  mixer_.state(i).speed = speed;
  mixer_.state(i).wrap = loop ? WrapMode::Loop : WrapMode::ClampForever;
}

bool Animator::hasState(std::string_view name) const { return mixer_.find(name) >= 0; }

// The name is not checked here and the playing state does not change; onEnable looks it up.
void Animator::setDefaultState(std::string_view name) { defaultState_ = std::string(name); }

int Animator::lookupState(std::string_view name) const {
  const int i = mixer_.find(name);
  // The warning key holds only the state name, so a second animator lacking the same state logs
  // nothing.
  if (i < 0)
    log::warningOnce(fmt::format("animator-state:{}", name),
                     fmt::format("animator on '{}' has no state '{}'", object().name(), name));
  return i;
}

bool Animator::play(std::string_view state) {
  const int i = lookupState(state);
  if (i < 0) return false;
  mixer_.play(i);
  current_ = std::string(state);
  return true;
}

bool Animator::crossFade(std::string_view state, float seconds) {
  const int i = lookupState(state);
  if (i < 0) return false;
  mixer_.crossFade(i, seconds);
  current_ = std::string(state);
  return true;
}

float Animator::normalizedTime() const {
  const int i = mixer_.find(current_);
  return i < 0 ? 0 : mixer_.normalizedTime(i);
}

void Animator::addBool(std::string name, bool value) {
  for (auto& p : params_)
    if (p.name == name) {
      // Declaring a name again overwrites its value, so each name has one entry.
      p.value = value;
      return;
    }
  params_.push_back(Param{std::move(name), value});
}

const Animator::Param* Animator::param(std::string_view name) const {
  for (auto& p : params_)
    if (p.name == name) return &p;
  log::warningOnce(fmt::format("animator-param:{}", name),
                   fmt::format("animator on '{}' has no parameter '{}'", object().name(), name));
  return nullptr;
}

bool Animator::setBool(std::string_view name, bool value) {
  // The cast is valid because params_ belongs to this non-const object; it lets both accessors
  // share one lookup and its warning.
  auto* p = const_cast<Param*>(param(name));
  if (!p) return false;
  p->value = value;
  return true;
}

bool Animator::getBool(std::string_view name) const {
  const Param* p = param(name);
  return p && p->value;
}

void Animator::addTransition(std::string from, std::string to, std::string parameter, bool value,
                             float seconds) {
  transitions_.push_back(Transition{std::move(from), std::move(to), std::move(parameter), value, seconds});
}

void Animator::runTransitions() {
  // One transition per frame: with Idle to Run and Run to Jump both satisfied, Idle enters Run now
  // and Jump on the next frame.
  for (const auto& t : transitions_) {
    if (!t.from.empty() && t.from != current_) continue;
    // An any-state transition whose condition stays true is passed over once its target is
    // current, which gives later ones a turn.
    if (t.to == current_) continue;
    if (getBool(t.parameter) != t.value) continue;
    crossFade(t.to, t.seconds);
    return;
  }
}

namespace {
// Hands come from game code that may cast numbers from content: anything else is a content error.
int handIndex(Hand h) {
  const int i = static_cast<int>(h);
  if (i != 0 && i != 1) contentFail(fmt::format("hand {} is neither left (0) nor right (1)", i));
  return i;
}
HandGoal& goal(HandGoal* hands, Hand h) { return hands[handIndex(h)]; }
}  // namespace

const HandGoal& Animator::handGoal(Hand hand) const { return hands_[handIndex(hand)]; }

void Animator::setHandPosition(Hand hand, const Vec3& position, float weight) {
  goal(hands_, hand).position = position;
  // The goal is stored even at weight 0, and the weight takes the same clamping path as a direct
  // call.
  setHandPositionWeight(hand, weight);
}

void Animator::setHandRotation(Hand hand, const Quat& rotation, float weight) {
  goal(hands_, hand).rotation = rotation;
  setHandRotationWeight(hand, weight);
}

void Animator::setHandPositionWeight(Hand hand, float weight) {
  // NaN is tested first because clamp's comparisons are all false for it and would let it through.
  goal(hands_, hand).positionWeight = std::isnan(weight) ? 0 : std::clamp(weight, 0.0f, 1.0f);
}

void Animator::setHandRotationWeight(Hand hand, float weight) {
  goal(hands_, hand).rotationWeight = std::isnan(weight) ? 0 : std::clamp(weight, 0.0f, 1.0f);
}

void Animator::runHandPlacement() {
  // Clearing first means a hand that no component sets this frame ends at weight 0. All callbacks
  // write to the same two goals, so the last to set one wins.
  hands_[0] = hands_[1] = HandGoal{};
  // Copy the list: a callback may add or remove components.
  const auto components = object().components();
  for (const auto& c : components) {
    if (c.get() == this || !c->activeAndEnabled()) continue;
    engine().guard(c.get(), "onHandPlacement", [&] { c->onHandPlacement(0); });
  }
}

void Animator::sample(float dt) {
  // States added after the animator was enabled: enter the default state on the first frame.
  if (current_.empty() && !defaultState_.empty()) onEnable();
  // Transitions come first so that a new fade already moves by this dt, and the pose is written
  // before the hand callbacks so that they see this frame's transforms.
  runTransitions();
  mixer_.advance(dt);
  mixer_.apply(object());
  if (handPlacement_) runHandPlacement();
}

void Animator::onEnable() {
  if (defaultState_.empty()) return;
  // Re-entering starts the default state over.
  const int i = mixer_.find(defaultState_);
  if (i < 0) return;
  // Playing a state that is already running keeps its time; stopping everything first is what
  // makes the default state begin at 0.
  mixer_.stopAll();
  mixer_.play(i);
  current_ = defaultState_;
}

void Animator::onLateFrame() { sample(engine().time().delta()); }

}  // namespace engine
