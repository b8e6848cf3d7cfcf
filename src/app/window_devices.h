#pragma once
// What a windowed run adds to the game beyond the window: the sound device (the null device with
// one warning where none opens), input from SDL handed over by the window's event pump, and the
// developer overlay (F1).
namespace engine {
class Engine;
class Window;
}  // namespace engine

namespace app {

void startWindowDevices(engine::Engine& engine, engine::Window& window);

}  // namespace app
