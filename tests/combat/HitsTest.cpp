// Floating texts: a pool of 50 made once, a text that follows its world point,
// rises up the screen and fades, texts dropped when the pool is busy or the point
// lies behind the camera, and the icons of gains.

#include <gtest/gtest.h>

#include "combat/CombatTemplates.h"
#include "combat/Hits.h"
#include "combat/HitsComponent.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "tests/combat/CombatWorld.h"

namespace {

using combat::Hits;
using combat::HitsComponent;
using namespace combat_test;

class FloatingTexts : public testing::Test {
  protected:
    void SetUp() override {
        platform::Canvas::SetScreenSize({1280, 720});
        platform::GameObject* cam = platform::GameObject::Create("Camera");
        cam->tag = "MainCamera";
        // From z -10 the camera has the points at z 0 in front of it, while the z -20 used further
        // down lies behind.
        cam->transform().localPosition = {0, 0, -10};
        cam->AddComponent<platform::Camera>()->orthographicSize = 5.625f;
        // The pool is built once the screen size and the camera exist, and the frame after it runs
        // before a test adds a text.
        combat::BuildHitsCanvas();
        Frames(1);
    }
    static HitsComponent* Showing() {
        // Gives the first active text in pool order, so the answer is clear only while a single
        // one shows. Empty entries are skipped, and null means that none is active.
        for (const auto& h : Hits::sample)
            if (h && h->isActiveAndEnabled()) return h.get();
        return nullptr;
    }
};

TEST_F(FloatingTexts, FiftyAreMadeOnceAndTheFiftyFirstShowsNothing) {
    ASSERT_EQ(Hits::sample.size(), 50u);
    // No frame is stepped in this test, so none of the fifty can run out and free its place. Each
    // shows its own number, so an overwritten one can be told.
    for (int i = 0; i < 50; ++i) Hits::AddHit({0, 0, 0}, std::to_string(i), Hits::kRed, 2);
    EXPECT_EQ(Hits::ActiveCount(), 50);
    const int components = platform::Engine::LiveComponentCount();
    std::vector<std::string> texts;
    // Copied, so the last loop can find a busy text that was taken over for the newcomer.
    for (const auto& h : Hits::sample) texts.push_back(h->getText()->text);
    Hits::AddHit({0, 0, 0}, "51", Hits::kRed, 2);
    EXPECT_EQ(Hits::ActiveCount(), 50);
    EXPECT_EQ(platform::Engine::LiveComponentCount(), components) << "nothing is made";
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(Hits::sample[i]->getText()->text, texts[i]);
}

TEST_F(FloatingTexts, ATextFollowsItsPointRisesUpTheScreenAndFades) {
    Hits::AddHit({1, 0, 0}, "-7", Hits::kRed, 1);
    HitsComponent* h = Showing();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->getText()->text, "-7");
    // One frame places the text before its starting rectangle is read.
    Frames(1);
    const platform::Rect start = h->getTransform()->screenRect();
    Frames(50);
    // The rise is 100 pixels a second: 50 frames at 60 a second give about 83.3, checked within 3.
    const platform::Rect later = h->getTransform()->screenRect();
    // Screen y points down: rising is a smaller y.
    EXPECT_NEAR(start.y - later.y, 50 * 100 / 60.0f, 3);
    EXPECT_NEAR(later.x, start.x, 0.5f);
    // By now 51 of the 60 frames have passed, so the text must be faint but not yet gone.
    EXPECT_LT(h->getText()->color.a, 0.25f);
    EXPECT_GT(h->getText()->color.a, 0);
    // This makes 63 frames, or 1.05 s, a little past the text's one second.
    Frames(12);
    EXPECT_EQ(Hits::ActiveCount(), 0) << "free again after its second";
    // The rise is cleared as well; left over, it would make the next text in this slot start too
    // high.
    EXPECT_EQ(h->upPosition, (platform::Vec2{0, 0}));
}

TEST_F(FloatingTexts, ATextForAPointBehindTheCameraIsDropped) {
    Hits::AddHit({0, 0, -20}, "x", Hits::kRed, 1);
    EXPECT_EQ(Hits::ActiveCount(), 0);
}

TEST_F(FloatingTexts, AGainShowsItsIconAndAPlainTextNone) {
    // Added first and alone, so Showing can only return this one. Its two seconds keep it active
    // while the next text is added.
    Hits::AddHit({0, 0, 0}, "+3", Hits::kYellow, 2, "coin");
    HitsComponent* coin = Showing();
    ASSERT_NE(coin, nullptr);
    ASSERT_TRUE(coin->coinObj);
    EXPECT_TRUE(coin->coinObj->activeSelf());
    const auto* icon = coin->coinObj->GetComponent<platform::UIImage>();
    ASSERT_TRUE(icon->sprite);
    EXPECT_EQ(icon->sprite->name, "Hits/Coin");
    Hits::AddHit({0, 0, 0}, "Miss", Hits::kRed, 2);
    for (const auto& h : Hits::sample) {
        if (h->isActiveAndEnabled() && h.get() != coin) {
            EXPECT_FALSE(h->coinObj->activeSelf());
        }
    }
    // A known name gives a sprite path; an unknown one gives an empty string and not null, so the
    // result can be compared as text.
    EXPECT_STREQ(HitsComponent::IconSprite("RuneUpgrade"), "Hits/RuneUpgrade");
    EXPECT_STREQ(HitsComponent::IconSprite("nothing"), "");
}

TEST_F(FloatingTexts, ALootNameShowsInItsMarkupsColourWithoutTheTags) {
    // White is passed in, but the markup wins: FF, A5 and 00 are 255, 165 and 0, so blue must be 0
    // where white would give 1.
    Hits::AddHit({0, 0, 0}, "<color=#FFA500>Epic Bow</color>", Hits::kWhite, 2, "Weapon", 2);
    HitsComponent* h = Showing();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->getText()->text, "Epic Bow");
    // The shadow is a separate text with its own copy of the words, so the tags must be taken out
    // there too.
    EXPECT_EQ(h->shadow->text, "Epic Bow");
    EXPECT_NEAR(h->clear.r, 1, 1e-3f);
    EXPECT_NEAR(h->clear.g, 165 / 255.0f, 1e-3f);
    EXPECT_NEAR(h->clear.b, 0, 1e-3f);
}

}  // namespace
