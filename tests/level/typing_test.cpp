// Typed text: the briefing typer's pace and continue button, and the general typewriter's steps.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "level/TypeWriterEffect.h"
#include "level_fixture.h"

namespace {

using leveltest::LevelTest;

class TypingTest : public LevelTest {
 protected:
  // A scene without an objective (level 11), so only the test's briefing is typed.
  void build(const std::string& labelStart = "") {
    storeLevel(0, 11);
    scene.build(eng());
    scene.briefing->setText(labelStart);
  }
  // Real seconds stepped until the continue button shows (at most `limit`).
  float secondsUntilButton(float limit) {
    float t = 0;
    while (!scene.button->activeSelf() && t < limit) {
      step();
      t += kFrame;
    }
    return t;
  }
};

TEST_F(TypingTest, BriefingTakesALetterPauseAndAFramePerLetter) {
  build();
  const std::string text = "Hunt down the buffal";  // 20 letters
  scene.typer->Messenger(text);
  EXPECT_TRUE(scene.instructions->activeSelf());
  stepSeconds(0.5f);
  EXPECT_FALSE(scene.button->activeSelf());
  EXPECT_EQ(text.rfind(scene.briefing->text(), 0), 0u);  // a prefix of the briefing so far
  float t = 0.5f + secondsUntilButton(5.0f);
  EXPECT_EQ(scene.briefing->text(), text);
  // The last letter comes after 19 whole pauses (a frame and letterPause each); its own pause
  // ends the typing.
  EXPECT_GE(t, 19 * (0.05f + kFrame));
  EXPECT_LT(t, 20 * (0.05f + 3 * kFrame));
}

TEST_F(TypingTest, LabelThatDoesNotStartEmptyStillShowsTheButton) {
  build("Old ");
  scene.typer->Messenger("Go");
  secondsUntilButton(2.0f);
  EXPECT_TRUE(scene.button->activeSelf());
  EXPECT_EQ(scene.briefing->text(), "Old Go");
}

TEST_F(TypingTest, TypingStandsStillWhilePaused) {
  build();
  scene.typer->Messenger("Pause");
  step(2);
  std::string before = scene.briefing->text();
  eng().time().setScale(0);
  stepSeconds(1.0f);
  EXPECT_EQ(scene.briefing->text(), before);
  EXPECT_FALSE(scene.button->activeSelf());
}

TEST_F(TypingTest, MissingButtonIsOneContentError) {
  build();
  scene.typer->button = nullptr;
  scene.typer->Messenger("Hi");
  stepSeconds(1.0f);
  int errors = 0;
  for (const auto& line : logs().lines())
    if (line.text.find("continue button") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
}

class TypeWriterTest : public testsupport::EngineTest {};

TEST_F(TypeWriterTest, ShowsEachPrefixAtItsStepThenSilences) {
  auto& o = eng().createObject("Typewriter");
  auto& audio = o.addComponent<engine::AudioSource>();
  audio.setEnabled(false);
  auto& fx = o.addComponent<level::TypeWriterEffect>();
  auto& label = eng().createObject("Label").addComponent<engine::Label>();
  EXPECT_EQ(level::TypeWriterEffect::Instance.get(), &fx);

  fx.ShowText("ab", &label);
  EXPECT_EQ(label.text(), "");
  EXPECT_TRUE(audio.enabled());
  stepSeconds(0.05f);
  EXPECT_EQ(label.text(), "");
  stepSeconds(0.1f);
  EXPECT_EQ(label.text(), "a");
  EXPECT_TRUE(audio.enabled());
  stepSeconds(0.1f);
  EXPECT_EQ(label.text(), "ab");
  EXPECT_FALSE(audio.enabled());

  fx.ShowText("xyz", &label);  // restarts from the empty text
  EXPECT_EQ(label.text(), "");
  EXPECT_TRUE(audio.enabled());
  stepSeconds(0.15f);
  EXPECT_EQ(label.text(), "x");
  fx.ShowText("q", &label);
  EXPECT_EQ(label.text(), "");
  stepSeconds(0.15f);
  EXPECT_EQ(label.text(), "q");
  EXPECT_EQ(fx.currentText, "q");
}

}  // namespace
