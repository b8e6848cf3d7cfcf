#include "content/pictures/hud_pictures.h"

#include <algorithm>

#include "content/toolkit/painting.h"

namespace content {
namespace {

using engine::Texture;
using kit::circle;
using kit::ellipse;
using kit::paint;
using kit::ring;
using kit::roundedBox;
using kit::segment;
using kit::Vec2;
using kit::Vec4;
using Picture = std::shared_ptr<Texture>;

const Vec4 kGlyph{0.96f, 0.93f, 0.85f, 1};
const Vec4 kDisc{0.07f, 0.08f, 0.07f, 0.72f};
const Vec4 kFireDisc{0.72f, 0.14f, 0.08f, 0.88f};
const Vec4 kGlass{0.08f, 0.16f, 0.2f, 1};
constexpr Vec2 kC{64, 64};

// A 128 x 128 round button: a see-through disc with a cream rim; the glyph goes on top.
Picture disc(const std::string& name, const Vec4& fill = kDisc) {
  Picture t = kit::canvas(name, 128, 128);
  paint(*t, circle(kC, 61), fill);
  paint(*t, ring(kC, 58, 3), kGlyph);
  return t;
}

Picture fire() {
  Picture t = disc("Button/Fire", kFireDisc);
  // A cartridge standing on its rim: the bullet's ogive, the case and the rim.
  paint(*t, kit::unite(ellipse({64, 52}, {12, 24}), roundedBox({64, 80}, {12, 20}, 2)), kGlyph);
  paint(*t, segment({50, 62}, {78, 62}, 1.6f), kFireDisc);
  paint(*t, roundedBox({64, 101}, {15, 3.5f}, 1.5f), kGlyph);
  return t;
}

// The four rifle families' colours: the scope button's rim and the zoom track's ticks.
const Vec4 kFamily[4] = {
    {0.95f, 0.62f, 0.2f, 1}, {0.85f, 0.87f, 0.9f, 1}, {0.62f, 0.8f, 0.35f, 1}, {0.45f, 0.7f, 0.95f, 1}};

// The scope button of a rifle family: a lens with a cross in it, rimmed in the family's colour.
Picture scope(int family) {
  Picture t = disc("Button/Scope" + std::to_string(family + 1));
  paint(*t, ring(kC, 58, 3), kFamily[family]);
  paint(*t, circle(kC, 38), kGlass);
  paint(*t, ring(kC, 38, 4), kGlyph);
  for (Vec2 d : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)}) {
    paint(*t, segment(kC + d * 12.0f, kC + d * 34.0f, 3), kGlyph);
    paint(*t, segment(kC + d * 2.0f, kC + d * 12.0f, 1.1f), kGlyph);
  }
  return t;
}

Picture reload() {
  Picture t = disc("Button/Reload");
  // Three quarters of a circle with an arrowhead at its open end.
  paint(*t, kit::subtract(ring(kC, 28, 5.5f), kit::polygon({{64, 64}, {64, 20}, {108, 20}, {108, 64}})),
        kGlyph);
  paint(*t, kit::polygon({{62, 22}, {80, 36}, {62, 50}}), kGlyph);
  return t;
}

Picture breath() {
  Picture t = disc("Button/Breath");
  paint(*t, ellipse({47, 72}, {14, 24}), kGlyph);
  paint(*t, ellipse({81, 72}, {14, 24}), kGlyph);
  paint(*t, segment({64, 30}, {64, 58}, 4), kGlyph);
  for (float s : {-1.0f, 1.0f})
    paint(*t, segment({64, 56}, {64 + 14 * s, 66}, 3), Vec4(0.07f, 0.08f, 0.07f, 1));
  return t;
}

Picture pause() {
  Picture t = disc("Button/Pause");
  for (float x : {51.0f, 77.0f}) paint(*t, roundedBox({x, 64}, {7, 24}, 3), kGlyph);
  return t;
}

Picture magnifier(bool in) {
  Picture t = disc(in ? "Button/ZoomIn" : "Button/ZoomOut");
  const Vec2 lens{58, 58};
  paint(*t, ring(lens, 22, 5), kGlyph);
  paint(*t, segment({74, 74}, {92, 92}, 7), kGlyph);
  paint(*t, segment(lens - Vec2(11, 0), lens + Vec2(11, 0), 3.5f), kGlyph);
  if (in) paint(*t, segment(lens - Vec2(0, 11), lens + Vec2(0, 11), 3.5f), kGlyph);
  return t;
}

Picture jump() {
  Picture t = disc("Button/Jump");
  paint(*t, kit::polygon({{64, 34}, {92, 66}, {36, 66}}), kGlyph);
  paint(*t, roundedBox({64, 82}, {12, 14}, 2), kGlyph);
  return t;
}

Picture stick() {
  Picture t = kit::canvas("Touch/Stick", 256, 256);
  paint(*t, circle({128, 128}, 124), Vec4(0.07f, 0.08f, 0.07f, 0.35f));
  paint(*t, ring({128, 128}, 120, 4), Vec4(kGlyph.x, kGlyph.y, kGlyph.z, 0.7f));
  paint(*t, circle({128, 128}, 42), Vec4(kGlyph.x, kGlyph.y, kGlyph.z, 0.55f));
  return t;
}

// A hand pointing right, a cream glove with a dark outline.
Picture hand() {
  Picture t = kit::canvas("Hand/Point", 128, 128);
  const Vec4 ink{0.12f, 0.1f, 0.08f, 1};
  const auto palm = roundedBox({48, 72}, {22, 20}, 9);
  const auto finger = roundedBox({84, 58}, {26, 7}, 7);
  const auto thumb = segment({52, 52}, {66, 42}, 6);
  paint(*t, kit::unite(kit::unite(palm, finger), thumb), ink);
  paint(*t, roundedBox({48, 72}, {19, 17}, 7), kGlyph);
  paint(*t, roundedBox({84, 58}, {23, 4.5f}, 4.5f), kGlyph);
  paint(*t, segment({52, 52}, {66, 42}, 3.5f), kGlyph);
  for (float y : {70.0f, 80.0f}) paint(*t, segment({56, y}, {68, y}, 1.2f), ink);  // the curled fingers
  return t;
}

// The zoom slider's track of a rifle family: a dark rounded bar with ticks in the family's colour,
// plus at the top and minus at the bottom.
Picture zoomTrack(int family) {
  Picture t = kit::canvas("Hud/ZoomTrack" + std::to_string(family + 1), 64, 256);
  paint(*t, roundedBox({32, 128}, {14, 124}, 14), kDisc);
  paint(*t, kit::subtract(roundedBox({32, 128}, {14, 124}, 14), roundedBox({32, 128}, {11, 121}, 11)),
        Vec4(kGlyph.x, kGlyph.y, kGlyph.z, 0.6f));
  for (int i = 0; i < 7; ++i) {
    const float y = 50 + 26.0f * static_cast<float>(i);
    paint(*t, segment({25, y}, {39, y}, 1.5f), kFamily[family]);
  }
  paint(*t, segment({24, 22}, {40, 22}, 2.5f), kGlyph);
  paint(*t, segment({32, 14}, {32, 30}, 2.5f), kGlyph);
  paint(*t, segment({24, 234}, {40, 234}, 2.5f), kGlyph);
  return t;
}

Picture zoomHandle() {
  Picture t = kit::canvas("Hud/ZoomHandle", 64, 64);
  paint(*t, circle({32, 32}, 28), Vec4(0.12f, 0.1f, 0.08f, 1));
  paint(*t, circle({32, 32}, 25), kGlyph);
  for (float y : {26.0f, 32.0f, 38.0f})
    paint(*t, segment({22, y}, {42, y}, 1.3f), Vec4(0.45f, 0.42f, 0.38f, 1));
  return t;
}

Picture panel(const std::string& name) {
  Picture t = kit::canvas(name, 256, 96);
  const auto box = roundedBox({128, 48}, {125, 45}, 22);
  paint(*t, box, Vec4(0.06f, 0.07f, 0.06f, 0.78f));
  paint(*t, kit::subtract(box, roundedBox({128, 48}, {122, 42}, 19)),
        Vec4(kGlyph.x, kGlyph.y, kGlyph.z, 0.55f));
  return t;
}

Picture timerPanel() {
  Picture t = panel("Hud/TimerPanel");
  // A stopwatch at the left end; the countdown's digits sit to its right.
  const Vec2 c{50, 52};
  paint(*t, ring(c, 22, 4), kGlyph);
  paint(*t, roundedBox({50, 24}, {6, 4}, 1.5f), kGlyph);
  paint(*t, segment(c, c - Vec2(0, 14), 2.5f), kGlyph);
  paint(*t, segment(c, c + Vec2(10, 5), 2.5f), kGlyph);
  return t;
}

// The scope's round field: clear glass shading to black at the rim, black beyond it.
Picture scopeMask() {
  Picture t = kit::canvas("Scope/Mask", 512, 512);
  kit::fill(*t, [](float u, float v) {
    const float r = glm::length(Vec2(u - 0.5f, v - 0.5f)) * 2;
    const float rim = glm::smoothstep(0.955f, 0.985f, r), shade = 0.45f * glm::smoothstep(0.78f, 0.96f, r);
    return Vec4(0, 0, 0, std::max(rim, shade));
  });
  return t;
}

}  // namespace

std::vector<Picture> paintHudPictures() {
  std::vector<Picture> all = {fire()};
  for (int f = 0; f < 4; ++f) all.push_back(scope(f));
  for (Picture p : {reload(), breath(), pause(), magnifier(true), magnifier(false), jump(), stick(), hand()})
    all.push_back(std::move(p));
  for (int f = 0; f < 4; ++f) all.push_back(zoomTrack(f));
  all.push_back(zoomHandle());
  all.push_back(panel("Hud/TargetPanel"));
  all.push_back(timerPanel());
  all.push_back(scopeMask());
  return all;
}

const std::vector<std::string>& hudPictureNames() {
  static const std::vector<std::string> names = {
      "Button/Fire",    "Button/Scope1",  "Button/Scope2",  "Button/Scope3",   "Button/Scope4",
      "Button/Reload",  "Button/Breath",  "Button/Pause",   "Button/ZoomIn",   "Button/ZoomOut",
      "Button/Jump",    "Touch/Stick",    "Hand/Point",     "Hud/ZoomTrack1",  "Hud/ZoomTrack2",
      "Hud/ZoomTrack3", "Hud/ZoomTrack4", "Hud/ZoomHandle", "Hud/TargetPanel", "Hud/TimerPanel",
      "Scope/Mask"};
  return names;
}

}  // namespace content
