#pragma once
// Input from SDL: keyboard keys, mouse buttons and motion, the wheel, touch fingers, typed text
// and game controllers, turned into the input service's raw state. Whoever owns SDL's event queue
// (the window's pump) hands each event to handleEvent at the start of a frame, before the input
// service samples; sample() then reports what those events left held.
//
// A press and release inside one frame still reads as held in that frame. Mouse motion counts in
// "Mouse X"/"Mouse Y" locked or not (relative motion while SDL's relative mouse mode is on, when
// no pointer position is reported). Escape and the phone's back key (AC Back) are the back key.
// The cursor lock and visibility that game code sets on the input service are applied by the
// window (Window::pumpEvents), not here. Gamepads: see sdl_gamepads.h.
#include <memory>

#include "engine/input/input.h"

union SDL_Event;

namespace engine {

class SdlInput : public InputSource {
 public:
  // Opens SDL's events and game controller subsystems (closed again by the destructor); ok()
  // is false when SDL refuses them, and the source then reports nothing.
  explicit SdlInput(Input& input);
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;
  bool ok() const;

  // True when the event was input this source used.
  bool handleEvent(const SDL_Event& event);
  // Makes sample() drain SDL's event queue itself first (for runs where nothing else pumps it).
  void setPollsQueue(bool on);
  // Screen size in pixels for events that name no window (pushed events, touches); a window's
  // events use that window's size.
  void setScreenSize(int width, int height);
  // Game controllers open now.
  int controllerCount() const;
  void sample(InputState& state) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Makes an SdlInput, adds it to the engine's input service and returns it; nullptr (with one
// logged warning) when SDL refuses its subsystems.
std::shared_ptr<SdlInput> attachSdlInput(Engine& engine);

}  // namespace engine
