#pragma once
// What a windowed run adds to the game beyond the window: the sound device (the null device with
// one warning where none opens), input from SDL handed over by the window's event pump, and the
// developer overlay (F1), which sees each event before the game does.
namespace engine {
class Engine;
class Window;
}  // namespace engine

namespace app {

// Once the window is open.
void startWindowDevices(engine::Engine& engine, engine::Window& window);

}  // namespace app
