#pragma once
// The developer overlay: frame times (CPU and GPU) as a graph, draw calls and triangles, the scene
// tree with each object's components and their active and enabled flags, the time scale (which it
// can change), and the tail of the log. Drawn with Dear ImGui over the window after the scene
// (a post-draw hook, so never in frame captures). F1 toggles it; it starts closed, and headless
// runs have none.
//
// Input: while closed it takes nothing but the F1 press. While open it takes the pointer's motion,
// presses and wheel over its own windows, and typing while one of its fields is edited; releases
// always go on to the game, so nothing stays held behind it.
//
// Its drawing step runs just before the renderer's, so the GPU time spans the frame's drawing.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

union SDL_Event;

namespace engine {

class Window;

// One scene object as the tree shows it, in depth-first order.
struct DevObjectRow {
  int depth = 0;  // 0 for a root
  std::string name;
  bool activeSelf = false;
  bool activeInHierarchy = false;
  struct ComponentRow {
    std::string type;
    bool enabled = false;
  };
  std::vector<ComponentRow> components;
};

struct DevFrameTimes {
  float cpuMs = 0;   // from the frame's start to the overlay's drawing
  float gpuMs = -1;  // the frame's drawing on the GPU; negative while not known
};

class DevOverlay : public Service {
 public:
  static constexpr int kHistory = 240;  // frames in the graph
  static constexpr int kLogLines = 200;

  explicit DevOverlay(Engine& engine);
  ~DevOverlay() override;

  // Starts ImGui in the window (its GL context must be current) and registers the post-draw hook;
  // false, with one logged warning, when it cannot. Event handling is the caller's: hand every
  // event to takeEvent first and pass on those it does not take.
  bool attach(Window& window);
  bool attached() const;

  bool isOpen() const;
  void setOpen(bool open);

  // True when the overlay took the event (the game must not see it).
  bool takeEvent(const SDL_Event& event);

  // Oldest first; at most kHistory frames, kLogLines lines.
  const std::deque<DevFrameTimes>& frameTimes() const;
  const std::deque<log::Line>& logTail() const;
  std::vector<DevObjectRow> sceneTree() const;

  int rank() const override { return kRender - 1; }
  void beginFrame() override;
  void draw() override;

 private:
  struct Impl;
  void drawn();  // the post-draw hook
  void drawWindows();
  void noteWindow(float x, float y, float width, float height);
  std::unique_ptr<Impl> impl_;
  Engine& engine_;
};

}  // namespace engine
