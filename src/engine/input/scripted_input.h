#pragma once
// A scripted input source for tests, autoplay and replays: actions placed frame by frame that
// press, hold and release keys, pointer buttons and named buttons, set axes, move the pointer
// and drive fingers.
//
// Actions land on the script's cursor, which starts at the next sampled frame; wait(n) moves it
// n frames further. Holding for `frames` means held in exactly that many sampled frames. Pointer
// motion and wheel steps last one frame.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace engine {

class ScriptedInput : public InputSource {
 public:
  // Moves the cursor `frames` frames later (from the next frame to sample, at the earliest).
  ScriptedInput& wait(int frames);

  ScriptedInput& pressKey(Key key);
  ScriptedInput& releaseKey(Key key);
  // Held for `frames` frames, then released.
  ScriptedInput& tapKey(Key key, int frames = 1);

  // Named buttons held directly (as an on-screen button does), not through the bindings.
  ScriptedInput& pressButton(std::string name);
  ScriptedInput& releaseButton(std::string name);
  ScriptedInput& tapButton(std::string name, int frames = 1);

  ScriptedInput& pressMouse(int button = 0);
  ScriptedInput& releaseMouse(int button = 0);
  ScriptedInput& tapMouse(int button = 0, int frames = 1);

  // The axis keeps `value` for `frames` frames (forever when frames < 0), then reads 0.
  ScriptedInput& setAxis(std::string name, float value, int frames = -1);

  // The pointer jumps to `position` (pixels); the motion counts as this frame's pointer delta.
  ScriptedInput& movePointer(Vec2 position);
  // Motion without a position (as a locked cursor reports it).
  ScriptedInput& movePointerBy(Vec2 delta);
  ScriptedInput& scroll(float steps);

  ScriptedInput& touchBegin(int fingerId, Vec2 position);
  ScriptedInput& touchMove(int fingerId, Vec2 position);
  ScriptedInput& touchEnd(int fingerId);
  ScriptedInput& touchCancel(int fingerId);

  // Frames sampled so far, and whether actions are still waiting.
  long long framesSampled() const { return sampled_; }
  bool idle() const { return actions_.empty(); }
  // Drops every pending action and releases everything held.
  void clear();

  void sample(InputState& state) override;

 private:
  struct Action {
    long long frame;
    long long order;
    std::function<void()> apply;
  };
  ScriptedInput& at(long long frame, std::function<void()> apply);
  long long cursor() const { return cursor_ > sampled_ ? cursor_ : sampled_; }

  std::vector<Action> actions_;
  InputState held_;  // persistent part
  Vec2 delta_{0};    // one-frame parts
  float scroll_ = 0;
  std::vector<int> canceled_;  // fingers to report canceled once, then drop
  std::map<std::string, long long> lastAxisWrite_;
  long long sampled_ = 0;
  long long cursor_ = 0;
  long long order_ = 0;
};

}  // namespace engine
