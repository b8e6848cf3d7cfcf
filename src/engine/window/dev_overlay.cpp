#include "engine/window/dev_overlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>

#include "engine/render/gl/gl_renderer.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect.h"
#include "engine/window/window.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr std::size_t kQueries = 4;  // GPU results are read a few frames late, never waited for

void addRows(const SceneObject& o, int depth, std::vector<DevObjectRow>& out) {
  DevObjectRow row;
  row.depth = depth;
  row.name = o.name();
  row.activeSelf = o.activeSelf();
  row.activeInHierarchy = o.activeInHierarchy();
  for (const auto& c : o.components()) row.components.push_back({c->typeName(), c->enabled()});
  out.push_back(std::move(row));
  for (const Transform* child : o.transform().children()) addRows(child->object(), depth + 1, out);
}

bool isRelease(const SDL_Event& e) { return e.type == SDL_KEYUP || e.type == SDL_MOUSEBUTTONUP; }

bool isTyping(const SDL_Event& e) { return e.type == SDL_KEYDOWN || e.type == SDL_TEXTINPUT; }

// Where a pointer event happens, in window coordinates; false for other events.
bool pointerAt(const SDL_Event& e, Vec2 lastPointer, Vec2& at) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      at = Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
      at = Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      return true;
    case SDL_MOUSEWHEEL: at = lastPointer; return true;
    default: return false;
  }
}

}  // namespace

struct DevOverlay::Impl {
  Window* window = nullptr;
  ImGuiContext* imgui = nullptr;
  int hook = 0;
  bool open = false;
  log::Capture capture;  // drained into `tail` every frame
  std::deque<log::Line> tail;
  std::deque<DevFrameTimes> times;
  Clock::time_point frameStart = Clock::now();
  long long drawnAtStart = 0;  // the renderer's frame count when this frame began
  // GPU timer queries, one per frame in flight.
  std::array<GLuint, kQueries> queries{};
  std::array<bool, kQueries> pending{};
  std::size_t query = 0;
  bool queryRunning = false;
  float lastGpuMs = -1;
  // The overlay's windows as last drawn (window coordinates) and where the pointer last was: the
  // events themselves say whether they fall on the overlay, whatever SDL's polled state says.
  std::vector<Rect> windows;
  Vec2 pointer{-1};

  void readQueries();
  bool overWindow(Vec2 at) const {
    return std::any_of(windows.begin(), windows.end(), [&](const Rect& r) { return r.contains(at); });
  }
};

DevOverlay::DevOverlay(Engine& engine) : impl_(std::make_unique<Impl>()), engine_(engine) {}

DevOverlay::~DevOverlay() {
  Impl& m = *impl_;
  if (!m.imgui) return;
  ImGui::SetCurrentContext(m.imgui);
  // Made after the window (as a windowed run does), the window is still open. Made before it, the
  // overlay outlives it, and the window's GL context, with everything made in it, is gone already.
  Window* window = engine_.findService<Window>();
  if (window == m.window && window->isOpen()) {
    window->removePostDrawHook(m.hook);
    SDL_GL_MakeCurrent(window->sdlWindow(), window->glContext());
    if (m.queryRunning) glEndQuery(GL_TIME_ELAPSED);
    glDeleteQueries(static_cast<GLsizei>(kQueries), m.queries.data());
  }
  // Without a current context OpenGL calls do nothing, so this only frees the backends' memory.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(m.imgui);
}

bool DevOverlay::attach(Window& window) {
  Impl& m = *impl_;
  if (m.imgui || !window.isOpen()) return m.imgui != nullptr;
  m.imgui = ImGui::CreateContext();
  ImGui::SetCurrentContext(m.imgui);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the layout is not worth a file in the player's folder
  io.LogFilename = nullptr;
  if (std::filesystem::exists(kFont)) io.Fonts->AddFontFromFileTTF(kFont, 15);
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext()) ||
      !ImGui_ImplOpenGL3_Init("#version 330 core")) {
    log::warning("the developer overlay cannot start in this window");
    ImGui::DestroyContext(m.imgui);
    m.imgui = nullptr;
    return false;
  }
  glGenQueries(static_cast<GLsizei>(kQueries), m.queries.data());
  m.window = &window;
  m.hook = window.addPostDrawHook([this] { drawn(); });
  return true;
}

bool DevOverlay::attached() const { return impl_->imgui != nullptr; }
bool DevOverlay::isOpen() const { return impl_->open; }
void DevOverlay::setOpen(bool open) { impl_->open = open && attached(); }

bool DevOverlay::takeEvent(const SDL_Event& e) {
  Impl& m = *impl_;
  if (!m.imgui) return false;
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1) {
    if (!e.key.repeat) setOpen(!m.open);
    return true;
  }
  if (!m.open) return false;
  ImGui::SetCurrentContext(m.imgui);
  ImGui_ImplSDL2_ProcessEvent(&e);
  if (isRelease(e)) return false;
  Vec2 at;
  if (pointerAt(e, m.pointer, at)) {
    m.pointer = at;
    return m.overWindow(at);
  }
  return isTyping(e) && ImGui::GetIO().WantTextInput;
}

void DevOverlay::noteWindow(float x, float y, float width, float height) {
  impl_->windows.push_back(Rect{x, y, width, height});
}

const std::deque<DevFrameTimes>& DevOverlay::frameTimes() const { return impl_->times; }
const std::deque<log::Line>& DevOverlay::logTail() const { return impl_->tail; }

std::vector<DevObjectRow> DevOverlay::sceneTree() const {
  std::vector<DevObjectRow> rows;
  for (const SceneObject* root : engine_.rootObjects()) addRows(*root, 0, rows);
  return rows;
}

void DevOverlay::beginFrame() {
  Impl& m = *impl_;
  m.frameStart = Clock::now();
  if (Renderer* r = engine_.findService<Renderer>()) m.drawnAtStart = r->framesDrawn();
  for (const log::Line& line : m.capture.lines()) {
    m.tail.push_back(line);
    if (m.tail.size() > kLogLines) m.tail.pop_front();
  }
  m.capture.clear();
}

void DevOverlay::draw() {
  Impl& m = *impl_;
  if (!m.imgui || !m.window || !m.window->drawing()) return;
  // Only a drawing step ahead of the renderer's (the rank sees to it) can time the frame's drawing.
  Renderer* r = engine_.findService<Renderer>();
  if (m.queryRunning || (r && r->framesDrawn() != m.drawnAtStart)) return;
  m.readQueries();
  if (m.pending[m.query]) return;  // its result is not back yet: skip timing this frame
  glBeginQuery(GL_TIME_ELAPSED, m.queries[m.query]);
  m.queryRunning = true;
}

void DevOverlay::Impl::readQueries() {
  for (std::size_t i = 0; i < kQueries; ++i) {
    if (!pending[i]) continue;
    GLint ready = 0;
    glGetQueryObjectiv(queries[i], GL_QUERY_RESULT_AVAILABLE, &ready);
    if (!ready) continue;
    GLuint64 ns = 0;
    glGetQueryObjectui64v(queries[i], GL_QUERY_RESULT, &ns);
    lastGpuMs = static_cast<float>(static_cast<double>(ns) / 1e6);
    pending[i] = false;
  }
}

void DevOverlay::drawn() {
  Impl& m = *impl_;
  if (m.queryRunning) {
    glEndQuery(GL_TIME_ELAPSED);
    m.queryRunning = false;
    m.pending[m.query] = true;
    m.query = (m.query + 1) % kQueries;
  }
  m.readQueries();
  const float cpu = std::chrono::duration<float, std::milli>(Clock::now() - m.frameStart).count();
  m.times.push_back({cpu, m.lastGpuMs});
  if (m.times.size() > kHistory) m.times.pop_front();
  if (!m.open) {
    m.windows.clear();
    return;
  }
  ImGui::SetCurrentContext(m.imgui);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  m.windows.clear();
  drawWindows();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
