/*
 * Draws icons, buttons, panels, reticles and small textures in code, then registers each with the
 * art library as both a texture and a sprite of the same name. addPictures runs paintAll, which
 * calls the painters in turn and appends the hunt display's pictures from paintHudPictures. The
 * painters work in canvas pixels with y growing downwards, and later strokes cover earlier ones,
 * so the order of statements is the order of layers. The name given to kit::canvas is what a
 * picture is looked up by, and pictureNames repeats those names in a separate list, so the two
 * must change together.
 */
#include "content/pictures/pictures.h"

#include <functional>

#include "content/pictures/hud_pictures.h"
#include "content/toolkit/art_library.h"
#include "content/toolkit/noise.h"
#include "content/toolkit/painting.h"

namespace content {
namespace {

using engine::Texture;
using kit::circle;
using kit::ellipse;
using kit::paint;
using kit::roundedBox;
using kit::segment;
using kit::Vec2;
using kit::Vec4;
using Picture = std::shared_ptr<Texture>;

const Vec4 kInk{0.12f, 0.1f, 0.08f, 1};
const Vec4 kCream{0.95f, 0.92f, 0.84f, 1};
const Vec4 kOrange{0.93f, 0.52f, 0.16f, 1};

const Vec4 kIce{0.86f, 0.93f, 0.98f, 1};
const Vec4 kIceBlue{0.3f, 0.55f, 0.82f, 1};

// The round badge every animal icon sits on: cream with an orange rim, or icy with a blue rim for
// the snow ground's animals.
Picture badge(const std::string& name, bool snow) {
  Picture t = kit::canvas(name, 128, 128);
  paint(*t, circle({64, 64}, 62), snow ? kIce : kCream);
  paint(*t, kit::ring({64, 64}, 59, 3), snow ? kIceBlue : kOrange);
  return t;
}

// A four-legged silhouette in a 128 x 128 icon on a round badge: body, neck, head and legs, with
// the animal's own marks added by `extra`.
struct Build {
  // Radii of the body ellipse in pixels.
  Vec2 body;
  // The head sits 14 pixels forward of the shoulder for each 1.0 of lean; 0 puts it straight
  // above.
  float neckLean;
  // Pixels from the belly, not from the body's centre, down to the feet.
  float legLength;
};
// The body's centre is fixed, and the neck, head and legs are placed from it by the numbers in
// `b`.
Picture animalIcon(const std::string& name, bool snow, Build b, const std::function<void(Texture&)>& extra) {
  Picture t = badge(name, snow);
  const Vec2 c{60, 66};
  paint(*t, ellipse(c, b.body), kInk);
  // For the deer, body {22, 12} and lean 0.6 put the shoulder at (75.4, 62.4) and the head at
  // (83.8, 40.4).
  const Vec2 shoulder{c.x + b.body.x * 0.7f, c.y - b.body.y * 0.3f};
  const Vec2 head{shoulder.x + 14 * b.neckLean, shoulder.y - 22};
  paint(*t, segment(shoulder, head, 6), kInk);
  paint(*t, ellipse(head + Vec2(5, 0), {10, 6}), kInk);
  // Legs start at the body's centre line, so their tops vanish into the ink; the deer's feet end
  // at y = 66 + 12 + 16 = 94.
  for (float x : {-0.75f, -0.5f, 0.5f, 0.75f})
    paint(*t, segment({c.x + b.body.x * x, c.y}, {c.x + b.body.x * x, c.y + b.body.y + b.legLength}, 3),
          kInk);
  // Runs last, so the marks lie over the silhouette. They use fixed canvas positions: the
  // buffalo's head ellipse works out at x = 97.2 and its horns start at a written 97, so a changed
  // Build needs its marks moved too.
  extra(*t);
  return t;
}

void antlers(Texture& t) {
  for (float s : {-1.0f, 1.0f}) {
    paint(t, segment({98, 28}, {98 + 8 * s, 12}, 1.8f), kInk);
    // The side tine leaves the main beam at its midpoint, (94, 20) on the left and (102, 20) on
    // the right.
    paint(t, segment({98 + 4 * s, 20}, {98 + 12 * s, 18}, 1.5f), kInk);
  }
}

void mane(Texture& t, const Vec4& colour) {
  // Covers the neck and the back of the head, leaving the muzzle showing in front.
  paint(t, circle({77, 44}, 14), colour);
  paint(t, segment({34, 62}, {20, 78}, 1.8f), kInk);  // the tail
  paint(t, circle({19, 79}, 3.5f), kInk);             // its tuft
}

void brush(Texture& t) {
  paint(t, segment({40, 64}, {16, 56}, 6), kInk);                                      // the bushy tail
  for (float x : {84.0f, 92.0f}) paint(t, segment({x, 36}, {x + 2, 26}, 2.5f), kInk);  // pointed ears
}

// Low and long, legs splayed: no neck, a wedge of a snout and a tapering tail.
Picture crocodile() {
  Picture t = badge("Icon/Crocodile", false);
  paint(*t, ellipse({62, 70}, {30, 8}), kInk);
  paint(*t, segment({88, 68}, {116, 72}, 4.5f), kInk);
  paint(*t, segment({36, 70}, {12, 78}, 3), kInk);
  // Each x gives two legs leaning apart: 44 draws one from 44 back to 38 and one from 50 forward
  // to 56.
  for (float x : {44.0f, 78.0f}) {
    paint(*t, segment({x, 74}, {x - 6, 84}, 2.5f), kInk);
    paint(*t, segment({x + 6, 74}, {x + 12, 84}, 2.5f), kInk);
  }
  for (float x : {48.0f, 58.0f, 68.0f}) paint(*t, circle({x, 62}, 2.5f), kInk);  // the back's scutes
  return t;
}

void animalIcons(std::vector<Picture>& all) {
  // Snow variants share the plain animal's proportions and take the icy badge; the lions also
  // differ in mane colour.
  all.push_back(animalIcon("Icon/Deer", false, {{22, 12}, 0.6f, 16}, antlers));
  all.push_back(animalIcon("Icon/SnowDeer", true, {{22, 12}, 0.6f, 16}, antlers));
  all.push_back(animalIcon("Icon/Ibex", false, {{20, 12}, 0.4f, 12}, [](Texture& t) {
    paint(t, kit::ring({88, 26}, 12, 2.5f), kInk);  // the swept-back horn
  }));
  all.push_back(animalIcon("Icon/Lion", false, {{26, 12}, 0.2f, 14},
                           [](Texture& t) { mane(t, Vec4(0.55f, 0.33f, 0.12f, 1)); }));
  all.push_back(animalIcon("Icon/SnowLion", true, {{26, 12}, 0.2f, 14},
                           [](Texture& t) { mane(t, Vec4(0.45f, 0.5f, 0.6f, 1)); }));
  all.push_back(animalIcon("Icon/Bear", false, {{28, 17}, 0.1f, 8}, [](Texture& t) {
    paint(t, circle({74, 38}, 4), kInk);  // the round ear
  }));
  all.push_back(animalIcon("Icon/Buffalo", false, {{28, 16}, 0.9f, 10}, [](Texture& t) {
    paint(t, circle({76, 52}, 11), kInk);  // the hump
    for (float s : {-1.0f, 1.0f}) {        // horns sweeping out and up
      // The two strokes share the point (97 + 11 * s, 32), which makes the bend in the horn.
      paint(t, segment({97, 36}, {97 + 11 * s, 32}, 2.5f), kInk);
      paint(t, segment({97 + 11 * s, 32}, {97 + 13 * s, 24}, 2), kInk);
    }
  }));
  all.push_back(animalIcon("Icon/Fox", false, {{20, 8}, 0.5f, 10}, brush));
  all.push_back(animalIcon("Icon/SnowFox", true, {{20, 8}, 0.5f, 10}, brush));
  all.push_back(animalIcon("Icon/Leopard", false, {{26, 10}, 0.3f, 14}, [](Texture& t) {
    paint(t, segment({36, 62}, {22, 50}, 2), kInk);  // the long tail
    paint(t, segment({22, 50}, {26, 40}, 2), kInk);
    const Vec4 spot{0.93f, 0.72f, 0.3f, 1};
    for (Vec2 p : {Vec2(48, 62), Vec2(60, 60), Vec2(72, 63), Vec2(54, 70), Vec2(66, 70)})
      paint(t, circle(p, 2.5f), spot);
  }));
  all.push_back(animalIcon("Icon/Rhino", false, {{30, 17}, 0.8f, 8}, [](Texture& t) {
    paint(t, segment({108, 40}, {116, 26}, 3), kInk);  // the horn on the snout
    paint(t, segment({100, 38}, {103, 31}, 2), kInk);
  }));
  all.push_back(crocodile());
}

Picture rifleIcon(int model) {
  // Longer barrels and bigger scopes for the later rifles.
  Picture t = kit::canvas("Icon/Weapon_R" + std::to_string(model), 256, 96);
  // Full barrel length in pixels: 122 for model 1 and 182 for model 6.
  const float barrel = 110 + 12.0f * static_cast<float>(model);
  const Vec4 wood{0.5f, 0.32f, 0.18f, 1}, steel{0.2f, 0.22f, 0.25f, 1};
  paint(*t, kit::unite(roundedBox({60, 56}, {44, 9}, 4), segment({20, 58}, {8, 74}, 9)), wood);
  // The box is centred so that its left end stays at x = 60 whatever the length; the muzzle is at
  // 182 for model 1 and 242 for model 6. Model 8 would reach 266, past the 256-pixel canvas.
  paint(*t, roundedBox({100 + barrel * 0.5f - 40, 50}, {barrel * 0.5f, 3.5f}, 2), steel);
  paint(*t, roundedBox({104, 36}, {22.0f + 2.0f * static_cast<float>(model), 6.0f + 0.5f * model}, 5), steel);
  paint(*t, segment({96, 58}, {100, 70}, 2), steel);  // the trigger guard's front
  return t;
}

// The border is a full rounded box in `edge`, and the gradient is laid over it in a box 4 pixels
// smaller on each side.
Picture button(const std::string& name, const Vec4& top, const Vec4& bottom, const Vec4& edge) {
  Picture t = kit::canvas(name, 192, 64);
  // A scratch canvas that only supplies the gradient's colours; it is not returned, so its name
  // never reaches the library.
  Picture fillT = kit::canvas(name + " fill", 192, 64);
  kit::verticalGradient(*fillT, top, bottom);
  paint(*t, roundedBox({96, 32}, {94, 30}, 14), edge);
  const auto inside = roundedBox({96, 32}, {90, 26}, 11);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 192; ++x) {
      // Signed distance from the pixel's centre to the inner box, negative inside.
      const float d = inside({x + 0.5f, y + 0.5f});
      if (d < 0.5f) {
        Vec4 c = fillT->pixel(x, y);
        // Turns distance into coverage, replacing the gradient's own alpha: 1 from half a pixel
        // inside, 0.5 on the outline and 0 half a pixel outside.
        c.w = std::min(1.0f, 0.5f - d);
        const Vec4 under = t->pixel(x, y);
        // At d = 0.2 coverage is 0.3, so the pixel is 30% gradient and 70% border, which keeps the
        // rounded corners smooth.
        t->setPixel(x, y, glm::mix(under, Vec4(c.x, c.y, c.z, 1), c.w));
      }
    }
  return t;
}

Picture panel(const std::string& name, const Vec4& color) {
  Picture t = kit::canvas(name, 128, 128);
  paint(*t, roundedBox({64, 64}, {63, 63}, 16), color);
  // Subtracting a box 3 pixels smaller leaves a thin outline, painted as a faint white rim.
  paint(*t, kit::subtract(roundedBox({64, 64}, {63, 63}, 16), roundedBox({64, 64}, {60, 60}, 14)),
        Vec4(1, 1, 1, 0.25f));
  return t;
}

Picture xray(bool on) {
  Picture t = kit::canvas(on ? "XRay/On" : "XRay/Off", 128, 128);
  const Vec4 glow = on ? Vec4(0.35f, 0.85f, 1, 1) : Vec4(0.45f, 0.5f, 0.55f, 1);
  paint(*t, circle({64, 64}, 60), on ? Vec4(0.05f, 0.15f, 0.25f, 1) : Vec4(0.15f, 0.15f, 0.17f, 1));
  paint(*t, kit::ring({64, 64}, 56, 3), glow);
  // A rib cage: a spine and three pairs of ribs, with the heart in red when the view is on.
  paint(*t, segment({64, 30}, {64, 98}, 3), glow);
  for (int i = 0; i < 3; ++i) {
    const float y = 44 + 14.0f * static_cast<float>(i);
    paint(*t, segment({64, y}, {40, y + 10}, 2.5f), glow);
    paint(*t, segment({64, y}, {88, y + 10}, 2.5f), glow);
  }
  // Painted after the ribs so that it lies over them.
  if (on) paint(*t, ellipse({72, 62}, {8, 10}), Vec4(0.95f, 0.2f, 0.3f, 1));
  return t;
}

Picture houseAd(int n) {
  // Indexed by n - 1, so `n` must be 1 to 3; anything else reads outside the array.
  static const Vec4 tops[3] = {{0.95f, 0.6f, 0.2f, 1}, {0.2f, 0.55f, 0.9f, 1}, {0.3f, 0.75f, 0.35f, 1}};
  Picture t = kit::canvas("HouseAd/" + std::to_string(n), 320, 180);
  kit::verticalGradient(*t, tops[n - 1], tops[n - 1] * Vec4(0.4f, 0.4f, 0.4f, 1));
  // A hill line and a big mark per card (a sun, a snowflake of lines, a target).
  paint(*t, ellipse({160, 230}, {260, 90}), Vec4(0, 0, 0, 0.35f));
  if (n == 1) paint(*t, circle({240, 60}, 30), Vec4(1, 0.95f, 0.7f, 1));
  if (n == 2)
    for (int i = 0; i < 3; ++i) {
      // Angles of 0, 60 and 120 degrees; each line runs both ways through the centre, so three
      // strokes give six arms.
      const float a = 3.14159f * static_cast<float>(i) / 3;
      paint(*t,
            segment({240 - 30 * std::cos(a), 70 - 30 * std::sin(a)},
                    {240 + 30 * std::cos(a), 70 + 30 * std::sin(a)}, 3),
            Vec4(1));
    }
  if (n == 3) {
    paint(*t, kit::ring({240, 70}, 30, 4), Vec4(1));
    paint(*t, circle({240, 70}, 8), Vec4(0.9f, 0.15f, 0.1f, 1));
  }
  paint(*t, roundedBox({90, 140}, {60, 18}, 9), kCream);  // the call to action
  return t;
}

// Scope reticles: black lines on a clear 256 x 256 picture, the aim point at the centre.
Picture reticle(const std::string& name, int style) {
  Picture t = kit::canvas(name, 256, 256);
  const Vec2 c{128, 128};
  const Vec4 ink{0, 0, 0, 1};
  // Styles 0 and 1 are matched by number, and any other value draws the circle and dot.
  if (style == 0) {  // duplex: thick outer posts, thin centre cross
    for (Vec2 d : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)}) {
      paint(*t, segment(c + d * 40.0f, c + d * 127.0f, 3), ink);
      paint(*t, segment(c + d * 2.0f, c + d * 40.0f, 0.7f), ink);
    }
  } else if (style == 1) {  // mil-dot: thin cross with dots every 16 pixels
    paint(*t, kit::unite(segment({0, 128}, {256, 128}, 0.7f), segment({128, 0}, {128, 256}, 0.7f)), ink);
    // The dots reach 96 pixels from the centre, from 32 to 224; the centre is skipped to keep the
    // aim point clear.
    for (int i = -6; i <= 6; ++i) {
      if (i == 0) continue;
      paint(*t, circle(c + Vec2(16.0f * i, 0), 2.2f), ink);
      paint(*t, circle(c + Vec2(0, 16.0f * i), 2.2f), ink);
    }
  } else {  // circle and dot
    paint(*t, kit::ring(c, 60, 1.2f), ink);
    paint(*t, circle(c, 2.5f), Vec4(0.85f, 0.1f, 0.05f, 1));
    // There is no upward direction in the list, so the view above the circle stays open.
    for (Vec2 d : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1)})
      paint(*t, segment(c + d * 60.0f, c + d * 127.0f, 1.2f), ink);
  }
  return t;
}

Picture crosshair() {
  Picture t = kit::canvas("Crosshair", 64, 64);
  const Vec2 c{32, 32};
  for (Vec2 d : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)}) {
    // The wider dark stroke goes first and shows as an outline around the white one, so the cross
    // reads on bright and dark ground; the middle 6 pixels each way stay empty.
    paint(*t, segment(c + d * 6.0f, c + d * 18.0f, 2.5f), Vec4(0, 0, 0, 0.6f));
    paint(*t, segment(c + d * 6.0f, c + d * 18.0f, 1.2f), Vec4(1));
  }
  return t;
}

std::vector<Picture> paintAll() {
  std::vector<Picture> all;
  animalIcons(all);
  for (int r = 1; r <= 6; ++r) all.push_back(rifleIcon(r));
  all.push_back(button("Button/Normal", {0.98f, 0.65f, 0.25f, 1}, {0.85f, 0.4f, 0.1f, 1}, kInk));
  // The shading runs the other way from the normal button, darker at the top.
  all.push_back(button("Button/Pressed", {0.75f, 0.35f, 0.08f, 1}, {0.9f, 0.5f, 0.15f, 1}, kInk));
  all.push_back(
      button("Button/Disabled", {0.6f, 0.6f, 0.6f, 1}, {0.45f, 0.45f, 0.45f, 1}, {0.3f, 0.3f, 0.3f, 1}));
  all.push_back(panel("Panel", {0.18f, 0.16f, 0.13f, 0.88f}));
  all.push_back(panel("Panel/Dark", {0.05f, 0.05f, 0.06f, 0.92f}));
  all.push_back(kit::canvas("Overlay/Fade", 4, 4, {0, 0, 0, 1}));
  // The player's rig looks this picture up by name for its hit overlay and goes without one if the
  // name is not found.
  Picture damage = kit::canvas("Overlay/Damage", 256, 144);
  kit::vignette(*damage, {0.75f, 0.02f, 0.02f, 0.85f}, 0.45f);
  all.push_back(damage);
  all.push_back(xray(true));
  all.push_back(xray(false));
  for (int n = 1; n <= 3; ++n) all.push_back(houseAd(n));
  all.push_back(reticle("Reticle/Duplex", 0));
  all.push_back(reticle("Reticle/MilDot", 1));
  all.push_back(reticle("Reticle/Circle", 2));
  all.push_back(crosshair());
  Picture noise = kit::canvas("Texture/Noise", 64, 64);
  kit::noiseFill(*noise, {0.85f, 0.85f, 0.85f, 1}, {1, 1, 1, 1}, 8, 5);
  all.push_back(noise);
  Picture bark = kit::canvas("Texture/Bark", 32, 64);
  kit::fill(*bark, [](float u, float v) {
    // Noise spans 6 units across but 1.5 along, so on 32 x 64 pixels a unit is about 5 wide and 43
    // tall, which draws it out into upright streaks.
    const float streak = kit::fractalNoise(u * 6, v * 1.5f, 3, 9);
    return glm::mix(Vec4(0.3f, 0.2f, 0.12f, 1), Vec4(0.5f, 0.36f, 0.22f, 1), streak);
  });
  all.push_back(bark);
  // The returned list lives until the loop ends, so its pictures can be moved out.
  for (Picture& p : paintHudPictures()) all.push_back(std::move(p));
  return all;
}

}  // namespace

// The order here differs from the painting order, so match entries by name and not by index.
const std::vector<std::string>& pictureNames() {
  static const std::vector<std::string> names = {
      "Icon/Deer",      "Icon/Ibex",      "Icon/Lion",       "Icon/Bear",      "Icon/Weapon_R1",
      "Icon/Weapon_R2", "Icon/Weapon_R3", "Icon/Weapon_R4",  "Icon/Weapon_R5", "Icon/Weapon_R6",
      "Button/Normal",  "Button/Pressed", "Button/Disabled", "Panel",          "Panel/Dark",
      "Overlay/Fade",   "Overlay/Damage", "XRay/On",         "XRay/Off",       "HouseAd/1",
      "HouseAd/2",      "HouseAd/3",      "Reticle/Duplex",  "Reticle/MilDot", "Reticle/Circle",
      "Crosshair",      "Texture/Noise",  "Texture/Bark",    "Icon/SnowDeer",  "Icon/SnowLion",
      "Icon/Buffalo",   "Icon/Fox",       "Icon/SnowFox",    "Icon/Leopard",   "Icon/Rhino",
      "Icon/Crocodile"};
  // Built once, on the first call, after `names`, which it copies before appending the hunt
  // display's names.
  static const std::vector<std::string> all = [] {
    std::vector<std::string> out = names;
    out.insert(out.end(), hudPictureNames().begin(), hudPictureNames().end());
    return out;
  }();
  return all;
}

void addPictures(engine::Engine& engine) {
  auto& art = engine.service<kit::ArtLibrary>();
  for (Picture& p : paintAll()) {
    // The sprite must be made before the move on the next line, which leaves `p` empty; sprite and
    // library then share one texture.
    art.add(std::make_shared<engine::Sprite>(p->name(), p));
    art.add(std::move(p));
  }
}

}  // namespace content
