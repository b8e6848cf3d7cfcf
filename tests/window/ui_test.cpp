// The UI as the window draws it, and a click that arrives as an SDL mouse event.
#include <gmock/gmock.h>

#include "engine/input/input.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/overlay.h"
#include "window_fixture.h"

namespace {

using engine::Rect;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using windowtest::near;
using windowtest::WindowTest;

// The window's mouse as the input service's pointer: what an SDL input source does, reduced to
// the left button (motion is left out: other windows on a shared test display move the real
// pointer).
class SdlMouse : public engine::InputSource {
 public:
  // The height is taken once and used for the flip in sample(), so it has to match the window for
  // as long as this source is in use.
  explicit SdlMouse(int screenHeight) : height_(screenHeight) {}
  void handle(const SDL_Event& e) {
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
      at_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      // Any button moves the pointer, but only the left one changes the held state, so releasing
      // another button doesn't end a left press.
      if (e.button.button == SDL_BUTTON_LEFT) held_ = e.type == SDL_MOUSEBUTTONDOWN;
    }
  }
  void sample(engine::InputState& s) override {
    // A pointer is reported even before the first event; at_ is then (0, 0), which the flip turns
    // into the top-left corner.
    s.hasPointer = true;
    // With a height of 240, SDL's row 0 becomes 239 and row 239 becomes 0; without the - 1 the top
    // row would land outside the screen.
    s.pointer = {at_.x, static_cast<float>(height_) - 1 - at_.y};  // SDL's y grows downwards
    // The button is merged with what the state already holds, so this source can add a press but
    // not cancel one. The pointer above is simply overwritten.
    s.mouse[0] = s.mouse[0] || held_;
  }

 private:
  int height_;
  Vec2 at_{0};
  bool held_ = false;
};

class UiTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // A skip in the base SetUp returns only from there, so it has to be checked before anything is
    // created.
    if (IsSkipped()) return;
    // Clearing to black leaves the UI as the only source of light in the frame, which is what lets
    // the tests count bright pixels.
    auto& cam = eng().createObject("Camera").addComponent<engine::Camera>();
    cam.setClearMode(engine::ClearMode::SolidColor);
    cam.setBackgroundColor({0, 0, 0, 1});
  }
  SceneObject& canvas(int sortOrder = 0) {
    SceneObject& o = eng().createObject("Canvas");
    o.addComponent<engine::Canvas>().setSortOrder(sortOrder);
    return o;
  }
  // A child placed at `pixels` (lower-left origin) of a full-screen canvas.
  SceneObject& child(SceneObject& parent, Rect pixels) {
    SceneObject& o = eng().createObject("Child", &parent.transform());
    o.addComponent<engine::UIRect>().set({0, 0}, {0, 0}, {0, 0}, pixels.position(), pixels.size());
    return o;
  }
  engine::Image& image(SceneObject& parent, Rect pixels, Vec4 colour) {
    auto& img = child(parent, pixels).addComponent<engine::Image>();
    img.setColor(colour);
    return img;
  }
  engine::FrameImage draw() {
    frame(2);
    return capture();
  }
  // Pixels in the rectangle brighter than `level` in red.
  static int lit(const engine::FrameImage& img, Rect r, float level = 100) {
    // The upper edges are exclusive: {20, 150, 280, 60} covers x 20..299 and y 150..209. pixel()
    // doesn't check its range, so the rectangle must lie within the image. Reading red alone is
    // enough for white text.
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
        n += pixel(img, x, y).x > level;
    return n;
  }
};

TEST_F(UiTest, AnSdlClickReachesTheButtonsListener) {
  // The window's handler and the input service share this one object: the handler records events
  // as they are pumped, and the service samples the result. The handler's copy of the pointer
  // keeps it alive after this function returns.
  auto mouse = std::make_shared<SdlMouse>(window().drawableHeight());
  eng().service<engine::Input>().addSource(mouse);
  window().addEventHandler([mouse](const SDL_Event& e) { mouse->handle(e); });
  SceneObject& root = canvas();
  SceneObject& b = child(root, {100, 60, 80, 40});
  b.addComponent<engine::Image>();
  int clicks = 0;
  b.addComponent<engine::Button>().onClick.add([&] { ++clicks; });
  frame();
  // This only queues the event. The next frame() pumps it to the handler first and then steps the
  // engine, so the step sees the new state.
  auto press = [&](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window().sdlWindow());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  };
  const int top = window().drawableHeight() - 1;
  // Outside the button (above it), then on it: the screen's y is flipped from SDL's.
  press(SDL_MOUSEBUTTONDOWN, 140, top - 150);
  // Press and release need a frame each. Pumped together, the release would clear held_ before it
  // was sampled, and no press would be seen.
  frame();
  press(SDL_MOUSEBUTTONUP, 140, top - 150);
  frame();
  EXPECT_EQ(clicks, 0);
  // The flip gives y = 239 - (239 - 80) = 80, so the pointer is at (140, 80), the centre of a
  // button spanning x 100..180 and y 60..100. The earlier click came out at y = 150, above it.
  press(SDL_MOUSEBUTTONDOWN, 140, top - 80);
  frame();
  press(SDL_MOUSEBUTTONUP, 140, top - 80);
  frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, LabelsShowTheirGlyphsAlignedAndWrapped) {
  SceneObject& root = canvas();
  auto& label = child(root, {20, 150, 280, 60}).addComponent<engine::Label>();
  label.setText("Longshot");
  label.setFontSize(28);
  label.setColor({1, 1, 1, 1});
  engine::FrameImage img = draw();
  const int inText = lit(img, {20, 150, 280, 60});
  EXPECT_GT(inText, 150) << "the glyphs cover part of the label";
  EXPECT_LT(inText, 280 * 60 / 2) << "but not all of it";
  // The limit drops from 100 to 20 where darkness is expected, so that faint glyph edges count
  // too. The strip ends 10 pixels below the label's lower edge.
  EXPECT_EQ(lit(img, {0, 0, 320, 140}, 20), 0) << "nothing outside the label";
  EXPECT_GT(lit(img, {20, 150, 60, 60}), 0) << "upper left: starts at the left edge";

  label.setAlignment(engine::TextAlign::UpperRight);
  img = draw();
  // The label spans x 20..300, so the left 60 pixels stay dark only if the word is narrower than
  // 220 pixels and has really moved right.
  EXPECT_EQ(lit(img, {20, 150, 60, 60}, 20), 0);
  EXPECT_GT(lit(img, {240, 150, 60, 60}), 0);

  label.setAlignment(engine::TextAlign::UpperLeft);
  label.setText("one two three four five six seven");
  img = draw();
  // 28 px lines from the top of the label: the first within y 180..210, the next below it.
  EXPECT_GT(lit(img, {20, 180, 280, 30}), 0) << "the first line";
  // This strip covers y 145..176, below the first line's and reaching 5 pixels under the label, so
  // low parts of the second line count as well.
  EXPECT_GT(lit(img, {20, 145, 280, 32}), 0) << "wrapped onto a second line below";
  // The text and the alignment stay as they were, so light in the lower strip could only come from
  // wrapping.
  label.setWrap(false);
  img = draw();
  EXPECT_EQ(lit(img, {20, 140, 280, 37}, 20), 0) << "one line without wrapping";
}

TEST_F(UiTest, ImageFillsShowTheirPart) {
  struct Case {
    const char* name;
    engine::FillMethod method;
    float amount;
    // Judging by the cases, 0 fills from the left and 1 from the right or the top; the radial fill
    // starts at the top and runs clockwise, so a quarter is the upper right and three quarters
    // leave out the upper left.
    int origin;
    std::vector<Vec2> filled, empty;  // offsets in the 100 x 100 image, from its lower-left
  };
  using engine::FillMethod;
  const Case cases[] = {
      {"left half", FillMethod::Horizontal, 0.5f, 0, {{20, 50}}, {{80, 50}}},
      {"right half", FillMethod::Horizontal, 0.5f, 1, {{80, 50}}, {{20, 50}}},
      {"top quarter", FillMethod::Vertical, 0.25f, 1, {{50, 90}}, {{50, 60}, {50, 10}}},
      {"radial quarter", FillMethod::Radial360, 0.25f, 0, {{80, 80}}, {{20, 80}, {20, 20}, {80, 20}}},
      {"radial three quarters", FillMethod::Radial360, 0.75f, 0, {{80, 80}, {80, 20}, {20, 20}}, {{20, 80}}},
      {"nothing", FillMethod::Radial360, 0, 0, {}, {{80, 80}, {20, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases draw at the same place, so an image left from the last one would show through: the
    // left half would light the point that the right half expects to be dark.
    TearDown();
    SetUp();
    if (IsSkipped()) return;
    SceneObject& root = canvas();
    auto& img = image(root, {100, 60, 100, 100}, {1, 1, 1, 1});
    img.setFillMethod(c.method);
    img.setFillAmount(c.amount);
    img.setFillOrigin(c.origin);
    engine::FrameImage shot = draw();
    // Offsets are moved by the image's corner, so {20, 50} is read at pixel (120, 110). The last
    // case has no filled points and is checked for darkness alone.
    for (Vec2 p : c.filled) EXPECT_GT(pixel(shot, 100 + p.x, 60 + p.y).x, 200) << p.x << "," << p.y;
    for (Vec2 p : c.empty) EXPECT_LT(pixel(shot, 100 + p.x, 60 + p.y).x, 20) << p.x << "," << p.y;
  }
}

TEST_F(UiTest, CanvasesGroupsScalingAndPicturesCompose) {
  // Created first but sorted above: the green canvas covers the red one.
  SceneObject& above = canvas(5);
  image(above, {0, 0, 40, 40}, {0, 1, 0, 1});
  SceneObject& below = canvas(1);
  image(below, {0, 0, 80, 40}, {1, 0, 0, 1});
  // A reference resolution of twice the screen halves everything placed in canvas units.
  SceneObject& scaled = canvas(2);
  // For a 320 x 240 screen the reference is 640 x 480, so the image at (200, 200) with size 100
  // lands at (100, 100) with size 50.
  scaled.getComponent<engine::Canvas>()->setReferenceResolution(
      {2.0f * window().drawableWidth(), 2.0f * window().drawableHeight()});
  image(scaled, {200, 200, 100, 100}, {0, 0, 1, 1});
  // A group at half opacity over black.
  SceneObject& faded = canvas(3);
  faded.addComponent<engine::UIGroup>().setAlpha(0.5f);
  image(faded, {200, 20, 40, 40}, {1, 1, 1, 1});
  // A picture from a 2 x 1 texture: its left texel yellow, its right one cyan.
  auto tex = std::make_shared<engine::Texture>("Pair", 2, 1);
  tex->setPixel(0, 0, {1, 1, 0, 1});
  tex->setPixel(1, 0, {0, 1, 1, 1});
  // The picture goes on the red image's canvas, well away from the other shapes, so the sorting
  // can't affect its pixels.
  image(below, {260, 180, 40, 20}, {1, 1, 1, 1}).setSprite(std::make_shared<engine::Sprite>("Pair", tex));
  engine::FrameImage img = draw();
  // Green covers the left half of the red image. The first point lies in the overlap and tests the
  // order; the second, at x = 60, shows that the red one was drawn at all.
  EXPECT_TRUE(near(pixel(img, 20, 20), {0, 255, 0}));
  EXPECT_TRUE(near(pixel(img, 60, 20), {255, 0, 0}));
  EXPECT_TRUE(near(pixel(img, 125, 125), {0, 0, 255})) << "placed at (100, 100) pixels, 50 x 50";
  // These two points lie 5 pixels to either side of the scaled image, which spans x 100..150, so a
  // wrong scale or offset shows up.
  EXPECT_TRUE(near(pixel(img, 95, 125), {0, 0, 0}));
  EXPECT_TRUE(near(pixel(img, 155, 125), {0, 0, 0}));
  // Half of white over black is 255 x 0.5 = 127.5. The group sits on the canvas object, so its
  // alpha has to reach the child image.
  EXPECT_TRUE(near(pixel(img, 220, 40), {128, 128, 128}, 8));
  // The two texels are stretched to 20 pixels each, with centres near x = 270 and 290. Sampling
  // close to the outer ends stays clear of any blend between them.
  const Vec3 left = pixel(img, 262, 190), right = pixel(img, 297, 190);
  EXPECT_TRUE(near(left, {255, 255, 0}, 10)) << left.x << " " << left.y << " " << left.z;
  EXPECT_TRUE(near(right, {0, 255, 255}, 10)) << right.x << " " << right.y << " " << right.z;
}

TEST_F(UiTest, OverlayDrawsFromTheTopLeftInFewDrawCalls) {
  SceneObject& root = canvas();
  // Images, text and overlay shapes are mixed on purpose: the count at the end holds only if they
  // all share one batch.
  for (int i = 0; i < 30; ++i) image(root, {i * 10.0f, 0, 8, 8}, {0.2f, 0.2f, 0.2f, 1});
  for (int i = 0; i < 10; ++i) {
    auto& l = child(root, {0, 100 + i * 12.0f, 300, 12}).addComponent<engine::Label>();
    l.setText("label " + std::to_string(i));
    l.setFontSize(10);
  }
  struct Drawer : engine::Component {
    void onOverlay() override {
      auto& o = engine().service<engine::Overlay>();
      // Overlay rows count from the top: 10..29 here, so the centre is row 20, which is y = 239 -
      // 20 = 219 in a frame 240 high.
      o.drawRect({10, 10, 20, 20}, {1, 0, 1, 1});
      o.drawText({40, 10, 200, 30}, "overlay", {1, 1, 1, 1}, 16);
    }
  };
  eng().createObject("Drawer").addComponent<Drawer>();
  engine::FrameImage img = draw();
  const int top = img.height - 1;
  EXPECT_TRUE(near(pixel(img, 20, top - 20), {255, 0, 255}));
  // The text box covers rows 10..39 from the top. Its lower edge is therefore at y = 240 - 40 =
  // 200 counted from the bottom, which is the corner lit() expects.
  EXPECT_GT(lit(img, {40, static_cast<float>(img.height - 40), 200, 30}), 20);
  // The camera clears to a plain colour and the scene has no meshes, so no sky or object adds a
  // draw to the UI's one.
  EXPECT_EQ(window().frameStats().drawCalls, 1) << "images, labels and the overlay in one draw";
}

}  // namespace
