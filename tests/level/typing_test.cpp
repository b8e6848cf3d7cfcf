// Typed text: both generations' briefing typers (pace, continue button, dismissal) and the general
// typewriter's steps.
#include <gtest/gtest.h>

#include <string>

#include "data/SO_Int.h"
#include "data/SO_MainManager.h"
#include "engine/audio/audio_source.h"
#include "level/TypeWriterEffect.h"
#include "level/VelmorScripts_TextTyper.h"
#include "level_fixture.h"
#include "rifle/Gun.h"

namespace {

using leveltest::LevelTest;

// The level must be stored before the scene is built, and the label text is set after it, so
// nothing done during the build can overwrite the starting text.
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
    // Counts frames rather than reading a clock. If the button never shows, the result is at least
    // `limit`, so a caller has to check the button or an upper bound to notice.
    float t = 0;
    while (!scene.button->activeSelf() && t < limit) {
      step();
      t += kFrame;
    }
    return t;
  }
};

// With 20 letters and a pause of 0.05 seconds, the pauses alone take about one second. The button
// must therefore still be hidden at 0.5 seconds, and the upper bound allows three frames of
// overhead per letter.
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

// The finished label reads "Old Go", which never equals the message "Go", so the end of typing
// can't be detected by comparing the two.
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
  // Frames keep running at scale 0, but the letter pause stops counting. Unpaused, five letters
  // need only about a quarter of a second plus their frames, so one second would be enough to
  // finish.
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
  // Counts the lines instead of using logged(), because an error repeated on later frames must
  // fail the test. Two letters finish early in the one second stepped, leaving many frames in
  // which a repeat would show.
  int errors = 0;
  for (const auto& line : logs().lines())
    if (line.text.find("continue button") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
}

class TypeWriterTest : public testsupport::EngineTest {};

// The step is 0.1 seconds and the first prefix is the empty one: "" at once, "a" by 0.15 and "ab"
// by 0.25, when the sound stops too. Sampling halfway between steps keeps frame rounding from
// changing the result.
TEST_F(TypeWriterTest, ShowsEachPrefixAtItsStepThenSilences) {
  auto& o = eng().createObject("Typewriter");
  auto& audio = o.addComponent<engine::AudioSource>();
  // Starts off, so that finding it enabled later shows ShowText() switched it on.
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
  // Called while "xyz" is still at "x". The label must go on to "q" and not "xy", so the new call
  // has to end the earlier run as well as clear the text.
  fx.ShowText("q", &label);
  EXPECT_EQ(label.text(), "");
  stepSeconds(0.15f);
  EXPECT_EQ(label.text(), "q");
  EXPECT_EQ(fx.currentText, "q");
}

}  // namespace

namespace {

// The second-generation typer on a small briefing panel, with the profile paying 750 a level.
class SecondTypingTest : public testsupport::EngineTest {
 protected:
  // The static flag outlives each test and is cleared first. The profile is registered before the
  // typer exists, and FncStart() is called by hand at the end, after all the typer's fields are
  // wired.
  void SetUp() override {
    EngineTest::SetUp();
    VelmorScripts::TextTyper::chkTrue = false;
    auto profile = std::make_shared<VelmorScripts::SO_MainManager>();
    auto reward = std::make_shared<VelmorScripts::SO_Int>();
    reward->Value = 750;
    profile->UseDefaultLevelPassReward = true;
    profile->DefaultLevelPassReward = reward;
    rewardAsset = reward;
    eng().assets().add("SO_MainManager", profile, "SO_MainManager");

    auto& ui = eng().createObject("Canvas");
    canvas = &ui.addComponent<engine::Canvas>();
    instructions = &eng().createObject("Instructions", &ui.transform());
    instructions->setActive(false);
    label = &eng().createObject("Description", &instructions->transform()).addComponent<engine::Label>();
    reward_ = &eng().createObject("Reward", &instructions->transform()).addComponent<engine::Label>();
    button = &eng().createObject("Continue", &instructions->transform());
    button->setActive(false);
    rig = &eng().createObject("ControlsRig");
    rig->setActive(false);
    auto& rifle = eng().createObject("Rifle");
    gun = &rifle.addComponent<Footsteps::Gun>();
    typer = &eng().createObject("LevelsManager").addComponent<VelmorScripts::TextTyper>();
    typer->textComp = label;
    typer->txtReward = reward_;
    typer->Instructions = instructions;
    typer->button = button;
    typer->ControlsRig = rig;
    typer->activeGun = gun;
    typer->FncStart();
  }
  // Shares ownership of the reward, so it lives at least as long as the fixture.
  std::shared_ptr<VelmorScripts::SO_Int> rewardAsset;
  VelmorScripts::TextTyper* typer = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::SceneObject *instructions = nullptr, *button = nullptr, *rig = nullptr;
  engine::Label *label = nullptr, *reward_ = nullptr;
  Footsteps::Gun* gun = nullptr;
};

TEST_F(SecondTypingTest, TypesTheDescriptionShowsTheRewardAndReleasesTheRifle) {
  // SetUp() has already run FncStart(), so the rifle is held back before any briefing is typed.
  EXPECT_FALSE(gun->enabled());
  label->setText("> ");  // not empty: the button still shows when the text is in
  typer->Messenger("Hunt");
  EXPECT_TRUE(instructions->activeSelf());
  EXPECT_EQ(reward_->text(), "750");
  // The first letter is added inside Messenger() itself, before any frame runs, and goes after the
  // text already in the label.
  EXPECT_EQ(label->text(), "> H");
  step(5);
  EXPECT_FALSE(button->activeSelf());
  stepSeconds(1.0f);
  EXPECT_EQ(label->text(), "> Hunt");
  EXPECT_TRUE(button->activeSelf());

  typer->DeActive();
  EXPECT_TRUE(VelmorScripts::TextTyper::chkTrue);
  EXPECT_TRUE(gun->enabled());
  EXPECT_TRUE(rig->activeSelf());
  EXPECT_FALSE(instructions->activeSelf());
  // The typer was given no canvas; the one that stops taking input is the parent of its
  // Instructions object.
  EXPECT_FALSE(canvas->inputEnabled());
}

}  // namespace
