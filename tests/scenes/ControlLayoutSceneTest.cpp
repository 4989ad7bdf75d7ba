// The player's own layout of the battle controls, end to end through the input
// layer: the pause panel's "Edit controls", a finger dragging the joystick's copy
// and its corner grip, Save, a restart on the same stored settings, and the moved,
// larger joystick still walking the hero; the floating joystick likewise.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "combat/CameraFollow2D.h"
#include "combat/ControlLayout.h"
#include "combat/ControlLayoutEditor.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "scenes/BattleScene.h"
#include "tests/support/TempDir.h"

namespace {

using namespace platform;

class ControlsLayout : public testing::Test {
  protected:
    // The game as a fresh process starts it on the same stored settings.
    void OpenBattle() {
        Paths::SetDataDir(dir.path());
        PlayerPrefs::Open(dir.path() / "settings.db");
        Input::Install();
        scenes::RegisterBattleScene();
        Random::Seed(11);
        core::GameManager::lvlGeneral = 3;
        SceneManager::LoadScene(core::kBattleScene);
        Frames(3);
        hero = GameObject::FindWithTag("Player");
        ASSERT_NE(hero, nullptr);
    }
    void TearDown() override { PlayerPrefs::Close(); }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(1.0f / 60);
    }
    static Rect At(const char* path) {
        GameObject* g = GameObject::Find(path);
        return g ? g->GetComponent<RectTransform>()->screenRect() : Rect{};
    }
    static Vec2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
    static void Tap(const char* path) {
        const Vec2 p = Centre(At(path));
        Input::FeedTouch(1, TouchPhase::Began, p);
        Frames(1);
        Input::FeedTouch(1, TouchPhase::Ended, p);
        Frames(1);
    }
    // A finger pressed at `from`, moved to `to` over a few frames and lifted.
    static void Drag(Vec2 from, Vec2 to) {
        Input::FeedTouch(1, TouchPhase::Began, from);
        Frames(1);
        for (int i = 1; i <= 6; ++i) {
            Input::FeedTouch(1, TouchPhase::Moved, from + (to - from) * (i / 6.0f));
            Frames(1);
        }
        Input::FeedTouch(1, TouchPhase::Ended, to);
        Frames(1);
    }
    // Holds a thumb at `at` and pushes it right for half a second; how far the hero got.
    float PushRight(Vec2 at) {
        const float x0 = hero->transform().position().x;
        Input::FeedTouch(2, TouchPhase::Began, at);
        Frames(1);
        Input::FeedTouch(2, TouchPhase::Moved, at + Vec2{90, 0});
        Frames(30);
        Input::FeedTouch(2, TouchPhase::Ended, at + Vec2{90, 0});
        Frames(2);
        return hero->transform().position().x - x0;
    }
    void OpenEditor() {
        Tap("Canvas/PauseButton");
        Tap("SettingsCanvas/Panel/bg/editControls");
        ASSERT_NE(combat::ControlLayoutEditor::instance, nullptr);
    }

    testsupport::TempDir dir;
    GameObject* hero = nullptr;
};

TEST_F(ControlsLayout, AMovedAndResizedJoystickStaysSoAfterARestartAndStillWalksTheHero) {
    OpenBattle();
    const Rect home = At("Canvas/Joystick");
    OpenEditor();
    EXPECT_EQ(Time::timeScale(), 0) << "the fight waits while the controls are edited";

    // Each copy stands where its control does.
    for (std::string_view name : combat::ControlLayout::kControls) {
        const std::string n(name);
        Rect live = At(("Canvas/" + n).c_str());
        if (live.width == 0) live = At(("Canvas/AttackButtons/" + n).c_str());
        const Rect copy = At(("ControlsEditor/" + n).c_str());
        EXPECT_GT(live.width, 0) << n;
        EXPECT_EQ(Centre(copy), Centre(live)) << n;
        EXPECT_EQ(copy.width, live.width) << n;
    }
    const Vec2 copy = Centre(At("ControlsEditor/Joystick"));
    Drag(copy, copy + Vec2{300, -150});
    const Vec2 grip = Centre(At("ControlsEditor/Joystick/Grip"));
    Drag(grip, grip + Vec2{60, -60});
    Tap("ControlsEditor/Bar/Save");
    Frames(2);
    EXPECT_EQ(combat::ControlLayoutEditor::instance, nullptr);
    EXPECT_EQ(Time::timeScale(), 1);

    // The battle screen took the layout at once: moved by the drag, grown about its centre.
    const Rect moved = At("Canvas/Joystick");
    EXPECT_NEAR(Centre(moved).x - Centre(home).x, 300, 2);
    EXPECT_NEAR(Centre(moved).y - Centre(home).y, -150, 2);
    EXPECT_NEAR(moved.width / home.width, 1.5f, 0.02f);

    // A new run on the same settings.
    ClassState::ResetAll();
    OpenBattle();
    const Rect again = At("Canvas/Joystick");
    EXPECT_NEAR(again.x, moved.x, 0.5f);
    EXPECT_NEAR(again.y, moved.y, 0.5f);
    EXPECT_NEAR(again.width, moved.width, 0.5f);
    EXPECT_GT(PushRight(Centre(again)), 0.5f) << "the joystick where it now stands walks the hero";
    EXPECT_LT(PushRight(Centre(home) - Vec2{60, -60}), 0.01f)
        << "its old place is an empty floor now";
}

TEST_F(ControlsLayout, AFloatingJoystickComesToTheThumbAndGoesHomeAfter) {
    OpenBattle();
    OpenEditor();
    Tap("ControlsEditor/Bar/Floating");
    Tap("ControlsEditor/Bar/Save");
    Frames(2);
    ASSERT_TRUE(combat::ControlLayout::Load().floatingJoystick);

    const Rect home = At("Canvas/Joystick");
    // Well away from the joystick, in the left part of the screen.
    const Vec2 thumb = Centre(home) + Vec2{260, -200};
    const float x0 = hero->transform().position().x;
    Input::FeedTouch(2, TouchPhase::Began, thumb);
    Frames(1);
    EXPECT_NEAR(Centre(At("Canvas/Joystick")).x, thumb.x, 1);
    EXPECT_NEAR(Centre(At("Canvas/Joystick")).y, thumb.y, 1);
    Input::FeedTouch(2, TouchPhase::Moved, thumb + Vec2{90, 0});
    Frames(30);
    EXPECT_GT(hero->transform().position().x - x0, 0.5f);
    Input::FeedTouch(2, TouchPhase::Ended, thumb + Vec2{90, 0});
    Frames(1);
    EXPECT_EQ(At("Canvas/Joystick").x, home.x);
    EXPECT_EQ(At("Canvas/Joystick").y, home.y);
}

// The floating joystick's area covers the left of the screen under every control:
// a button there, one the player moved there included, takes its own presses.
TEST_F(ControlsLayout, ButtonsOverTheFloatingJoysticksAreaTakeTheirPresses) {
    OpenBattle();
    combat::ControlLayout layout;
    layout.floatingJoystick = true;
    layout.Set("MapButton", {{-820, -360}, 1});  // from the top right to the left half
    layout.Store();
    Frames(2);
    GameObject* area = GameObject::Find("Canvas/JoystickArea");
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->activeInHierarchy());
    const Rect a = At("Canvas/JoystickArea");

    int over = 0;
    bool mapOver = false;
    for (Button* b : GameObject::FindObjectsOfType<Button>()) {
        const Vec2 c = Centre(b->GetComponent<RectTransform>()->screenRect());
        if (c.x < a.x || c.x > a.x + a.width || c.y < a.y || c.y > a.y + a.height) continue;
        ++over;
        mapOver = mapOver || b->gameObject()->name == "MapButton";
        EXPECT_NE(EventSystem::Raycast(c), area) << b->gameObject()->name;
    }
    EXPECT_TRUE(mapOver) << over << " buttons over the area";

    ASSERT_FALSE(combat::CameraFollow2D::isLargeSize);
    Tap("Canvas/MapButton");
    EXPECT_TRUE(combat::CameraFollow2D::isLargeSize);
}

}  // namespace
