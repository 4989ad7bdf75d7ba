/*
 * Plays the game through its real scenes to check settings, saved progress, pausing, the tutorial
 * and the rating page. Tests first call ToHub or ToBattle, which start the game on the fixture's
 * folder and run frames until the wanted scene is active. The persistence tests then end the run
 * with Kill, which writes nothing more, and start again on the same folder, so what they read back
 * must have reached the file. Object pointers belong to one run and are looked up again after a
 * restart.
 */
#include <gtest/gtest.h>

#include "core/Currency.h"
#include "core/GameGPS.h"
#include "core/GameLoadManager.h"
#include "core/SDialogManager.h"
#include "core/SceneNames.h"
#include "core/TutorialFlags.h"
#include "platform/engine/Time.h"
#include "platform/ui/Slider.h"
#include "presentation/GuideView.h"
#include "presentation/SettingsScript.h"
#include "presentation/Tutorial.h"
#include "tests/scenes/GameRun.h"
#include "tests/support/TempDir.h"

namespace {

using namespace platform;
using presentation::SettingsScript;

class PresentationScenes : public testing::Test {
  protected:
    void TearDown() override {
        gamerun::Kill();
        Paths::SetDataDir({});
    }
    void ToHub() {
        gamerun::Start(dir.path());
        ASSERT_TRUE(gamerun::RunUntilScene(core::kHubScene));
        gamerun::Frames(2);
    }
    // Goes by way of the loading scene. NameScene must be set before that scene loads, as it names
    // the scene to go on to.
    void ToBattle() {
        ToHub();
        core::GameLoadManager::NameScene = core::kBattleScene;
        SceneManager::LoadScene(core::kLoadingScene);
        ASSERT_TRUE(gamerun::RunUntilScene(core::kBattleScene));
        gamerun::Frames(2);
    }
    static SettingsScript* Settings() { return GameObject::FindObjectOfType<SettingsScript>(); }
    // Gives null when the scene has no settings object, so callers assert on it before reading the
    // value.
    static Slider* MusicSlider() { return Settings() ? Settings()->sliderMusic.get() : nullptr; }
    testsupport::TempDir dir;
};

TEST_F(PresentationScenes, TheSettingsPersistAcrossRestarts) {
    ToHub();
    ASSERT_NE(Settings(), nullptr);
    EXPECT_FALSE(Settings()->Panel->activeSelf());
    gamerun::Tap(gamerun::Point("HubCanvas/SettingsButton"));
    ASSERT_TRUE(SettingsScript::isOpen);
    ASSERT_NE(MusicSlider(), nullptr);
    // The player taps a quarter along the music slider and mutes the sound.
    gamerun::Tap(gamerun::Point("SettingsCanvas/Panel/bg/sliderMusic", 0.25f));
    // The tap lands near 0.25, not exactly on it. The value actually reached is kept, so the check
    // after the restart can be exact.
    float music = MusicSlider()->value();
    EXPECT_NEAR(music, 0.25f, 0.06f);
    gamerun::Tap(gamerun::Point("SettingsCanvas/Panel/bg/soundMute"));
    EXPECT_TRUE(core::GameGPS::GetBool("muteSound"));
    // Gives the mute change one more frame before the run is cut off.
    gamerun::Frames(1);
    gamerun::Kill();

    ToHub();
    ASSERT_NE(MusicSlider(), nullptr);
    EXPECT_FLOAT_EQ(MusicSlider()->value(), music);
    EXPECT_TRUE(core::GameGPS::GetBool("muteSound"));
    EXPECT_FLOAT_EQ(core::GameGPS::GetFloat("audioSourceMusic", -1), music);
}

TEST_F(PresentationScenes, ProgressIsSavedFromTheFirstStart) {
    ToBattle();
    EXPECT_TRUE(core::TutorialFlags::isOverTut) << "the tutorial of the scene counts as seen";
    core::Currency::PlusGold(120);  // what a run earns, saved as it comes
    gamerun::Frames(1);
    gamerun::Kill();

    ToHub();
    // Read from the store with a default of 0, so a missing record fails. The folder began empty,
    // so the 120 earned is the whole amount.
    EXPECT_EQ(core::GameGPS::GetFloat(core::Currency::kGold, 0), 120);
}

TEST_F(PresentationScenes, TheBattlesPauseButtonStopsTimeUntilResumed) {
    ToBattle();
    ASSERT_NE(GameObject::Find("Canvas/PauseButton"), nullptr);
    gamerun::Tap(gamerun::Point("Canvas/PauseButton"));
    EXPECT_TRUE(SettingsScript::isOpen);
    EXPECT_EQ(Time::timeScale(), 0);
    // Frames still run at time scale 0, so the close button can take this tap and set time going
    // again.
    gamerun::Tap(gamerun::Point("SettingsCanvas/Panel/bg/closeButton"));
    EXPECT_FALSE(SettingsScript::isOpen);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(PresentationScenes, TheTutorialFramesFindTheirControls) {
    // Both flags are set before the start, since the tutorial must already exist when ToHub
    // returns.
    presentation::Tutorial::showOnStart = true;
    core::TutorialFlags::isOverTut = false;
    ToHub();
    auto tut = presentation::Tutorial::instance;
    ASSERT_TRUE(tut);
    // 61 frames are just over one second, by which time the tutorial must be showing.
    gamerun::Frames(61);
    ASSERT_TRUE(tut->showing());
    // The steps whose controls the hub has now light them up.
    for (int step = 1; step < 10; ++step) {
        // Advances first, so the loop checks steps 1 to 9 and leaves the opening step 0 alone. A
        // frame must be active exactly when its target is found, so steps without a control here
        // expect a hidden frame.
        tut->NextStage();
        const std::string& target = tut->frameTargets[size_t(step)];
        bool exists = GameObject::Find(target) != nullptr;
        EXPECT_EQ(tut->StageFrames[size_t(step)]->activeSelf(), exists) << target;
    }
}

TEST_F(PresentationScenes, TheRatingPageHasEverythingTheDialogUses) {
    ToHub();
    gamerun::Frames(40);
    auto d = core::SDialogManager::instance().OpenDialog<presentation::GuideView>();
    gamerun::Frames(1);
    for (auto& s : d->starObjs) EXPECT_TRUE(s);
    for (auto& t : d->textObjs) EXPECT_TRUE(t);
    // A player's tap on the fourth star.
    Transform* star = d->panel()->Find("bg/Image/star4");
    ASSERT_NE(star, nullptr);
    Rect r = star->gameObject()->GetComponent<RectTransform>()->screenRect();
    gamerun::Tap({r.x + r.width / 2, r.y + r.height / 2});
    // The index counts from one: star4 gives 4, not 3.
    EXPECT_EQ(d->currentSelectIndex, 4);
}

}  // namespace
