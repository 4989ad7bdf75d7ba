// The HUD: the short number form, the alert's pop-in and fade, the marks and
// labels outside the battle, and the pulsing colours.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/Currency.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "presentation/ColorText.h"
#include "presentation/UIScript.h"
#include "presentation/VT.h"

namespace {

using namespace platform;
using presentation::UIScript;
using presentation::VT;

// Values below 1000 are rounded to a whole number, so 12.7 gives 13. Larger ones are divided by
// 1000 per suffix step and keep up to two decimals without trailing zeros: 2345678 / 1000² =
// 2.345678, shown as 2.35M. 1e90 is step 30, the last suffix; 1e93 is one step further and shows a
// bare 1.
struct ShortCase {
    double value;
    const char* text;
};
class ShortNumbers : public testing::TestWithParam<ShortCase> {};

TEST_P(ShortNumbers, AsEveryPanelShowsThem) {
    EXPECT_EQ(VT::StringTransformation(GetParam().value), GetParam().text) << GetParam().value;
}

// value, text
INSTANTIATE_TEST_SUITE_P(
    VT, ShortNumbers,
    testing::Values(ShortCase{0, "0"}, ShortCase{12.7, "13"}, ShortCase{999, "999"},
                    ShortCase{999.4, "999"}, ShortCase{1000, "1K"}, ShortCase{1500, "1.5K"},
                    ShortCase{2345678, "2.35M"}, ShortCase{1e6, "1M"}, ShortCase{1e9, "1B"},
                    ShortCase{4.5e12, "4.5T"}, ShortCase{1e15, "1Aa"}, ShortCase{1.25e18, "1.25Ab"},
                    ShortCase{1e90, "1Az"}, ShortCase{1e93, "1"}, ShortCase{-42, "-42"}));

TEST(VTTest, TheSuffixesRunFromKThroughAz) {
    EXPECT_EQ(VT::Suffix(0), "");
    EXPECT_EQ(VT::Suffix(4), "T");
    std::string letters;
    // Steps 5 to 30 are 26 two-letter suffixes, and substr(1) drops the leading A. An empty suffix
    // in this range would make substr(1) throw, which fails the test.
    for (int n = 5; n <= 30; ++n) letters += VT::Suffix(n).substr(1);
    EXPECT_EQ(letters, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(VT::Suffix(31), "");
}

// Infinity divided by 1000 is still infinity, so a loop that divides until the value is small
// enough would never end. NaN compares false with every number, so it needs its own answer too.
TEST(VTTest, NoNumberIsWrittenNotLoopedOver) {
    EXPECT_EQ(VT::StringTransformation(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(VT::StringTransformation(std::nan("")), "NaN");
}

// A HUD like the scenes' own: the alert label, two labels and a mark.
class Hud : public testing::Test {
  protected:
    // Both scenes build the same HUD, so any difference between the hub and battle tests comes
    // from the scene's name alone.
    void SetUp() override {
        SceneManager::RegisterScene(core::kHubScene, [this] { Build(); });
        SceneManager::RegisterScene(core::kBattleScene, [this] { Build(); });
    }
    // Building the scene points hud at a new object, so anything taken from the HUD before a
    // second Load() must be fetched again.
    void Load(const char* scene) {
        SceneManager::LoadScene(scene);
        Engine::Step(kDt);  // built
        Engine::Step(kDt);  // started
    }
    void Build() {
        GameObject* root = GameObject::Create("HUD");
        hud = root->AddComponent<UIScript>();
        auto* text = GameObject::Create("alert", &root->transform())->AddComponent<Text>();
        // Red and green differ, so a fade that overwrote the colour instead of only its alpha
        // would show.
        text->color = {1, 0.9f, 0.8f, 1};
        // The references are filled in while the scene is built, one step before the HUD starts
        // and can use them.
        hud->textAllert = Ref<Text>(text);
        hud->goldText =
            Ref<Text>(GameObject::Create("gold", &root->transform())->AddComponent<Text>());
        hud->gemText =
            Ref<Text>(GameObject::Create("gems", &root->transform())->AddComponent<Text>());
        hud->NotifImageQuest = Ref<GameObject>(GameObject::Create("mark", &root->transform()));
        auto* arena = GameObject::Create("arena", &root->transform())->AddComponent<UIImage>();
        hud->btnArena.push_back(Ref<UIImage>(arena));
    }
    GameObject* Alert() const { return hud->textAllert->gameObject(); }
    float Scale() const { return Alert()->transform().localScale.x; }
    static void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) Engine::Step(dt);
    }
    static constexpr float kDt = 1.0f / 60;
    UIScript* hud = nullptr;
};

TEST_F(Hud, TheAlertPopsInOverEighteenFramesAndStaysOnePointSixSeconds) {
    Load(core::kHubScene);
    EXPECT_FALSE(Alert()->activeSelf()) << "hidden at start";
    UIScript::TextAllert("Upgrade Failed");
    ASSERT_TRUE(Alert()->activeSelf());
    EXPECT_EQ(hud->textAllert->text, "Upgrade Failed");
    // Eighteen frames of 1/60 s are 0.3 s. Checking after 17 and again after 18 pins the end of
    // the pop-in to a single frame.
    Frames(17);
    EXPECT_LT(Scale(), 1);
    Frames(1);
    EXPECT_FLOAT_EQ(Scale(), 1);
    // 1/8 s frames: the fade is linear in the time shown, and the 13th frame passes 1.6 s.
    Load(core::kHubScene);
    UIScript::TextAllert("Purchase Error");
    Frames(5, 0.125f);
    // Five frames are 0.625 s, yet the alpha is 1 - 0.5 / 1.6 = 0.6875, the value for four frames:
    // the fade trails the clock by one frame.
    EXPECT_FLOAT_EQ(hud->textAllert->color.a, 1 - 0.5f / 1.6f);
    EXPECT_FLOAT_EQ(hud->textAllert->color.r, 1) << "the alert keeps its own colour";
    EXPECT_FLOAT_EQ(hud->textAllert->color.g, 0.9f);
    Frames(7, 0.125f);
    EXPECT_TRUE(Alert()->activeSelf()) << "1.5 s shown";
    Frames(1, 0.125f);
    EXPECT_FALSE(Alert()->activeSelf()) << "past 1.6 s";
    // Scale and timer are back at their starting values, so the next alert pops in from the
    // beginning.
    EXPECT_FLOAT_EQ(Scale(), 0.01f);
    EXPECT_FLOAT_EQ(hud->curTime, 0);
}

TEST_F(Hud, ANewAlertSwapsTheTextAndKeepsTheRunningFade) {
    Load(core::kHubScene);
    UIScript::TextAllert("first");
    Frames(8, 0.125f);  // 1 s of the 1.6 s gone
    UIScript::TextAllert("second");
    EXPECT_EQ(hud->textAllert->text, "second");
    // 1 s plus four frames is 1.5 s, still inside the limit; the fifth frame brings it to 1.625 s
    // and hides the alert. A restarted timer would keep it visible for another second or so.
    Frames(4, 0.125f);
    EXPECT_TRUE(Alert()->activeSelf());
    Frames(1, 0.125f);
    EXPECT_FALSE(Alert()->activeSelf()) << "no fresh 1.6 s for the second text";
}

// TextAllert() is static and can be called with no scene loaded, when instance is empty.
TEST_F(Hud, WithoutAHudAnAlertIsOnlyLogged) {
    UIScript::TextAllert("nobody listens");  // no crash, nothing to show it
    EXPECT_FALSE(UIScript::instance);
}

TEST_F(Hud, OutsideTheBattleTheLabelsAndMarksFollowTheGame) {
    // Currency and the quest flag are static, so they can be set before the HUD exists and are
    // shown once it has started.
    core::Currency::gold = 2345678;
    core::Currency::gems = 1234;
    UIScript::isNotifQuest = true;
    Load(core::kHubScene);
    EXPECT_EQ(hud->goldText->text, "2.35M");
    EXPECT_EQ(hud->gemText->text, "1234") << "gems as a whole number";
    EXPECT_TRUE(hud->NotifImageQuest->activeSelf());
    // The flag is read again while the HUD runs: one frame is enough to hide the mark.
    UIScript::isNotifQuest = false;
    Frames(1);
    EXPECT_FALSE(hud->NotifImageQuest->activeSelf());
}

TEST_F(Hud, InBattleTheLabelsAndMarksAreLeftAlone) {
    Load(core::kBattleScene);
    hud->goldText->text = "as built";
    UIScript::isNotifQuest = true;
    core::Currency::gold = 500;
    Frames(2);
    EXPECT_EQ(hud->goldText->text, "as built");
    EXPECT_TRUE(hud->NotifImageQuest->activeSelf()) << "as built: active";
    // The mark was built active, so the true flag above could not tell an update from none. Only
    // the false flag shows that the battle HUD leaves it alone.
    UIScript::isNotifQuest = false;
    Frames(1);
    EXPECT_TRUE(hud->NotifImageQuest->activeSelf());
}

// The cases 5 and 6 sit on either side of the limit; 1 and 20 show that the look holds further
// away from it.
struct ArenaCase {
    int lvlMax;
    bool locked;
};
class ArenaLook : public Hud, public testing::WithParamInterface<ArenaCase> {};

TEST_P(ArenaLook, TheArenaButtonsLookLockedBelowLevelSix) {
    core::GameManager::lvlMax = GetParam().lvlMax;
    Load(core::kHubScene);
    const Color c = hud->btnArena[0]->color;
    EXPECT_EQ(c, GetParam().locked ? UIScript::kArenaLocked : Color::White()) << GetParam().lvlMax;
}

// lvlMax, locked
INSTANTIATE_TEST_SUITE_P(UIScript, ArenaLook,
                         testing::Values(ArenaCase{1, true}, ArenaCase{5, true},
                                         ArenaCase{6, false}, ArenaCase{20, false}));

// The result climbs from 0 to length and back, repeating every 2 × length. For t = 3 and length 2
// it is 4 - 3 = 1; for 5.5 and length 1 the remainder is 1.5, which folds to 0.5.
TEST(PulseTest, PingPongFoldsTimeIntoItsLength) {
    struct Case {
        double t;
        float length, folded;
    };
    // time, length, folded
    const Case cases[] = {{0, 2, 0}, {1, 2, 1},      {2, 2, 2},       {3, 2, 1},
                          {4, 2, 0}, {5.5, 1, 0.5f}, {1.25, 1, 0.75f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(presentation::PingPong(c.t, c.length), c.folded) << c.t;
}

TEST(PulseTest, ColorTextHoldsYellowForTwoSecondsOfItsFour) {
    GameObject* g = GameObject::Create("label");
    auto* text = g->AddComponent<Text>();
    auto* pulse = g->AddComponent<presentation::ColorText>();
    Engine::Step(0.25f);
    Engine::Step(0.25f);
    // Two steps make t = 0.5 s, where blue has covered half the way from 1 to the yellow's value.
    // Eight more steps reach 2.5 s, inside the hold, where the colour must equal yellow exactly
    // and not just come near it.
    EXPECT_NEAR(text->color.b, 1 - 0.5f * (1 - presentation::kYellow.b), 1e-4) << "half way";
    for (int i = 0; i < 8; ++i) Engine::Step(0.25f);  // t = 2.5 s
    EXPECT_EQ(pulse->lerpedColor, presentation::kYellow);
    EXPECT_EQ(text->color, presentation::kYellow);
}

}  // namespace
