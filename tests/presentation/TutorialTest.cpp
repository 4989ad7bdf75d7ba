/*
 * Runs the tutorial overlay in small scenes and checks when it shows, what each step displays and
 * what it leaves in the save store. Load registers a scene builder, loads it and steps two frames,
 * after which tut points at the live overlay. Tests then advance time with Frames and steps with
 * NextStage, reading text, frames and shades back from the overlay. The switch showOnStart and the
 * flags in TutorialFlags are static, so a test sets the ones it depends on before Load, since the
 * overlay reads them when it starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameGPS.h"
#include "core/SceneNames.h"
#include "core/TutorialFlags.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/Tutorial.h"
#include "tests/support/TempDir.h"

namespace {

using namespace platform;
using presentation::Tutorial;

// A scene with two controls and an overlay of `frames` frames built as the game does.
class TutorialScene : public testing::Test {
  protected:
    void SetUp() override {
        Paths::SetDataDir(dir.path());
        PlayerPrefs::Open(dir.path() / "settings.db");
    }
    void TearDown() override {
        PlayerPrefs::Close();
        Paths::SetDataDir({});
    }
    void Load(const char* scene, int frames, std::vector<std::string> targets) {
        // The builder does not run here but when the scene is loaded. It therefore copies the
        // frame count and targets, and captures this to hand back tut, which stays null until the
        // scene is built.
        SceneManager::RegisterScene(scene, [this, frames, targets] {
            GameObject* canvas = GameObject::Create("HubCanvas");
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<RectTransform>()->Stretch();
            // Together with its parent this makes the path HubCanvas/BagButton, which a test
            // passes as a frame target and looks up again; renaming either object breaks both.
            GameObject* bag = GameObject::Create("BagButton", &canvas->transform());
            bag->AddComponent<RectTransform>()->Place({0, 0}, {150, 70}, {200, 72});

            GameObject* root = GameObject::Create("TutorialCanvas");
            root->AddComponent<Canvas>();
            root->AddComponent<RectTransform>()->Stretch();
            tut = root->AddComponent<Tutorial>();
            GameObject* block = GameObject::Create("NonTouch", &root->transform());
            tut->NonTouch = Ref<GameObject>(block);
            GameObject* panel = GameObject::Create("Panel", &root->transform());
            panel->AddComponent<RectTransform>()->Stretch();
            tut->Panel = Ref<GameObject>(panel);
            // The four shades dim the panel around the framed control. Their order matters, as the
            // hub test takes index 1 for the one below the frame.
            for (int i = 0; i < 4; ++i) {
                GameObject* s = GameObject::Create("shade", &panel->transform());
                s->AddComponent<RectTransform>();
                tut->shades[size_t(i)] = Ref<GameObject>(s);
            }
            for (int i = 0; i < frames; ++i) {
                GameObject* f = GameObject::Create("frame", &panel->transform());
                f->AddComponent<RectTransform>();
                tut->StageFrames.push_back(Ref<GameObject>(f));
            }
            tut->frameTargets = targets;
            GameObject* box = GameObject::Create("Box", &panel->transform());
            box->AddComponent<RectTransform>();
            tut->Box = Ref<GameObject>(box);
            tut->textOnPanel = Ref<Text>(box->AddComponent<Text>());
        });
        SceneManager::LoadScene(scene);
        Frames(2);  // built, then started
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(1.0f / 60);
    }
    int ShownFrame() const {
        // Stays -1 when no frame is active, which is the expected result for a step that points at
        // nothing.
        int shown = -1;
        for (size_t i = 0; i < tut->StageFrames.size(); ++i)
            if (tut->StageFrames[i]->activeSelf()) shown = static_cast<int>(i);
        return shown;
    }
    testsupport::TempDir dir;
    Tutorial* tut = nullptr;
};

TEST_F(TutorialScene, AsShippedItNeverShowsAndSavingWorksFromTheStart) {
    // Set to false first, so that finding it true after Load proves the overlay's start changed
    // it. Here showOnStart is not touched, unlike in the tests that want the overlay visible.
    core::TutorialFlags::isOverTut = false;
    Load(core::kHubScene, 10, {});
    EXPECT_TRUE(core::TutorialFlags::isOverTut);
    EXPECT_TRUE(core::TutorialFlags::isOverTutBattle);
    Frames(120);
    EXPECT_FALSE(tut->showing());
    EXPECT_FALSE(tut->NonTouch->activeSelf());
    core::GameGPS::SetInt("lvlMax", 2);
    core::GameGPS::Save();
    // The profile key appears once Save is allowed to write, so it tells a real save from one held
    // back by a running tutorial.
    EXPECT_TRUE(PlayerPrefs::HasKey("profile"));
}

TEST_F(TutorialScene, TheHubTutorialWalksItsTenStepsAndIsRemembered) {
    Tutorial::showOnStart = true;
    core::TutorialFlags::isOverTut = false;
    // The bag button is the third target, index 2, and so belongs to step 2. Steps after it have
    // no target in this list and still have to work.
    Load(core::kHubScene, 10, {"", "", "HubCanvas/BagButton"});
    EXPECT_TRUE(tut->NonTouch->activeSelf()) << "input blocked for the first second";
    EXPECT_FALSE(tut->showing());
    // Just over one second of steps, which takes the overlay past its blocked opening second.
    Frames(61);
    ASSERT_TRUE(tut->showing());
    EXPECT_FALSE(tut->NonTouch->activeSelf());
    EXPECT_EQ(tut->textOnPanel->text, Tutorial::TextsFor(true)[0]);
    EXPECT_EQ(ShownFrame(), -1) << "step 0 points at nothing";
    EXPECT_FALSE(PlayerPrefs::HasKey("profile")) << "no saving during the tutorial";

    // From step 0 two calls lead to step 2, the one with a target to frame.
    tut->NextStage();
    tut->NextStage();
    EXPECT_EQ(ShownFrame(), 2);
    EXPECT_EQ(tut->textOnPanel->text, Tutorial::TextsFor(true)[2]);
    // The frame surrounds the bag button, the dim leaves it clear.
    Rect frame = RectTransform::Resolve(tut->StageFrames[2].get()).CanvasRect();
    Rect bag = RectTransform::Resolve(GameObject::Find("HubCanvas/BagButton")).CanvasRect();
    EXPECT_LT(frame.x, bag.x);
    EXPECT_GT(frame.x + frame.width, bag.x + bag.width);
    Rect below = RectTransform::Resolve(tut->shades[1].get()).CanvasRect();
    // The far edge of this shade has to meet the near edge of the frame, leaving neither a bright
    // gap nor a dimmed strip over the button.
    EXPECT_NEAR(below.y + below.height, frame.y, 0.01f);

    // Seven calls, for i from 3 to 9, go from step 2 to step 9, the tenth and last. It still
    // shows; the next call is what closes it.
    for (int i = 3; i < 10; ++i) tut->NextStage();
    EXPECT_TRUE(tut->showing());
    EXPECT_EQ(tut->textOnPanel->text, Tutorial::TextsFor(true)[9]);
    tut->NextStage();
    EXPECT_FALSE(tut->showing());
    EXPECT_TRUE(core::TutorialFlags::isOverTut);
    // The flag in memory and the stored value are checked apart: the first lets saving resume, the
    // second is what a later run can read.
    EXPECT_TRUE(core::GameGPS::GetBool("isOverTut"));
    EXPECT_TRUE(PlayerPrefs::HasKey("profile")) << "the end of the tutorial is saved";
}

TEST_F(TutorialScene, TheBattleTutorialHasFourSteps) {
    Tutorial::showOnStart = true;
    core::TutorialFlags::isOverTut = true;
    core::TutorialFlags::isOverTutBattle = false;
    // Six frames against four steps: if the frame count set the length, the overlay would still be
    // showing after the fourth call.
    Load(core::kBattleScene, 6, {});
    Frames(61);
    ASSERT_TRUE(tut->showing());
    EXPECT_EQ(tut->textOnPanel->text, Tutorial::TextsFor(false)[0]);
    // Three calls lead from step 0 to step 3, the last battle text.
    for (int i = 1; i < 4; ++i) tut->NextStage();
    EXPECT_EQ(tut->textOnPanel->text, Tutorial::TextsFor(false)[3]);
    tut->NextStage();
    EXPECT_FALSE(tut->showing()) << "four steps, however many frames";
    EXPECT_TRUE(core::GameGPS::GetBool("isOverTutBattle"));
}

TEST_F(TutorialScene, TheBoxPopsInOverFifteenFrames) {
    Tutorial::showOnStart = true;
    core::TutorialFlags::isOverTut = false;
    Load(core::kHubScene, 10, {});
    Frames(10);
    // Twelve frames after loading, counting the two in Load, the box is still waiting at a
    // hundredth of its size.
    EXPECT_FLOAT_EQ(tut->Box->transform().localScale.x, 0.01f);
    // The limit of 120 keeps the loop from running for ever if the overlay does not appear; the
    // ASSERT after it then reports the failure.
    int frames = 0;
    while (!tut->showing() && frames++ < 120) Frames(1);
    ASSERT_TRUE(tut->showing());
    int growing = 0;
    while (tut->Box->transform().localScale.x < 1 && growing < 60) {
        Frames(1);
        ++growing;
    }
    // One frame either way is allowed, because the frame in which showing() turned true has
    // already passed when the count begins.
    EXPECT_NEAR(growing, 15, 1);
    EXPECT_FLOAT_EQ(tut->Box->transform().localScale.x, 1);
}

}  // namespace
