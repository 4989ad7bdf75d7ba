// The canvas on screens of every shape: scaled by the shorter side, and its
// anchored controls kept inside the safe area while backdrops still cover the screen.

#include <gtest/gtest.h>

#include "platform/render/Screen.h"
#include "tests/platform/ui/UITestScene.h"

using namespace uitest;

namespace {

void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

struct ShapeCase {
    const char* what;
    Vec2 screen;
    Vec2 canvas;  // the canvas' size in units
};

class CanvasShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(CanvasShape, KeepsTheWholeReferenceAndGrowsAlongTheLongerSide) {
    UIScene scene;
    Canvas::SetScreenSize(GetParam().screen);
    EXPECT_NEAR(scene.canvas->size().x, GetParam().canvas.x, 0.01f) << GetParam().what;
    EXPECT_NEAR(scene.canvas->size().y, GetParam().canvas.y, 0.01f) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasShape,
                         testing::Values(
                             //        what                screen pixels   canvas units
                             ShapeCase{"the reference", {1280, 720}, {1280, 720}},
                             ShapeCase{"a 19.5:9 phone", {2340, 1080}, {1560, 720}},
                             ShapeCase{"a 20:9 phone", {2400, 1080}, {1600, 720}},
                             ShapeCase{"a 4:3 tablet", {2048, 1536}, {1280, 960}},
                             ShapeCase{"a small window", {640, 480}, {1280, 960}}));

TEST(SafeArea, CornerControlsStayInsideAndBackdropsCoverTheScreen) {
    UIScene scene;
    Canvas::SetScreenSize({2340, 1080});  // 1.5 pixels a unit
    Screen::SetSafeInsets({90, 0, 60, 30});
    // The safe area in canvas units (y up): 60 from the left, 40 from the right,
    // 20 from the bottom.
    ExpectRect(scene.canvas->safeRect(), {60, 20, 1460, 700}, "safe rect");

    GameObject* corner = Box(scene.t(), "corner", 10, 10, 100, 100);
    ExpectRect(corner->GetComponent<RectTransform>()->canvasRect(), {70, 30, 100, 100},
               "a bottom-left control");

    GameObject* backdrop = GameObject::Create("backdrop", scene.t());
    backdrop->AddComponent<RectTransform>()->Stretch();
    ExpectRect(backdrop->GetComponent<RectTransform>()->canvasRect(), {0, 0, 1560, 720},
               "a stretched backdrop");
    // Inside a stretched container the safe area still holds...
    GameObject* inContainer = Box(&backdrop->transform(), "inContainer", 0, 0, 50, 50);
    ExpectRect(inContainer->GetComponent<RectTransform>()->canvasRect(), {60, 20, 50, 50},
               "a control in a stretched container");
    // ...but a panel lays out its own content as usual.
    GameObject* panel = Box(scene.t(), "panel", 200, 200, 300, 300);
    GameObject* inPanel = Box(&panel->transform(), "inPanel", 0, 0, 50, 50);
    ExpectRect(inPanel->GetComponent<RectTransform>()->canvasRect(), {260, 220, 50, 50},
               "a control in a panel");
}

TEST(SafeArea, InsetsLeaveAtLeastAQuarterOfTheScreen) {
    Screen::SetSafeInsets({3000, -5, 1000, 0});
    EXPECT_EQ(Screen::safeInsets(), (SafeInsets{3000, 0, 1000, 0})) << "a negative inset is 0";
    const Rect safe = Screen::SafeAreaOf({2000, 1000});
    EXPECT_NEAR(safe.width, 500, 0.01f);
    EXPECT_NEAR(safe.x, 1125, 0.01f) << "both insets shrink in proportion";
    EXPECT_NEAR(safe.height, 1000, 0.01f);
}

}  // namespace
