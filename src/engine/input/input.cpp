/*
 * Turns raw per-frame input into the answers game code reads. beginFrame moves the current state
 * into the previous one, gathers a fresh state from sources, pushed states and virtual controls,
 * then derives pointer values and touch phases. The down and up queries compare those two states,
 * so an edge lasts until the next beginFrame. Named buttons and axes are resolved through the
 * binding tables at the moment of the query, together with whatever was reported directly under
 * the same name.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/input/scripted_input.h"

namespace engine {

namespace {

// clang-format off
constexpr const char* kKeyNames[] = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "Escape", "Space", "Return", "Backspace", "Tab", "Delete",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
// clang-format on
static_assert(std::size(kKeyNames) == kKeyCount, "one name per key");

bool anyHeld(const InputState& s, const std::vector<Key>& keys) {
  return std::any_of(keys.begin(), keys.end(), [&](Key k) { return s.key(k); });
}

}  // namespace

// The table is indexed by enumerator value, so its names must stand in the order of Key; the
// static_assert checks only their count. Key::Count itself gives "None".
const char* keyName(Key key) {
  int i = static_cast<int>(key);
  return i >= 0 && i < kKeyCount ? kKeyNames[i] : "None";
}

void InputState::merge(const InputState& other) {
  keys |= other.keys;
  for (int i = 0; i < kMouseButtonCount; ++i) mouse[i] = mouse[i] || other.mouse[i];
  if (other.hasPointer) {
    hasPointer = true;
    pointer = other.pointer;
  }
  pointerDelta += other.pointerDelta;
  scroll += other.scroll;
  for (const FingerContact& f : other.fingers) {
    auto same = std::find_if(fingers.begin(), fingers.end(),
                             [&](const FingerContact& g) { return g.fingerId == f.fingerId; });
    if (same != fingers.end())
      *same = f;
    else
      fingers.push_back(f);
  }
  buttons.insert(other.buttons.begin(), other.buttons.end());
  for (const auto& [name, value] : other.axes)
    if (!std::isnan(value)) axes[name] += value;  // a NaN from one source would poison the sum
  back = back || other.back;
  text += other.text;
}

struct Input::Impl {
  std::vector<std::shared_ptr<InputSource>> sources;
  std::shared_ptr<ScriptedInput> script;
  std::vector<InputState> pushed;
  InputState held;  // virtual buttons and axes
  std::map<std::string, ButtonBinding, std::less<>> buttons;
  std::map<std::string, AxisBinding, std::less<>> axes;
  // Names a source has reported directly count as known from then on.
  std::set<std::string, std::less<>> reportedButtons;
  std::set<std::string, std::less<>> reportedAxes;
};

Input::Input(Engine&) : impl_(std::make_unique<Impl>()) { resetBindings(); }

Input::~Input() = default;

void Input::addSource(std::shared_ptr<InputSource> source) {
  if (source) impl_->sources.push_back(std::move(source));
}

void Input::removeSource(const InputSource* source) {
  auto& v = impl_->sources;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& s) { return s.get() == source; }), v.end());
  // The script pointer must go too, or script() would keep returning a source that is no longer
  // sampled.
  if (impl_->script.get() == source) impl_->script.reset();
}

ScriptedInput& Input::script() {
  if (!impl_->script) {
    impl_->script = std::make_shared<ScriptedInput>();
    impl_->sources.push_back(impl_->script);
  }
  return *impl_->script;
}

void Input::pushState(const InputState& state) { impl_->pushed.push_back(state); }

void Input::setVirtualButton(std::string_view name, bool held) {
  if (held)
    impl_->held.buttons.emplace(name);
  else if (auto it = impl_->held.buttons.find(name); it != impl_->held.buttons.end())
    impl_->held.buttons.erase(it);
}

void Input::setVirtualAxis(std::string_view name, float value) {
  // A NaN differs from 0 and is stored here, but merge drops it when the frame is sampled.
  if (value != 0)
    impl_->held.axes[std::string(name)] = value;
  else if (auto it = impl_->held.axes.find(name); it != impl_->held.axes.end())
    impl_->held.axes.erase(it);
}

void Input::resetBindings() {
  impl_->buttons.clear();
  impl_->axes.clear();
  bindButton({"Fire1", {Key::LeftControl}, {0}});
  bindButton({"Fire2", {Key::LeftAlt}, {1}});
  bindButton({"Fire3", {Key::LeftShift}, {2}});
  bindButton({"Jump", {Key::Space}, {}});
  bindButton({"Submit", {Key::Return}, {}});
  bindButton({"Cancel", {Key::Escape}, {}});
  bindAxis({"Horizontal", {Key::A, Key::LeftArrow}, {Key::D, Key::RightArrow}, AxisDevice::None, 1});
  bindAxis({"Vertical", {Key::S, Key::DownArrow}, {Key::W, Key::UpArrow}, AxisDevice::None, 1});
  bindAxis({"Mouse X", {}, {}, AxisDevice::PointerX, kPointerAxisScale});
  bindAxis({"Mouse Y", {}, {}, AxisDevice::PointerY, kPointerAxisScale});
  bindAxis({"Mouse ScrollWheel", {}, {}, AxisDevice::ScrollWheel, kScrollAxisScale});
}

// Replaces the whole binding without joining key lists: after binding "Jump" to W alone, Space no
// longer triggers it.
void Input::bindButton(ButtonBinding binding) {
  std::string name = binding.name;
  impl_->buttons[name] = std::move(binding);
}

void Input::bindAxis(AxisBinding binding) {
  std::string name = binding.name;
  impl_->axes[name] = std::move(binding);
}

bool Input::hasButton(std::string_view name) const { return impl_->buttons.count(name) > 0; }
bool Input::hasAxis(std::string_view name) const { return impl_->axes.count(name) > 0; }

void Input::beginFrame() {
  // This must come before sampling, as edges compare the two states. current_ is then reset
  // because a moved-from state has unspecified contents and the merges below add to what is there.
  previous_ = std::move(current_);
  current_ = InputState{};
  // Sources come first, then pushed states, then virtual controls. A pushed pointer therefore
  // overrides a sampled one, while axis values add up: 0.25 pushed and 0.5 held give 0.75.
  for (auto& source : impl_->sources) source->sample(current_);
  for (const InputState& s : impl_->pushed) current_.merge(s);
  current_.merge(impl_->held);
  impl_->pushed.clear();
  // Names are kept after release, so one known only from an on-screen control still reads as not
  // pressed without a warning.
  for (const auto& name : current_.buttons) impl_->reportedButtons.insert(name);
  for (const auto& [name, value] : current_.axes) impl_->reportedAxes.insert(name);

  // A source without a pointer this frame leaves it where it was.
  if (current_.hasPointer) {
    pointer_ = current_.pointer;
    hasPointer_ = true;
  } else {
    current_.pointer = pointer_;
  }
  pointerDelta_ = current_.pointerDelta;
  scroll_ = current_.scroll;
  updateTouches();
}

// Builds the new list from last frame's touches and this frame's contacts. For example, finger 7
// begins at (10, 10), is Moved with delta (4, 0) at (14, 10), and is Stationary while it stays
// there. Once its contact is missing it is Ended at (14, 10) with a zero delta, and a frame later
// it is gone.
void Input::updateTouches() {
  std::vector<Touch> next;
  // Fingers still down or lifted this frame, in the order they first touched.
  for (const Touch& old : touches_) {
    // A finished touch has had its one visible frame; dropping it here lets a reused finger id
    // start over as Began.
    if (old.phase == TouchPhase::Ended || old.phase == TouchPhase::Canceled) continue;
    auto now = std::find_if(current_.fingers.begin(), current_.fingers.end(),
                            [&](const FingerContact& f) { return f.fingerId == old.fingerId; });
    Touch t = old;
    if (now == current_.fingers.end()) {
      t.deltaPosition = Vec2(0);
      t.phase = TouchPhase::Ended;
    } else {
      t.deltaPosition = now->position - old.position;
      t.position = now->position;
      t.phase = now->canceled                ? TouchPhase::Canceled
                : t.deltaPosition != Vec2(0) ? TouchPhase::Moved
                                             : TouchPhase::Stationary;
    }
    next.push_back(t);
  }
  // Contacts not matched above are new fingers and go to the end of the list; one canceled in its
  // first frame skips Began.
  for (const FingerContact& f : current_.fingers) {
    bool known =
        std::any_of(next.begin(), next.end(), [&](const Touch& t) { return t.fingerId == f.fingerId; });
    if (!known)
      next.push_back(
          {f.fingerId, f.position, Vec2(0), f.canceled ? TouchPhase::Canceled : TouchPhase::Began});
  }
  touches_ = std::move(next);
}

// --- keys ---

bool Input::getKey(Key key) const { return current_.key(key); }
bool Input::getKeyDown(Key key) const { return current_.key(key) && !previous_.key(key); }
bool Input::getKeyUp(Key key) const { return !current_.key(key) && previous_.key(key); }
bool Input::anyKey() const { return current_.keys.any(); }
// Masks out the keys held last frame, so a second key pressed while the first stays down still
// counts.
bool Input::anyKeyDown() const { return (current_.keys & ~previous_.keys).any(); }

// --- buttons and axes ---

bool Input::knownButton(std::string_view name) const {
  if (impl_->buttons.count(name) || impl_->reportedButtons.count(name)) return true;
  // The prefix keeps a button and an axis of the same name apart, so each gets its own warning.
  log::warningOnce(std::string("input.button.") + std::string(name),
                   fmt::format("Input button '{}' is not defined; it reads as not pressed", name));
  return false;
}

bool Input::knownAxis(std::string_view name) const {
  if (impl_->axes.count(name) || impl_->reportedAxes.count(name)) return true;
  log::warningOnce(std::string("input.axis.") + std::string(name),
                   fmt::format("Input axis '{}' is not defined; it reads as 0", name));
  return false;
}

// Takes the state as a parameter so that the same test serves the current and the previous frame.
// A name held directly needs no binding.
bool Input::buttonHeld(const InputState& s, std::string_view name) const {
  if (s.buttons.count(name)) return true;
  auto it = impl_->buttons.find(name);
  if (it == impl_->buttons.end()) return false;
  const ButtonBinding& b = it->second;
  if (anyHeld(s, b.keys)) return true;
  return std::any_of(b.mouseButtons.begin(), b.mouseButtons.end(),
                     [&](int m) { return m >= 0 && m < kMouseButtonCount && s.mouse[m]; });
}

// Sums the direct value, the keys and the device motion. With 0.5 set directly and D held,
// "Horizontal" reaches 1.5 and is clamped to 1; by default "Mouse X" after 30 pixels gives 30 *
// 0.1 = 3, unclamped.
float Input::axisValue(const InputState& s, std::string_view name) const {
  float value = 0;
  // merge drops NaN, but a source writes into the state itself in sample, so a NaN can still
  // arrive here.
  if (auto direct = s.axes.find(name); direct != s.axes.end() && !std::isnan(direct->second))
    value += direct->second;
  auto it = impl_->axes.find(name);
  if (it == impl_->axes.end()) return value;
  const AxisBinding& a = it->second;
  float keys = (anyHeld(s, a.positive) ? 1.0f : 0.0f) - (anyHeld(s, a.negative) ? 1.0f : 0.0f);
  switch (a.device) {
    case AxisDevice::None: return std::clamp(value + keys, -1.0f, 1.0f);
    case AxisDevice::PointerX: return value + keys + s.pointerDelta.x * a.scale;
    case AxisDevice::PointerY: return value + keys + s.pointerDelta.y * a.scale;
    case AxisDevice::ScrollWheel: return value + keys + s.scroll * a.scale;
  }
  return value;
}

bool Input::getButton(std::string_view name) const { return knownButton(name) && buttonHeld(current_, name); }
// The edge belongs to the binding as a whole: pressing a second bound key while the first is held
// gives no new down.
bool Input::getButtonDown(std::string_view name) const {
  return knownButton(name) && buttonHeld(current_, name) && !buttonHeld(previous_, name);
}
bool Input::getButtonUp(std::string_view name) const {
  return knownButton(name) && !buttonHeld(current_, name) && buttonHeld(previous_, name);
}
float Input::getAxis(std::string_view name) const {
  return knownAxis(name) ? axisValue(current_, name) : 0.0f;
}

// --- pointer and touches ---

bool Input::getMouseButton(int b) const { return b >= 0 && b < kMouseButtonCount && current_.mouse[b]; }
bool Input::getMouseButtonDown(int b) const {
  return b >= 0 && b < kMouseButtonCount && current_.mouse[b] && !previous_.mouse[b];
}
bool Input::getMouseButtonUp(int b) const {
  return b >= 0 && b < kMouseButtonCount && !current_.mouse[b] && previous_.mouse[b];
}

// The reference holds only until the next beginFrame, which replaces the list.
const Touch& Input::touch(int index) const { return at(touches_, index, "touches"); }

}  // namespace engine
