#pragma once
// The raw input of one frame as a source reports it: keys and pointer buttons held, pointer
// position and motion, wheel steps, finger contacts, and named buttons and axes that on-screen
// controls or scripts set directly. Input turns these into edges, axes and touch phases.
#include <array>
#include <bitset>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// clang-format off
enum class Key {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Escape, Space, Return, Backspace, Tab, Delete,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};
// clang-format on
inline constexpr int kKeyCount = static_cast<int>(Key::Count);
// Pointer buttons: 0 left (primary), 1 right, 2 middle.
inline constexpr int kMouseButtonCount = 3;

// "A", "Alpha1", "LeftShift", ... ; "None" for values outside the enumeration.
const char* keyName(Key key);

// One finger as a source sees it this frame. Input derives phase and movement from consecutive
// frames: a new id begins, a missing id ends, `canceled` ends it as canceled.
struct FingerContact {
  int fingerId = 0;
  Vec2 position{0};  // pixels, origin bottom-left
  bool canceled = false;
};

struct InputState {
  std::bitset<kKeyCount> keys;                  // held
  std::array<bool, kMouseButtonCount> mouse{};  // held
  bool hasPointer = false;                      // `pointer` is meaningful this frame
  Vec2 pointer{0};                              // pixels, origin bottom-left
  Vec2 pointerDelta{0};                         // pixels moved this frame (also while locked)
  float scroll = 0;                             // wheel steps this frame, + away from the user
  std::vector<FingerContact> fingers;
  std::set<std::string, std::less<>> buttons;      // named buttons held directly
  std::map<std::string, float, std::less<>> axes;  // named axis values set directly
  bool back = false;                               // a back key other than Escape is held
  std::string text;                                // text typed this frame (UTF-8)

  bool key(Key k) const { return k > Key::None && k < Key::Count && keys.test(static_cast<int>(k)); }
  void setKey(Key k, bool down) {
    if (k > Key::None && k < Key::Count) keys.set(static_cast<int>(k), down);
  }
  // Adds `other` into this state: held things are or-ed, motions and axes summed, text appended, fingers
  // appended (a later finger with the same id replaces an earlier one), the pointer taken from
  // `other` when it has one.
  void merge(const InputState& other);
};

}  // namespace engine
