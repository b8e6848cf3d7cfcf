#pragma once
// The game window: an SDL window with an OpenGL 3.3 core context, its event pump, and the end of
// each drawn frame (interface, post-draw hooks, swap). Opening it installs the GL drawing backend
// in the renderer; headless runs never create one and keep the null backend.
//
// A frame in a window is, in this order:
//   window.pumpEvents();      // every pending SDL event: to the registered handlers, then the window
//   engine.stepFrame(dt);     // the frame; its drawing step draws the scene through the GL backend
//   window.present();         // UI canvases and the overlay, then the post-draw hooks, then the swap
//
// Only the forward declarations below come from SDL; include <SDL.h> where the events are read.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/gl/gl_renderer.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowOptions {
  // Client size in screen coordinates (the drawable may be larger on high-DPI screens); each side
  // at least 1.
  int width = 1280;
  int height = 720;
  bool fullscreen = false;  // desktop-sized borderless fullscreen
  bool vsync = true;
  // Frames go through an off-screen target so that a capture at any time reads exactly the last
  // shown frame (see GlRenderer); costs one full-screen copy per frame.
  bool keepFrames = false;
  std::string title = "Longshot";
};

class Window : public Service {
 public:
  explicit Window(Engine& engine);
  ~Window() override;

  // Opens the window and its GL context, sizes the Screen service to the drawable and installs the
  // GL backend in the renderer. False with the reason in `why` (one short phrase) when there is no
  // display, or the window or a GL 3.3 core context cannot be made; nothing is left open then.
  bool open(const WindowOptions& options, std::string* why = nullptr);
  bool isOpen() const;
  // Removes the GL backend from the renderer and closes the window (also done on destruction).
  void close();

  // --- hooks for input sources and overlays ---
  // Called for every SDL event the pump takes, in registration order, before the window reacts to
  // it itself. Ids are positive and never reused; removing an unknown id does nothing. Handlers may
  // add or remove handlers; changes take effect from the next event.
  using EventHandler = std::function<void(const SDL_Event&)>;
  int addEventHandler(EventHandler handler);
  void removeEventHandler(int id);
  // Called by present() after the scene and the UI are in the window's back buffer and before the
  // swap, with the GL context current and the window's own framebuffer bound over the whole
  // drawable. Not called for a frame that is not drawn (minimised or zero-sized window). With
  // keepFrames on, what a hook draws is not part of frame captures.
  using DrawHook = std::function<void()>;
  int addPostDrawHook(DrawHook hook);
  void removePostDrawHook(int id);

  // Takes every pending event, after applying the input service's cursor lock and visibility
  // as they are now (the window is the one place that applies them to SDL). The window itself: closing asks
  // the engine to quit (the loop then runs the quit moment); focus lost and gained call Engine::focus;
  // minimising and restoring call Engine::pause; a resize sets the Screen to the new drawable size; F11 and
  // Alt+Enter toggle fullscreen.
  void pumpEvents();
  // Ends a frame: draws the UI and the overlay of the frame, runs the post-draw hooks and swaps.
  // Skipped while the window is minimised or zero-sized (the game loop goes on without drawing).
  void present();

  // While a tool over the game has the pointer (the developer overlay), the cursor is shown and
  // free whatever lock the game asks for; the game's lock comes back when it lets go. Applied at
  // once.
  void setCursorReleased(bool released);

  void setFullscreen(bool on);
  bool fullscreen() const;
  bool minimized() const;
  // Whether frames are drawn now: open, not minimised, and the drawable is at least 1 x 1.
  bool drawing() const;
  // The GL drawable in pixels (0 x 0 when closed).
  int drawableWidth() const;
  int drawableHeight() const;
  // Swap interval: true waits for the display's refresh.
  void setVsync(bool on);

  // Figures of the last drawn frame (all zero while closed).
  const GlFrameStats& frameStats() const;
  // The GL drawing backend while open (owned by the renderer service); null when closed.
  GlRenderer* glRenderer() const;

  // For adapters that need the library objects (the developer overlay); null when closed.
  SDL_Window* sdlWindow() const;
  void* glContext() const;

  // Why a window cannot be opened here before trying SDL: no DISPLAY and no WAYLAND_DISPLAY.
  // Empty when a display is named.
  static std::string missingDisplayReason();

 private:
  struct Impl;
  void handle(const SDL_Event& event);
  void applyCursor();
  void updateDrawableSize();
  std::unique_ptr<Impl> impl_;
  Engine* engine_ = nullptr;
};

// A modal error box with one button, for what a player must read before the game can start (the
// data folder is in use by another copy). Blocks until it is dismissed; returns false when no display
// can show it. Needs no open window.
bool showErrorBox(const std::string& title, const std::string& text);

}  // namespace engine
