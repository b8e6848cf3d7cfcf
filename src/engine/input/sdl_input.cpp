/*
 * Collects SDL events between frames and turns them into one input report per sample.
 * handleEvent() sorts events into lasting state (held), presses since the last sample (pressed)
 * and running sums for motion, wheel and text; what it does not know goes to the gamepads.
 * sample() combines these, adds the gamepads' part, merges the result into the caller's state and
 * clears whatever belongs to one frame. Events therefore have to arrive before sample() to count
 * in that frame, unless it polls the queue itself. When SDL refuses to start, both calls do
 * nothing.
 */
#include "engine/input/sdl_input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/sdl_gamepads.h"

namespace engine {

namespace {

// The constructor and destructor must pass the same mask: SDL counts the users of each subsystem,
// and the quit gives back exactly what the init took.
constexpr Uint32 kSubsystems = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

// The range cases need Key to number its letters, digits and function keys consecutively, as SDL
// does: SDLK_c is 2 past SDLK_a and becomes Key::A + 2. Keys without a match become Key::None.
Key keyFor(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    default: return Key::None;
  }
}

// SDL numbers mouse buttons 1 left, 2 middle, 3 right; ours are 0 left, 1 right, 2 middle.
int mouseButtonFor(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// A touch from its down event to the first sample after it lifts. SDL's id finds the touch again;
// the small fingerId is what gets reported.
struct Finger {
  SDL_FingerID sdlId;
  int fingerId;
  Vec2 position;
  bool lifted = false;    // up already
  bool reported = false;  // sampled at least once
};

}  // namespace

// Everything that events change between samples. held survives a sample, while pressed,
// backPressed, delta, scroll and text start afresh after it.
struct SdlInput::Impl {
  Input* input = nullptr;
  bool ok = false;
  bool pollsQueue = false;
  int width = 1280, height = 720;
  SdlGamepads pads;
  InputState held;     // keys, buttons and the pointer as the events left them
  InputState pressed;  // keys and buttons that went down since the last sample
  bool backHeld = false, backPressed = false;
  Vec2 delta{0};
  float scroll = 0;
  std::string text;
  std::vector<Finger> fingers;

  // The drawable size in pixels and its scale over window coordinates (more than 1 on high-DPI
  // screens) of the event's window, or the screen size set for events without one.
  struct Frame {
    Vec2 size;
    Vec2 scale{1};
  };
  Frame frameOf(Uint32 windowId) const {
    Frame f{Vec2(static_cast<float>(width), static_cast<float>(height))};
    SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!window) return f;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // A window without area would make the scale divide by zero, so the set screen size is used
    // instead, with scale 1.
    if (ww <= 0 || wh <= 0 || dw <= 0 || dh <= 0) return f;
    f.size = Vec2(static_cast<float>(dw), static_cast<float>(dh));
    f.scale = f.size / Vec2(static_cast<float>(ww), static_cast<float>(wh));
    return f;
  }
  // SDL's origin is the top-left in window coordinates; the game's the bottom-left in pixels.
  Vec2 pixel(Uint32 windowId, float x, float y) const {
    // For a window of 800x600 with a drawable of 1600x1200 the scale is 2, so the event position
    // (100, 50) becomes (200, 1200 - 100) = (200, 1100).
    const Frame f = frameOf(windowId);
    return Vec2(x * f.scale.x, f.size.y - y * f.scale.y);
  }

  void key(const SDL_KeyboardEvent& e);
  void mouseButton(const SDL_MouseButtonEvent& e);
  void finger(const SDL_TouchFingerEvent& e);
};

// Relative mode (a locked cursor) reports motion only: the pointer stays where it was.
static bool pointerFollowsMotion() { return SDL_GetRelativeMouseMode() == SDL_FALSE; }

void SdlInput::Impl::key(const SDL_KeyboardEvent& e) {
  const bool down = e.type == SDL_KEYDOWN;
  if (e.keysym.sym == SDLK_AC_BACK) {
    backHeld = down;
    // Remembers a press that is released again before the next sample, which backHeld alone would
    // lose.
    backPressed = backPressed || down;
    return;
  }
  // held already has a repeating key. If a repeat and the release came in the same frame, counting
  // the repeat would mark the key pressed again and hold it one sample too long.
  if (down && e.repeat) return;
  const Key k = keyFor(e.keysym.sym);
  held.setKey(k, down);
  if (down) pressed.setKey(k, true);
}

void SdlInput::Impl::mouseButton(const SDL_MouseButtonEvent& e) {
  const int b = mouseButtonFor(e.button);
  if (b < 0) return;
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  held.mouse[b] = down;
  if (down) pressed.mouse[b] = true;
  // Clicks carry a position too, so the pointer is right even when no motion event came before the
  // click.
  if (pointerFollowsMotion()) {
    held.pointer = pixel(e.windowID, static_cast<float>(e.x), static_cast<float>(e.y));
    held.hasPointer = true;
  }
}

void SdlInput::Impl::finger(const SDL_TouchFingerEvent& e) {
  const Vec2 size = frameOf(e.windowID).size;
  // On a 1280x720 screen, the touch (0.25, 0.75) becomes (320, 180), measured from the
  // bottom-left.
  const Vec2 at(e.x * size.x, (1 - e.y) * size.y);  // SDL gives 0..1 of the window
  // Lifted touches stay in the list until the next sample. They are skipped here so that a new
  // touch reusing the same SDL id does not alter the old one.
  auto it = std::find_if(fingers.begin(), fingers.end(),
                         [&](const Finger& f) { return f.sdlId == e.fingerId && !f.lifted; });
  if (e.type == SDL_FINGERDOWN) {
    // The lowest id no finger uses, as touch screens number them.
    int id = 0;
    // With ids 0 and 2 taken the new finger gets 1. A lifted finger still occupies its id until
    // sample() removes it.
    while (std::any_of(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.fingerId == id; }))
      ++id;
    fingers.push_back({e.fingerId, id, at});
  } else if (it != fingers.end()) {
    // Motion or a lift for a finger whose down event was never seen is ignored.
    it->position = at;
    if (e.type == SDL_FINGERUP) it->lifted = true;
  }
}

SdlInput::SdlInput(Input& input) : impl_(std::make_unique<Impl>()) {
  impl_->input = &input;
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    log::warning("SDL input is not available: {}", SDL_GetError());
    return;
  }
  impl_->ok = true;
}

SdlInput::~SdlInput() {
  if (!impl_->ok) return;
  // The controllers must be closed while their subsystem still runs. impl_ is destroyed only after
  // this body, when its own closeAll() finds an empty list.
  impl_->pads.closeAll();
  SDL_QuitSubSystem(kSubsystems);
}

bool SdlInput::ok() const { return impl_->ok; }
void SdlInput::setPollsQueue(bool on) { impl_->pollsQueue = on; }
int SdlInput::controllerCount() const { return impl_->pads.count(); }

void SdlInput::setScreenSize(int width, int height) {
  // At least 1, so that positions scaled by this size do not all collapse to 0.
  impl_->width = std::max(1, width);
  impl_->height = std::max(1, height);
}

bool SdlInput::handleEvent(const SDL_Event& e) {
  if (!impl_->ok) return false;
  Impl& m = *impl_;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: m.key(e.key); return true;
    case SDL_TEXTINPUT: m.text += e.text.text; return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: m.mouseButton(e.button); return true;
    case SDL_MOUSEMOTION:
      // SDL counts y downwards, so it is negated to make upward motion positive. Motion is summed
      // even in relative mode, where the pointer itself stays put.
      m.delta += Vec2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel));
      if (pointerFollowsMotion()) {
        m.held.pointer =
            m.pixel(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        m.held.hasPointer = true;
      }
      return true;
    case SDL_MOUSEWHEEL: {
      const float steps = e.wheel.preciseY;
      // With a flipped (natural) scroll direction SDL reports the opposite sign; negating it gives
      // both settings the same meaning.
      m.scroll += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps;
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: m.finger(e.tfinger); return true;
    default: return m.pads.handle(e);
  }
}

void SdlInput::sample(InputState& state) {
  if (!impl_->ok) return;
  Impl& m = *impl_;
  if (m.pollsQueue) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
  }
  // Works on a copy, so that adding the short presses below does not leave them stuck in held.
  InputState mine = m.held;
  mine.keys |= m.pressed.keys;
  for (int b = 0; b < kMouseButtonCount; ++b) mine.mouse[b] = mine.mouse[b] || m.pressed.mouse[b];
  mine.pointerDelta = m.delta;
  mine.scroll = m.scroll;
  mine.text = std::move(m.text);
  mine.back = m.backHeld || m.backPressed;
  // A finger lifted after it was seen ends now; one that touched and lifted within the frame is
  // still reported once, so the touch is not lost.
  for (Finger& f : m.fingers) {
    // A finger down in frame 1 and up in frame 2 is reported in 1 and missing in 2. Down and up
    // both within frame 1, it is reported in 1 and then erased below.
    if (f.lifted && f.reported) continue;
    mine.fingers.push_back({f.fingerId, f.position, false});
    f.reported = true;
  }
  // The gamepads write into the same report, so keyboard, mouse and pads reach the caller in a
  // single merge.
  m.pads.sample(mine);
  state.merge(mine);

  m.pressed = InputState{};
  m.backPressed = false;
  m.delta = Vec2(0);
  m.scroll = 0;
  // The string was moved from above and its content is unspecified until it is cleared.
  m.text.clear();
  std::erase_if(m.fingers, [](const Finger& f) { return f.lifted; });
}

std::shared_ptr<SdlInput> attachSdlInput(Engine& engine) {
  Input& input = engine.service<Input>();
  auto source = std::make_shared<SdlInput>(input);
  // The source is dropped here without being added, so the input service never holds one that
  // cannot report.
  if (!source->ok()) return nullptr;
  input.addSource(source);
  return source;
}

}  // namespace engine
