// The tip and the loading page as the player sees them: real headless frames.

#include "scenes/DialogTemplates.h"

#include <gtest/gtest.h>

#include "core/CommonTips.h"
#include "core/NetLoadingDialog.h"
#include "core/SDialogManager.h"
#include "core/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

using namespace platform;

namespace {

// One step at 60 frames a second. Run counts in these steps, so Run(0.5f) is 30 frames.
constexpr float kFrame = 1.0f / 60;

class DialogTemplatesTest : public testing::Test {
  protected:
    void SetUp() override {
        // A failure here ends SetUp, and gtest then skips the test body, so no test reads pixels
        // without a renderer.
        ASSERT_TRUE(RenderSystem::Init({.headless = true}));
        scenes::RegisterDialogTemplates();
        ui = core::UIManager::instance();
    }
    // The tip test leaves the time scale at 0. Putting it back here also works when an assertion
    // ends that test early.
    void TearDown() override {
        Time::SetTimeScale(1);
        RenderSystem::Shutdown();
    }
    static void Run(float seconds) {
        // The small margin absorbs float error in the summed steps. Without it a sum just short of
        // the target could add an extra frame.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) Engine::Step(kFrame);
    }
    // Bright, warm text pixels (the tip's parchment letters) inside a screen rectangle.
    static int TextPixels(const Image& img, const Rect& r) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < r.y + r.height; ++y)
            for (int x = static_cast<int>(r.x); x < r.x + r.width; ++x) {
                Rgba8 p = img.At(x, y);
                if (p.r > 200 && p.g > 190 && p.b > 150) ++n;
            }
        return n;
    }
    Image Frame() {
        // Steps before reading, so the picture includes changes made since the last frame. Each
        // call therefore also moves the game on by 1/60 s.
        Engine::Step(kFrame);
        return RenderSystem::renderer()->ReadPixels();
    }
    core::UIManager* ui = nullptr;
};

TEST_F(DialogTemplatesTest, ATipShowsReadableInTheTipsLayerThenGoes) {
    Rgba8 before = Frame().At(640, 220);
    ui->ShowTips("Not enough gold");
    Transform* tips = ui->LayerTransform(core::UILayer::Tips);
    ASSERT_EQ(tips->childCount(), 1);
    // Held as a Ref because the tip is destroyed during the test and the handle is tested again
    // afterwards.
    Ref<GameObject> tip(tips->GetChild(0)->gameObject());
    auto* title = tip->transform().Find("bg/title")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(title->text, "Not enough gold");

    Time::SetTimeScale(0);  // a paused game still shows and clears its tips
    Run(0.5f);
    Image shown = Frame();
    Rect banner =
        tip->transform().Find("bg")->gameObject()->GetComponent<RectTransform>()->screenRect();
    EXPECT_NE(
        shown.At(static_cast<int>(banner.x + 6), static_cast<int>(banner.y + banner.height / 2)),
        before);
    EXPECT_GT(TextPixels(shown, banner), 150) << "the message is drawn on the banner";
    // A tip never takes a press meant for the page below.
    EXPECT_EQ(EventSystem::Raycast({banner.x + banner.width / 2, banner.y + banner.height / 2}),
              nullptr);

    // With the 31 frames already run, this makes 151 frames, about 2.52 s, which is past the 2.25
    // s mark. The 28 frames that follow bring it to about 2.98 s, when the tip must be gone.
    Run(2.0f);  // TipsOpen (0.25 s) + 2 s: the close clip is playing
    EXPECT_TRUE(tip);
    Run(0.45f);
    Engine::Step(kFrame);
    EXPECT_FALSE(tip);
    EXPECT_EQ(TextPixels(Frame(), banner), 0);
}

TEST_F(DialogTemplatesTest, TheLoadingPageBlocksTheScreenWhileOpen) {
    auto& dm = core::SDialogManager::instance();
    auto d = dm.OpenDialog<core::NetLoadingDialog>();
    ASSERT_NE(d->panel(), nullptr);
    EXPECT_EQ(d->panel()->gameObject()->name, "NetLoadingPage");
    // Two points near opposite corners and the centre of a 1280 by 720 frame, so a page covering
    // just the middle would fail.
    for (Vec2 p : {Vec2{5, 5}, Vec2{640, 360}, Vec2{1270, 710}})
        EXPECT_NE(EventSystem::Raycast(p), nullptr) << p.x << "," << p.y;
    auto* ring = d->panel()->Find("bg/spinner");
    ASSERT_NE(ring, nullptr);
    float turn = ring->localRotation;
    Image img = Frame();
    Run(0.2f);
    EXPECT_NE(ring->localRotation, turn) << "the ring turns while it waits";
    EXPECT_GT(TextPixels(img, {440, 260, 400, 200}), 50) << "the label and frame are drawn";
    dm.CloseDialog<core::NetLoadingDialog>();
    Engine::Step(kFrame);
    // The centre blocked a press while the page was open. One frame after closing it must hit
    // nothing.
    EXPECT_EQ(EventSystem::Raycast({640, 360}), nullptr);
}

}  // namespace
