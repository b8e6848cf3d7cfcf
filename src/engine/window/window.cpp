#include "engine/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/window/window_icon.h"

namespace engine {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GlRenderer* gl = nullptr;  // owned by the renderer service
  bool fullscreen = false;
  bool minimized = false;
  int drawableW = 0, drawableH = 0;
  int nextId = 1;
  // The cursor state last applied from the input service.
  CursorLock cursorLock = CursorLock::None;
  bool cursorVisible = true;
  bool cursorReleased = false;
  std::vector<std::pair<int, EventHandler>> handlers;
  std::vector<std::pair<int, DrawHook>> hooks;
};

namespace {

bool named(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v;
}

// The SDL error text as one line (SDL messages never hold more than one, but be sure).
std::string sdlError(const char* what) {
  std::string e = SDL_GetError();
  e.erase(std::remove(e.begin(), e.end(), '\n'), e.end());
  return e.empty() ? std::string(what) : std::string(what) + ": " + e;
}

}  // namespace

Window::Window(Engine& engine) : impl_(std::make_unique<Impl>()) {
  // Created first so that it outlives this window (services go newest first): close() below
  // can always take the GL backend back out of it.
  engine.service<Renderer>();
  engine.service<Screen>();
  engine_ = &engine;
}

Window::~Window() { close(); }

std::string Window::missingDisplayReason() {
  if (named("DISPLAY") || named("WAYLAND_DISPLAY")) return {};
  return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

bool Window::open(const WindowOptions& options, std::string* why) {
  auto fail = [&](std::string reason) {
    close();
    if (why) *why = std::move(reason);
    return false;
  };
  if (isOpen()) return true;
  if (std::string missing = missingDisplayReason(); !missing.empty()) return fail(missing);
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(sdlError("cannot start SDL video"));
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Nothing draws with a stencil: without one, a software rasteriser writes depth alone.
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(options.width, 1), std::max(options.height, 1), flags);
  if (!impl_->window) return fail(sdlError("cannot create the window"));
  impl_->context = SDL_GL_CreateContext(impl_->window);
  if (!impl_->context) return fail(sdlError("cannot create an OpenGL 3.3 core context"));
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  impl_->fullscreen = options.fullscreen;
  setWindowIcon(impl_->window);
  setVsync(options.vsync);
  updateDrawableSize();
  auto gl = std::make_unique<GlRenderer>(*engine_);
  impl_->gl = gl.get();
  impl_->gl->setDrawing(drawing());
  impl_->gl->setKeepFrames(options.keepFrames);
  engine_->service<Renderer>().setBackend(std::move(gl));
  return true;
}

bool Window::isOpen() const { return impl_->window != nullptr && impl_->context != nullptr; }

void Window::close() {
  if (impl_->gl) {
    // The backend frees GL objects, so it goes while the context is still current.
    if (impl_->context) SDL_GL_MakeCurrent(impl_->window, impl_->context);
    engine_->service<Renderer>().setBackend(nullptr);
    impl_->gl = nullptr;
  }
  if (impl_->window) {
    // The cursor is the process's, not the window's: give it back as it was.
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
    impl_->cursorLock = CursorLock::None;
    impl_->cursorVisible = true;
  }
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  impl_->context = nullptr;
  impl_->window = nullptr;
  // SDL's video stays started until the process ends: stopping it unloads the GL driver (whose
  // allocations would then read as leaks), and opening a window again would load it afresh.
  impl_->drawableW = impl_->drawableH = 0;
}

int Window::addEventHandler(EventHandler handler) {
  impl_->handlers.emplace_back(impl_->nextId, std::move(handler));
  return impl_->nextId++;
}

void Window::removeEventHandler(int id) {
  std::erase_if(impl_->handlers, [id](const auto& h) { return h.first == id; });
}

int Window::addPostDrawHook(DrawHook hook) {
  impl_->hooks.emplace_back(impl_->nextId, std::move(hook));
  return impl_->nextId++;
}

void Window::removePostDrawHook(int id) {
  std::erase_if(impl_->hooks, [id](const auto& h) { return h.first == id; });
}

void Window::setCursorReleased(bool released) {
  impl_->cursorReleased = released;
  if (isOpen()) applyCursor();
}

void Window::applyCursor() {
  const Input* input = engine_->findService<Input>();
  const bool released = impl_->cursorReleased;
  const CursorLock lock = input && !released ? input->cursorLock() : CursorLock::None;
  const bool visible = !input || released || input->cursorVisible();
  if (lock != impl_->cursorLock) {
    impl_->cursorLock = lock;
    // Locked: hidden and held in place, motion still reported; confined: kept inside the window.
    SDL_SetRelativeMouseMode(lock == CursorLock::Locked ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(impl_->window, lock == CursorLock::Confined ? SDL_TRUE : SDL_FALSE);
  }
  if (visible != impl_->cursorVisible) {
    impl_->cursorVisible = visible;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  }
}

void Window::pumpEvents() {
  if (!isOpen()) return;
  applyCursor();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // A copy: a handler may add or remove handlers while this event is handed round.
    auto handlers = impl_->handlers;
    for (auto& [id, handler] : handlers) handler(event);
    handle(event);
  }
}

void Window::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: engine_->requestQuit(); break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& k = event.key.keysym;
      bool alt = (k.mod & KMOD_ALT) != 0;
      if (!event.key.repeat &&
          (k.sym == SDLK_F11 || (alt && (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER))))
        setFullscreen(!impl_->fullscreen);
      break;
    }
    case SDL_WINDOWEVENT:
      if (event.window.windowID != SDL_GetWindowID(impl_->window)) break;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: engine_->requestQuit(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: engine_->focus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: engine_->focus(false); break;
        case SDL_WINDOWEVENT_MINIMIZED:
          if (!impl_->minimized) engine_->pause(true);
          impl_->minimized = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          if (impl_->minimized) engine_->pause(false);
          impl_->minimized = false;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: break;
        default: break;
      }
      updateDrawableSize();
      break;
    default: break;
  }
}

void Window::updateDrawableSize() {
  if (!impl_->window) return;
  SDL_GL_GetDrawableSize(impl_->window, &impl_->drawableW, &impl_->drawableH);
  // A zero-sized drawable keeps the last screen size: nothing is drawn until it grows again.
  if (impl_->drawableW > 0 && impl_->drawableH > 0)
    engine_->service<Screen>().setSize(impl_->drawableW, impl_->drawableH);
  if (impl_->gl) impl_->gl->setDrawing(drawing());
}

void Window::present() {
  if (!isOpen() || !impl_->gl) return;
  GlRenderer& gl = *impl_->gl;
  gl.setDrawing(drawing());
  if (!drawing() || !gl.frameReady()) return;
  gl.drawInterface();
  gl.copyToWindow(impl_->drawableW, impl_->drawableH);
  auto hooks = impl_->hooks;
  for (auto& [id, hook] : hooks) hook();
  SDL_GL_SwapWindow(impl_->window);
}

void Window::setFullscreen(bool on) {
  if (!impl_->window) return;
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::warning("Cannot switch fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
    return;
  }
  impl_->fullscreen = on;
  updateDrawableSize();
}

bool Window::fullscreen() const { return impl_->fullscreen; }
bool Window::minimized() const { return impl_->minimized; }
bool Window::drawing() const {
  return isOpen() && !impl_->minimized && impl_->drawableW > 0 && impl_->drawableH > 0;
}
int Window::drawableWidth() const { return impl_->drawableW; }
int Window::drawableHeight() const { return impl_->drawableH; }

void Window::setVsync(bool on) {
  if (!impl_->context) return;
  // Adaptive vsync first where asked for it; a driver without swap control keeps its default.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

const GlFrameStats& Window::frameStats() const {
  static const GlFrameStats kNone;
  return impl_->gl ? impl_->gl->stats() : kNone;
}

GlRenderer* Window::glRenderer() const { return impl_->gl; }

SDL_Window* Window::sdlWindow() const { return impl_->window; }
void* Window::glContext() const { return impl_->context; }

bool showErrorBox(const std::string& title, const std::string& text) {
  if (!Window::missingDisplayReason().empty()) return false;
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace engine
