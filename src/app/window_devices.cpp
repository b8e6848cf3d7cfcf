#include "app/window_devices.h"

#include <memory>

#include "engine/audio/audio.h"
#include "engine/input/sdl_input.h"
#include "engine/window/dev_overlay.h"
#include "engine/window/window.h"

namespace app {

void startWindowDevices(engine::Engine& engine, engine::Window& window) {
  engine.service<engine::Audio>().openDevice();
  engine::DevOverlay* overlay = &engine.service<engine::DevOverlay>();
  if (!overlay->attach(window)) overlay = nullptr;
  // The pump runs before each frame, so input read in a frame is that frame's (no added latency).
  std::weak_ptr<engine::SdlInput> input = engine::attachSdlInput(engine);
  engine::Window* shown = &window;
  window.addEventHandler([input, overlay, shown](const SDL_Event& e) {
    auto source = input.lock();
    const bool taken = overlay && overlay->takeEvent(e);
    if (overlay) shown->setCursorReleased(overlay->isOpen());  // the overlay needs the pointer
    if (source && !taken) source->handleEvent(e);
  });
}

}  // namespace app
