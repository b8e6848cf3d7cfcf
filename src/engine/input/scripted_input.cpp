/*
 * Plays back scripted input by queueing closures and running them when their frame is sampled. The
 * chained calls only queue work through at(); nothing in held_, delta_ or scroll_ changes until
 * sample() takes the actions now due, runs them and merges the result into the caller's state.
 * held_ lasts from frame to frame, while motion, wheel steps and canceled fingers are dropped
 * after one sample. The queued closures capture this, so the object has to stay at its address
 * while actions are pending.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>

namespace engine {

ScriptedInput& ScriptedInput::at(long long frame, std::function<void()> apply) {
  // The order number settles actions that share a frame: after tapKey(k, 2).wait(2).pressKey(k),
  // the release and the second press both fall on frame 2, the release runs first, and the key
  // stays held.
  actions_.push_back({frame, order_++, std::move(apply)});
  return *this;
}

ScriptedInput& ScriptedInput::wait(int frames) {
  // Counting starts from cursor(), so a script that has fallen behind catches up first: with
  // cursor_ 4 and 10 frames sampled, wait(3) gives 13. Negative waits count as 0.
  cursor_ = cursor() + std::max(frames, 0);
  return *this;
}

ScriptedInput& ScriptedInput::pressKey(Key key) {
  return at(cursor(), [this, key] { held_.setKey(key, true); });
}
ScriptedInput& ScriptedInput::releaseKey(Key key) {
  return at(cursor(), [this, key] { held_.setKey(key, false); });
}
ScriptedInput& ScriptedInput::tapKey(Key key, int frames) {
  pressKey(key);
  // With the cursor at 5 and frames 3, the press runs in frame 5 and the release in frame 8, so
  // samples 5, 6 and 7 see the key. The minimum of 1 keeps both from landing in one frame, where
  // the key would never show.
  return at(cursor() + std::max(frames, 1), [this, key] { held_.setKey(key, false); });
}

ScriptedInput& ScriptedInput::pressButton(std::string name) {
  return at(cursor(), [this, name = std::move(name)] { held_.buttons.insert(name); });
}
ScriptedInput& ScriptedInput::releaseButton(std::string name) {
  return at(cursor(), [this, name = std::move(name)] { held_.buttons.erase(name); });
}
ScriptedInput& ScriptedInput::tapButton(std::string name, int frames) {
  pressButton(name);
  return at(cursor() + std::max(frames, 1), [this, name = std::move(name)] { held_.buttons.erase(name); });
}

ScriptedInput& ScriptedInput::pressMouse(int button) {
  if (button < 0 || button >= kMouseButtonCount) return *this;
  return at(cursor(), [this, button] { held_.mouse[button] = true; });
}
ScriptedInput& ScriptedInput::releaseMouse(int button) {
  if (button < 0 || button >= kMouseButtonCount) return *this;
  return at(cursor(), [this, button] { held_.mouse[button] = false; });
}
ScriptedInput& ScriptedInput::tapMouse(int button, int frames) {
  // pressMouse checks the range for itself, but the release queued below indexes held_.mouse too.
  if (button < 0 || button >= kMouseButtonCount) return *this;
  pressMouse(button);
  return at(cursor() + std::max(frames, 1), [this, button] { held_.mouse[button] = false; });
}

ScriptedInput& ScriptedInput::setAxis(std::string name, float value, int frames) {
  // Read before at() advances order_, so this is the number the write below receives, and it
  // identifies that write later.
  long long order = order_;
  at(cursor(), [this, name, value, order] {
    held_.axes[name] = value;
    lastAxisWrite_[name] = order;
  });
  if (frames < 0) return *this;
  // A later setAxis on the same name is not undone by this one's end.
  return at(cursor() + frames, [this, name = std::move(name), order] {
    // If setAxis("x", 1, 5) is order 0 and a later setAxis("x", -1) is order 2, the end of the
    // first finds 2 instead of 0 and leaves -1 in place.
    if (lastAxisWrite_[name] == order) held_.axes.erase(name);
  });
}

ScriptedInput& ScriptedInput::movePointer(Vec2 position) {
  return at(cursor(), [this, position] {
    // The first known position has nothing to be measured from and adds no motion; going from
    // (100, 100) to (130, 90) then adds (30, -10).
    if (held_.hasPointer) delta_ += position - held_.pointer;
    held_.hasPointer = true;
    held_.pointer = position;
  });
}
ScriptedInput& ScriptedInput::movePointerBy(Vec2 delta) {
  return at(cursor(), [this, delta] { delta_ += delta; });
}
ScriptedInput& ScriptedInput::scroll(float steps) {
  return at(cursor(), [this, steps] { scroll_ += steps; });
}

ScriptedInput& ScriptedInput::touchBegin(int fingerId, Vec2 position) {
  return at(cursor(), [this, fingerId, position] {
    auto& f = held_.fingers;
    // Dropping an earlier contact with this id keeps at most one entry per finger.
    f.erase(
        std::remove_if(f.begin(), f.end(), [&](const FingerContact& c) { return c.fingerId == fingerId; }),
        f.end());
    f.push_back({fingerId, position, false});
  });
}
ScriptedInput& ScriptedInput::touchMove(int fingerId, Vec2 position) {
  return at(cursor(), [this, fingerId, position] {
    for (FingerContact& c : held_.fingers)
      if (c.fingerId == fingerId) c.position = position;
  });
}
ScriptedInput& ScriptedInput::touchEnd(int fingerId) {
  return at(cursor(), [this, fingerId] {
    auto& f = held_.fingers;
    f.erase(
        std::remove_if(f.begin(), f.end(), [&](const FingerContact& c) { return c.fingerId == fingerId; }),
        f.end());
  });
}
ScriptedInput& ScriptedInput::touchCancel(int fingerId) {
  return at(cursor(), [this, fingerId] {
    for (FingerContact& c : held_.fingers)
      if (c.fingerId == fingerId) {
        c.canceled = true;
        // The contact stays in held_ so that this frame's sample reports it as canceled; sample()
        // removes it afterwards.
        canceled_.push_back(fingerId);
      }
  });
}

void ScriptedInput::clear() {
  actions_.clear();
  held_ = InputState{};
  delta_ = Vec2(0);
  scroll_ = 0;
  canceled_.clear();
  // Pending waits are forgotten too, so the next action lands in the next sample. order_ keeps
  // counting, so numbers left in lastAxisWrite_ cannot match a later write.
  cursor_ = sampled_;
}

void ScriptedInput::sample(InputState& state) {
  // Due actions in the order they were placed; an action may not add actions for this frame.
  std::vector<Action> due;
  auto split = std::stable_partition(actions_.begin(), actions_.end(),
                                     [&](const Action& a) { return a.frame > sampled_; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(actions_.end()));
  // The due actions leave the queue before they run, so an action that queues another cannot
  // disturb the loop over due.
  actions_.erase(split, actions_.end());
  std::sort(due.begin(), due.end(), [](const Action& a, const Action& b) { return a.order < b.order; });
  for (Action& a : due) a.apply();

  InputState frame = held_;
  frame.pointerDelta = delta_;
  frame.scroll = scroll_;
  state.merge(frame);

  delta_ = Vec2(0);
  scroll_ = 0;
  auto& f = held_.fingers;
  for (int id : canceled_)
    f.erase(std::remove_if(f.begin(), f.end(), [&](const FingerContact& c) { return c.fingerId == id; }),
            f.end());
  canceled_.clear();
  ++sampled_;
}

}  // namespace engine
