/*
 * Checks how anchors, pivot, offsets and scale turn into rectangles, first in canvas units with y
 * up, then in screen pixels with y down. Most layouts hang under a parent at (100, 100) sized 400
 * by 200, so the expected numbers can be worked out by hand. The last tests cover the canvas scale
 * factor and how a layout responds to another screen size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/ui/UITestScene.h"

using namespace uitest;

namespace {

// The tolerance absorbs float rounding, and the text passed in names the failing case.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Vec2 scale;
    bool useOffsets;  // position/size are offsetMin/offsetMax instead
    Rect want;        // canvas units, y up; the parent is (100, 100, 400, 200)
};

class RectLayout : public testing::TestWithParam<LayoutCase> {};

// The size is the parent's size times the anchor span, plus sizeDelta, times the scale. The pivot
// lands on the point between the anchors that the pivot picks, moved by anchoredPosition, and the
// rectangle is laid around it.
TEST_P(RectLayout, CanvasRect) {
    const auto& c = GetParam();
    UIScene scene;
    GameObject* parent = Box(scene.t(), "parent", 100, 100, 400, 200);
    GameObject* child = GameObject::Create("child", &parent->transform());
    auto* rt = child->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    if (c.useOffsets) {
        // Starting from no size, the two offsets alone have to produce both the position and the
        // size.
        rt->sizeDelta = {};
        rt->SetOffsetMin(c.position);
        rt->SetOffsetMax(c.size);
        // Read back after both setters have run, so setting the maximum must not disturb the
        // minimum.
        EXPECT_NEAR(rt->offsetMin().x, c.position.x, 1e-4f);
        EXPECT_NEAR(rt->offsetMax().y, c.size.y, 1e-4f);
    } else {
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.size;
    }
    // Scale belongs to the plain transform, yet it has to show up in the canvas rectangle, growing
    // or shrinking it about the pivot.
    child->transform().localScale = c.scale;
    ExpectRect(rt->canvasRect(), c.want, c.name);
}

// Worked through for "moved": the anchor point is the parent's centre (300, 200), the position
// makes it (320, 190), and half of 100 by 50 comes off to give (270, 165). For
// "bar_narrower_than_parent" the width is 400 - 100 = 300, centred on x 300, so it starts at 150;
// its top is at 300 and its height 40, so y is 260. For "stretched_with_offsets" the right edge is
// 500 - 30 = 470 and the top 300 - 40 = 260.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayout,
    testing::Values(
        // name, anchorMin, anchorMax, pivot, position (or offsetMin), size (or offsetMax),
        // scale, useOffsets, expected canvas rect
        LayoutCase{"centred",
                   {.5f, .5f},
                   {.5f, .5f},
                   {.5f, .5f},
                   {},
                   {100, 50},
                   {1, 1},
                   false,
                   {250, 175, 100, 50}},
        LayoutCase{"moved",
                   {.5f, .5f},
                   {.5f, .5f},
                   {.5f, .5f},
                   {20, -10},
                   {100, 50},
                   {1, 1},
                   false,
                   {270, 165, 100, 50}},
        LayoutCase{
            "stretched", {0, 0}, {1, 1}, {.5f, .5f}, {}, {}, {1, 1}, false, {100, 100, 400, 200}},
        LayoutCase{"stretched_with_offsets",
                   {0, 0},
                   {1, 1},
                   {.5f, .5f},
                   {10, 20},
                   {-30, -40},
                   {1, 1},
                   true,
                   {110, 120, 360, 140}},
        LayoutCase{"top_right_corner",
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-10, -10},
                   {50, 30},
                   {1, 1},
                   false,
                   {440, 260, 50, 30}},
        LayoutCase{"bottom_left_pivot",
                   {0, 0},
                   {0, 0},
                   {0, 0},
                   {5, 5},
                   {20, 20},
                   {1, 1},
                   false,
                   {105, 105, 20, 20}},
        LayoutCase{
            "top_bar", {0, 1}, {1, 1}, {.5f, 1}, {}, {0, 40}, {1, 1}, false, {100, 260, 400, 40}},
        LayoutCase{"bar_narrower_than_parent",
                   {0, 1},
                   {1, 1},
                   {.5f, 1},
                   {},
                   {-100, 40},
                   {1, 1},
                   false,
                   {150, 260, 300, 40}},
        LayoutCase{"scaled_about_centre",
                   {.5f, .5f},
                   {.5f, .5f},
                   {.5f, .5f},
                   {},
                   {100, 50},
                   {2, 2},
                   false,
                   {200, 150, 200, 100}},
        LayoutCase{"scaled_about_corner",
                   {0, 0},
                   {0, 0},
                   {0, 0},
                   {},
                   {100, 100},
                   {.5f, .5f},
                   false,
                   {100, 100, 50, 50}},
        LayoutCase{"mirrored_keeps_size",
                   {.5f, .5f},
                   {.5f, .5f},
                   {.5f, .5f},
                   {},
                   {100, 50},
                   {-1, 1},
                   false,
                   {250, 175, 100, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST(RectLayoutTree, ScaleOfAParentScalesItsChildren) {
    UIScene scene;
    GameObject* parent = Box(scene.t(), "parent", 100, 100, 400, 200);
    // Changing the pivot alone would shift the box, so the position moves to the centre (300, 200)
    // as well and the unscaled rectangle stays the same.
    parent->GetComponent<RectTransform>()->pivot = {.5f, .5f};
    parent->GetComponent<RectTransform>()->anchoredPosition = {300, 200};
    // Doubling 400 by 200 about (300, 200) gives 800 by 400 starting at (-100, 0).
    parent->transform().localScale = {2, 2};
    // The child sits in the parent's lower-left corner, so it follows that corner to (-100, 0),
    // and its 10 units become 20.
    GameObject* child = Box(&parent->transform(), "child", 0, 0, 10, 10);
    ExpectRect(parent->GetComponent<RectTransform>()->canvasRect(), {-100, 0, 800, 400}, "parent");
    ExpectRect(child->GetComponent<RectTransform>()->canvasRect(), {-100, 0, 20, 20}, "child");
}

TEST(RectLayoutTree, ObjectWithoutRectTransformTakesItsParentsRect) {
    UIScene scene;
    GameObject* parent = Box(scene.t(), "parent", 100, 100, 400, 200);
    // The group has no RectTransform, so it contributes no rectangle of its own and the child
    // stretches over the grandparent's.
    GameObject* group = GameObject::Create("group", &parent->transform());
    GameObject* child = GameObject::Create("child", &group->transform());
    auto* rt = child->AddComponent<RectTransform>();
    rt->Stretch();
    ExpectRect(rt->canvasRect(), {100, 100, 400, 200}, "through a plain object");
}

TEST(RectLayoutTree, ScreenRectIsInPixelsWithYDown) {
    UIScene scene;
    auto* rt = Box(scene.t(), "box", 100, 100, 400, 200)->GetComponent<RectTransform>();
    rt->pivot = {.5f, .5f};
    rt->anchoredPosition = {300, 200};  // the same rectangle, pivot at its centre
    // The top edge is at canvas y 300, which is 720 - 300 = 420 pixels down the screen.
    ExpectRect(rt->screenRect(), {100, 420, 400, 200}, "1280x720");
    // Screen y 610 is canvas y 110, so relative to the pivot at (300, 200) the point is (-190,
    // -90).
    Vec2 local = rt->ScreenToLocal({110, 610});  // 10 px right of, 10 px above the bottom-left
    EXPECT_NEAR(local.x, 10 - 200, 1e-3f);       // pivot-relative: the pivot is the centre
    EXPECT_NEAR(local.y, 10 - 100, 1e-3f);
}

struct ScaleCase {
    Vec2 screen;
    float match;
    float scale;
};

// Match 0 follows the width ratio, match 1 the height ratio, and .5 takes their geometric mean.
// For 1280 by 1440 the ratios are 1 and 2, so the mean is the square root of 2 and not 1.5.
TEST(CanvasScaling, MatchesWidthOrHeight) {
    const ScaleCase cases[] = {
        // screen, match, expected pixels per canvas unit
        {{1280, 720}, .5f, 1},
        {{2560, 1440}, .5f, 2},
        {{1920, 1080}, .5f, 1.5f},
        {{1280, 1440}, 0, 1},
        {{1280, 1440}, 1, 2},
        {{1280, 1440}, .5f, std::sqrt(2.0f)},
        {{2400, 1080}, .5f, std::sqrt(1.875f * 1.5f)},  // a long phone screen
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Canvas::ScaleFor(c.screen, {1280, 720}, c.match), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    // A screen without a size gives a scale of exactly 1 instead of 0.
    EXPECT_EQ(Canvas::ScaleFor({0, 0}, {1280, 720}, .5f), 1);
}

TEST(CanvasScaling, LayoutFollowsTheScreen) {
    UIScene scene;
    Canvas::SetScreenSize({2560, 1440});
    auto* rt = Box(scene.t(), "box", 100, 100, 400, 200)->GetComponent<RectTransform>();
    // At scale 2 the box's top edge is 600 pixels above the bottom, and 1440 - 600 = 840.
    ExpectRect(rt->screenRect(), {200, 840, 800, 400}, "twice the reference");
    // A wider screen keeps anchored edges at the edges.
    Canvas::SetScreenSize({2400, 1080});
    auto* bar = GameObject::Create("bar", scene.t())->AddComponent<RectTransform>();
    bar->anchorMin = {0, 1};
    bar->anchorMax = {1, 1};
    bar->pivot = {.5f, 1};
    // With the anchors spanning the full width, a zero width delta means exactly as wide as the
    // canvas; only the height is a size of its own.
    bar->sizeDelta = {0, 50};
    Rect r = bar->screenRect();
    EXPECT_NEAR(r.x, 0, 1e-3f);
    EXPECT_NEAR(r.width, 2400, 1e-2f);
    EXPECT_NEAR(r.y, 0, 1e-3f);
    // The factor is read from the canvas, so this check does not depend on how the scene weighs
    // width against height.
    EXPECT_NEAR(r.height, 50 * scene.canvas->scaleFactor(), 1e-3f);
}
