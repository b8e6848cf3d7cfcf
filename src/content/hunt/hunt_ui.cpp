/*
 * Builds the screens' widgets as scene objects with UI components attached. A root comes from
 * canvas; panels, labels and buttons all go through rect, which takes the engine from the parent
 * and hangs the new object under it, so the parent must exist first.
 */
#include "content/hunt/hunt_ui.h"

#include "content/toolkit/art_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"

namespace content::hunt {

engine::SceneObject& canvas(engine::Engine& engine, const std::string& name, int sortOrder) {
  engine::SceneObject& o = engine.createObject(name);
  auto& c = o.addComponent<engine::Canvas>();
  c.setSortOrder(sortOrder);
  c.setReferenceResolution(Vec2(1280, 720));
  return o;
}

engine::SceneObject& rect(engine::SceneObject& parent, const std::string& name, Vec2 anchorMin,
                          Vec2 anchorMax, Vec2 position, Vec2 size) {
  engine::SceneObject& o = parent.engine().createObject(name, &parent.transform());
  o.addComponent<engine::UIRect>().set(anchorMin, anchorMax, Vec2(0.5f), position, size);
  return o;
}

engine::Label& label(engine::SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                     int fontSize, engine::TextAlign align, const std::string& text) {
  // Position and size stay zero, so the anchors alone set the area: (0, 0.5) to (1, 1) in a 1280 x
  // 720 parent gives 1280 x 360. Equal anchors would leave no area.
  auto& l = rect(parent, name, anchorMin, anchorMax).addComponent<engine::Label>();
  l.setFontSize(fontSize);
  l.setAlignment(align);
  l.setColor(Vec4(1));
  l.setText(text);
  return l;
}

engine::SceneObject& panel(engine::SceneObject& parent, const std::string& name, Vec4 color) {
  engine::SceneObject& o = rect(parent, name, Vec2(0), Vec2(1));
  o.addComponent<engine::Image>().setColor(color);
  // Children added later stay hidden too until the caller activates the panel.
  o.setActive(false);
  return o;
}

engine::Button& button(engine::SceneObject& parent, const std::string& name, const std::string& caption,
                       Vec2 position, Vec2 size, std::function<void()> onClick) {
  engine::SceneObject& o = rect(parent, name, Vec2(0.5f), Vec2(0.5f), position, size);
  auto& art = parent.engine().service<content::kit::ArtLibrary>();
  auto& face = o.addComponent<engine::Image>();
  // Only the fallback sets a colour, so the picture is not tinted orange.
  if (art.hasSprite("Button/Normal"))
    face.setSprite(art.sprite("Button/Normal"));
  else
    face.setColor(Vec4(0.93f, 0.72f, 0.2f, 1));
  auto& b = o.addComponent<engine::Button>();
  b.onClick.add(std::move(onClick));
  // Stretched over the whole face, the caption follows the button's size; near-black replaces the
  // white that label sets.
  label(o, "Text", Vec2(0), Vec2(1), 22, engine::TextAlign::MiddleCenter, caption)
      .setColor(Vec4(0.08f, 0.08f, 0.08f, 1));
  return b;
}

}  // namespace content::hunt
