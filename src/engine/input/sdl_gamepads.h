#pragma once
// Private to this folder: SDL types stay here.
// Game controllers through SDL's GameController API, opened as they are plugged in and closed
// as they are pulled out. Mapping: left stick -> "Horizontal"/"Vertical", right stick ->
// "Mouse X"/"Mouse Y", right trigger -> "Fire1", left trigger -> "Fire2", A -> "Jump", X ->
// "Reload", left stick press -> "Breath", right / left shoulder -> one wheel step up / down on
// "Mouse ScrollWheel" (the frame it is pressed), Start and B -> the back key. Stick axes are -1..1 after a
// radial dead zone (rescaled so they leave 0 smoothly), up positive; a trigger holds its button past half
// travel. A controller that is pulled out reports nothing from then on, so its axes read 0.
#include <SDL2/SDL.h>

#include <map>
#include <memory>

#include "engine/input/input_state.h"

namespace engine {

class SdlGamepads {
 public:
  static constexpr float kStickDeadZone = 0.2f;
  static constexpr float kTriggerThreshold = 0.5f;

  SdlGamepads() = default;
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // Controller events (device added/removed, axis, button); true when the event was one.
  bool handle(const SDL_Event& e);
  void sample(InputState& state);
  int count() const { return static_cast<int>(pads_.size()); }
  void closeAll();

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    float axes[SDL_CONTROLLER_AXIS_MAX] = {};  // -1..1 (triggers 0..1)
    bool held[SDL_CONTROLLER_BUTTON_MAX] = {};
    bool pressed[SDL_CONTROLLER_BUTTON_MAX] = {};  // went down since the last sample
  };
  void open(int deviceIndex);
  void close(SDL_JoystickID id);
  static void reportPad(Pad& pad, InputState& state);

  std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace engine
