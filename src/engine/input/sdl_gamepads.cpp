#include "engine/input/sdl_gamepads.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {

namespace {

float normalised(Sint16 raw) { return std::max(-1.0f, static_cast<float>(raw) / 32767.0f); }

// A radial dead zone keeps a resting stick at exactly 0 whichever way it drifts; the rest of the
// travel is stretched over 0..1 so small deflections still steer finely.
Vec2 deadZoned(float x, float y) {
  const float length = std::sqrt(x * x + y * y);
  if (!(length > SdlGamepads::kStickDeadZone)) return Vec2(0);
  const float scaled =
      std::min(1.0f, (length - SdlGamepads::kStickDeadZone) / (1 - SdlGamepads::kStickDeadZone));
  return Vec2(x, y) * (scaled / length);
}

void addAxis(InputState& state, const char* name, float value) {
  if (value != 0) state.axes[name] += value;
}

}  // namespace

SdlGamepads::~SdlGamepads() { closeAll(); }

void SdlGamepads::closeAll() {
  // After SDL has shut its controllers down itself, the handles are gone already.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
}

bool SdlGamepads::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: open(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: close(e.cdevice.which); return true;
    case SDL_CONTROLLERAXISMOTION: {
      auto it = pads_.find(e.caxis.which);
      if (it == pads_.end() || e.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) return true;
      it->second.axes[e.caxis.axis] = normalised(e.caxis.value);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto it = pads_.find(e.cbutton.which);
      if (it == pads_.end() || e.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) return true;
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      it->second.held[e.cbutton.button] = down;
      if (down) it->second.pressed[e.cbutton.button] = true;
      return true;
    }
    default: return false;
  }
}

void SdlGamepads::open(int deviceIndex) {
  // SDL announces a controller once per subsystem start and once per plug; the instance id tells
  // a second announcement of one already open.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0 || pads_.count(id)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    log::warning("cannot open game controller {}: {}", deviceIndex, SDL_GetError());
    return;
  }
  Pad& pad = pads_[id];
  pad.controller = controller;
  // A stick already held when the controller arrives counts from the first frame.
  for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
    pad.axes[a] = normalised(SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(a)));
  log::info("game controller connected: {}",
            SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "unnamed");
}

void SdlGamepads::close(SDL_JoystickID id) {
  auto it = pads_.find(id);
  if (it == pads_.end()) return;
  SDL_GameControllerClose(it->second.controller);
  pads_.erase(it);
  log::info("game controller disconnected");
}

void SdlGamepads::reportPad(Pad& pad, InputState& state) {
  auto button = [&](SDL_GameControllerButton b) { return pad.held[b] || pad.pressed[b]; };
  const Vec2 left = deadZoned(pad.axes[SDL_CONTROLLER_AXIS_LEFTX], pad.axes[SDL_CONTROLLER_AXIS_LEFTY]);
  const Vec2 right = deadZoned(pad.axes[SDL_CONTROLLER_AXIS_RIGHTX], pad.axes[SDL_CONTROLLER_AXIS_RIGHTY]);
  // SDL's stick y grows downwards; the game's axes are positive up.
  addAxis(state, "Horizontal", left.x);
  addAxis(state, "Vertical", -left.y);
  addAxis(state, "Mouse X", right.x);
  addAxis(state, "Mouse Y", -right.y);
  if (pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] > kTriggerThreshold) state.buttons.insert("Fire1");
  if (pad.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT] > kTriggerThreshold) state.buttons.insert("Fire2");
  if (button(SDL_CONTROLLER_BUTTON_A)) state.buttons.insert("Jump");
  if (button(SDL_CONTROLLER_BUTTON_X)) state.buttons.insert("Reload");
  if (button(SDL_CONTROLLER_BUTTON_LEFTSTICK)) state.buttons.insert("Breath");
  // A shoulder press is one notch of the wheel, reported once, as the mouse reports a notch.
  const float notch = Input::kScrollAxisScale;
  if (pad.pressed[SDL_CONTROLLER_BUTTON_RIGHTSHOULDER]) addAxis(state, "Mouse ScrollWheel", notch);
  if (pad.pressed[SDL_CONTROLLER_BUTTON_LEFTSHOULDER]) addAxis(state, "Mouse ScrollWheel", -notch);
  if (button(SDL_CONTROLLER_BUTTON_START) || button(SDL_CONTROLLER_BUTTON_B)) state.back = true;
  std::fill(std::begin(pad.pressed), std::end(pad.pressed), false);
}

void SdlGamepads::sample(InputState& state) {
  for (auto& [id, pad] : pads_) reportPad(pad, state);
}

}  // namespace engine
