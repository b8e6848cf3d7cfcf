#include "content/hunt/hunt_hud.h"

#include <algorithm>
#include <array>
#include <vector>

#include "content/hunt/hunt_ui.h"
#include "content/toolkit/art_library.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "level/GameManagerScript.h"
#include "level/LevelManager.h"
#include "platform/touch_controls.h"
#include "rifle/Gun.h"

namespace content::hunt {
namespace {

using engine::SceneObject;
using engine::TextAlign;
using level::LevelManager;

// By LevelManager::Animaltype: Deer, Lion, Goat (the Ibex), Bear, Crocodile, Bufallo, Rhino, Fox,
// Leopard, LionSnow, DeerSnow, FoxSnow.
constexpr std::array<const char*, 12> kTargetIcons = {
    "Icon/Deer",  "Icon/Lion", "Icon/Ibex",    "Icon/Bear",     "Icon/Crocodile", "Icon/Buffalo",
    "Icon/Rhino", "Icon/Fox",  "Icon/Leopard", "Icon/SnowLion", "Icon/SnowDeer",  "Icon/SnowFox"};

// The icon of the live level table's target type, on the image of its own object.
class TargetPicture : public engine::Component {
 public:
  void onStart() override { show(); }
  void onFrame() override { show(); }

 private:
  void show() {
    const LevelManager* table = LevelManager::instance.get();
    auto* image = object().getComponent<engine::Image>();
    if (!table || !image) return;
    const int type = static_cast<int>(table->animalType);
    if (type == shown_ || type < 0 || type >= static_cast<int>(kTargetIcons.size())) return;
    image->setSprite(huntSprite(engine(), kTargetIcons[static_cast<std::size_t>(type)]));
    shown_ = type;
  }
  int shown_ = -1;
};

// Shows each picture exactly while the touch-controls rig shows and the rig's control it stands
// for (by name; empty: none) is there and active. It places the picture as the largest square
// centred on the control's area and takes the drawing over from the rig.
class TouchPictures : public engine::Component {
 public:
  // `scale`: the picture's side as a share of the largest square in the control's area.
  void add(SceneObject& picture, std::string control, float scale = 1) {
    entries_.push_back({&picture, std::move(control), scale});
  }

  void onFrame() override {
    platform::TouchControls* rig = rig_.get();
    if (!rig) rig_ = rig = platform::TouchControls::find(engine());
    SceneObject* controls = rig ? rig->controls() : nullptr;
    // The look pad is the whole right half: a wash over it would grey the view, so nothing shows it.
    if (SceneObject* pad = rig ? rig->control("LookPad") : nullptr)
      if (auto* p = pad->getComponent<platform::TouchPad>()) p->drawn = false;
    const bool shown = controls && rig->shown() && rig->enabled() && controls->activeInHierarchy() &&
                       engine::UIGroup::effective(*controls).alpha > 0;
    for (const Entry& e : entries_) {
      SceneObject* picture = e.picture.get();
      if (!picture) continue;
      SceneObject* control = rig && !e.control.empty() ? rig->control(e.control) : nullptr;
      if (control) place(*picture, *control, e.scale);
      const bool on = shown && (e.control.empty() || (control && control->activeInHierarchy()));
      for (auto* g : picture->getComponents<engine::Image>()) g->setEnabled(on);
      for (auto* b : picture->getComponents<engine::Button>()) b->setEnabled(on);
    }
  }

 private:
  struct Entry {
    engine::Ref<SceneObject> picture;
    std::string control;
    float scale = 1;
  };

  static platform::ScreenArea areaOf(SceneObject& control) {
    if (auto* b = control.getComponent<platform::TouchButton>()) {
      b->drawn = false;
      return b->area;
    }
    if (auto* s = control.getComponent<platform::TouchStick>()) {
      s->drawn = false;
      return s->area;
    }
    return {};
  }

  static void place(SceneObject& picture, SceneObject& control, float scale) {
    const platform::ScreenArea area = areaOf(control);
    auto* rect = picture.getComponent<engine::UIRect>();
    const auto* parent = picture.transform().parent();
    const auto* frame = parent ? parent->object().getComponent<engine::UIRect>() : nullptr;
    if (!rect || !frame || area.size.x <= 0 || area.size.y <= 0) return;
    // Anchored on the area (so it follows the screen's shape), then squared in canvas units.
    const engine::Vec2 span = area.size * frame->size();
    rect->set(area.min, area.min + area.size, engine::Vec2(0.5f), engine::Vec2(0),
              engine::Vec2(std::min(span.x, span.y) * scale) - span);
  }

  std::vector<Entry> entries_;
  engine::Ref<platform::TouchControls> rig_;
};

// Keeps the zoom slider's knob on the live rifle's zoom level, however it was changed (wheel,
// scope button, the slider itself), without telling the slider's listeners.
class ZoomKnob : public engine::Component {
 public:
  void onLateFrame() override {
    const Footsteps::Gun* gun = Footsteps::Gun::Instance.get();
    auto* slider = object().getComponent<engine::Slider>();
    if (gun && slider && !slider->pressed())
      slider->setValueWithoutNotify(static_cast<float>(gun->IndexZoom));
  }
};

engine::Image& picture(SceneObject& parent, const std::string& name, const std::string& sprite, Vec2 anchor,
                       Vec2 at, Vec2 size) {
  auto& image = rect(parent, name, anchor, anchor, at, size).addComponent<engine::Image>();
  image.setSprite(huntSprite(parent.engine(), sprite));
  return image;
}

// The level's animal and how many of them are still to kill, top centre. The level table shows
// its own deer and lion icons over the same place; the target picture covers every other type.
void targetPanel(SceneObject& root, Hud& h) {
  SceneObject& panel =
      picture(root, "DeerImg", "Hud/TargetPanel", Vec2(0.5f, 1), Vec2(0, -56), Vec2(232, 88)).object();
  h.deerImg = &panel;
  const Vec2 slot(52, 0), icon(76, 76);
  picture(panel, "TargetIcon", "Icon/Deer", Vec2(0, 0.5f), slot, icon).object().addComponent<TargetPicture>();
  h.deerIcon = &picture(panel, "DeerIcon", "Icon/Deer", Vec2(0, 0.5f), slot, icon);
  h.deerIcon->object().setActive(false);
  h.lionIcon = &picture(panel, "LionIcon", "Icon/Lion", Vec2(0, 0.5f), slot, icon);
  h.lionIcon->object().setActive(false);
  label(panel, "Times", Vec2(0.4f, 0), Vec2(0.55f, 1), 30, TextAlign::MiddleCenter, "\xc3\x97");
  h.remaining = &label(panel, "RemainingDeers", Vec2(0.5f, 0), Vec2(0.92f, 1), 44, TextAlign::MiddleCenter);
}

void timerPanel(SceneObject& root, Hud& h) {
  h.timer =
      &picture(root, "TimerPanel", "Hud/TimerPanel", Vec2(1, 1), Vec2(-140, -56), Vec2(232, 88)).object();
  h.timerText =
      &label(*h.timer, "TimerText", Vec2(0.34f, 0), Vec2(0.94f, 1), 40, TextAlign::MiddleCenter, "00:00");
  h.timer->setActive(false);
}

// The zoom slider, dragged with the pointer: its track is the rifle family's picture (the level
// table sets it), its knob marks the zoom level.
void zoomSlider(SceneObject& root, Hud& h) {
  h.slider = &picture(root, "ZoomSlider", "Hud/ZoomTrack1", Vec2(1, 0.55f), Vec2(-228, 0), Vec2(44, 260));
  SceneObject& zoom = h.slider->object();
  h.zoom = &zoom.addComponent<engine::Slider>();
  h.zoom->setDirection(engine::SliderDirection::BottomToTop);
  h.zoom->setWholeNumbers(true);
  SceneObject& area = rect(zoom, "HandleArea", Vec2(0.5f, 0.1f), Vec2(0.5f, 0.9f));
  engine::Image& knob = picture(area, "Handle", "Hud/ZoomHandle", Vec2(0.5f), Vec2(0), Vec2(40, 40));
  knob.setRaycastTarget(false);
  h.zoom->setHandleRect(knob.object().getComponent<engine::UIRect>());
  zoom.addComponent<ZoomKnob>();
}

// The touch buttons' pictures, each on its rig control's area. Fire1 and Fire2 are the fire and
// scope buttons the hunt controller hides and shows; the scope button wears the rifle family's
// picture (the level table's scope image).
void touchPictures(SceneObject& root, Hud& h) {
  auto& pictures = root.addComponent<TouchPictures>();
  auto at = [&](const char* name, const char* sprite, const char* control, float scale = 1) -> SceneObject& {
    engine::Image& image = picture(root, name, sprite, Vec2(0.5f), Vec2(0), Vec2(96));
    image.setRaycastTarget(false);  // the rig takes the touches
    pictures.add(image.object(), control, scale);
    return image.object();
  };
  h.fire1 = &at("Fire1", "Button/Fire", "Fire");
  h.fire2 = &at("Fire2", "Button/Scope1", "Zoom");
  h.scope = h.fire2->getComponent<engine::Image>();
  at("BreathButton", "Button/Breath", "Breath");
  at("ReloadButton", "Button/Reload", "Reload");
  at("JumpButton", "Button/Jump", "Jump");
  at("ZoomInButton", "Button/ZoomIn", "ZoomIn");
  at("ZoomOutButton", "Button/ZoomOut", "ZoomOut");
  at("MoveStickRim", "Touch/Stick", "MoveStick", 0.6f);  // the stick's area is far larger than a thumb
  // Pause has no rig control: a button of the display, top left, for the thumb.
  SceneObject& pause =
      picture(root, "PauseButton", "Button/Pause", Vec2(0, 1), Vec2(64, -64), Vec2(88, 88)).object();
  pause.addComponent<engine::Button>().onClick.add([] {
    if (auto* gm = level::GameManagerScript::Instance.get()) gm->PauseMenu();
  });
  pictures.add(pause, "");
}

}  // namespace

std::shared_ptr<engine::Sprite> huntSprite(engine::Engine& engine, const std::string& name) {
  auto& art = engine.service<kit::ArtLibrary>();
  return art.hasSprite(name) ? art.sprite(name) : std::make_shared<engine::Sprite>(name, nullptr);
}

Hud buildHud(engine::Engine& engine) {
  Hud h;
  SceneObject& c = canvas(engine, "HUD Canvas", 10);
  h.root = &rect(c, "HUD", Vec2(0), Vec2(1));
  h.root->addComponent<engine::UIGroup>();
  targetPanel(*h.root, h);
  timerPanel(*h.root, h);
  zoomSlider(*h.root, h);
  touchPictures(*h.root, h);
  h.indicator = &rect(*h.root, "Indicator", Vec2(0.5f), Vec2(0.5f), Vec2(0, 60), Vec2(200, 30));
  h.indicator->setActive(false);
  return h;
}

}  // namespace content::hunt
