/*
 * Checks the camera's mapping between world units and screen pixels, the area it shows, and how
 * the main camera is picked. The tests build their cameras through MakeCamera, and the
 * parameterised one sends a point to the screen and back, so the two directions must agree. No
 * renderer is started here, so the pixel numbers hold only for the default screen size.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace {

using platform::Camera;
using platform::GameObject;
using platform::Vec3;

Camera* MakeCamera(const char* name, Vec3 pos, float size, const char* tag = "Untagged") {
    auto* go = GameObject::Create(name);
    go->tag = tag;
    go->transform().localPosition = pos;
    auto* c = go->AddComponent<Camera>();
    c->orthographicSize = size;
    return c;
}

// Without a renderer the screen is the 1280×720 reference frame.
struct ConversionCase {
    Vec3 camera;
    // Half the visible height in world units: 5 shows 10 units over 720 pixels, which makes 72
    // pixels per unit.
    float size;
    Vec3 world;
    Vec3 screen;  // expected
};

class CameraConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(CameraConversion, MapsWorldToScreenAndBack) {
    const auto& c = GetParam();
    Camera* cam = MakeCamera("cam", c.camera, c.size);
    Vec3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3);
    EXPECT_NEAR(s.z, c.screen.z, 1e-4);
    // The depth in s.z has to survive the round trip: back.z matches only if the camera's own
    // depth is added to it again.
    Vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, c.world.x, 1e-4);
    EXPECT_NEAR(back.y, c.world.y, 1e-4);
    EXPECT_NEAR(back.z, c.world.z, 1e-4);
}

// Expected values follow from 720 / (2 × size) pixels per unit. For {1, 1, 0} at size 5 that is
// 72, so x = 640 + 72 = 712, y = 360 − 72 = 288 and depth = 0 − (−10) = 10. At size 21 the point
// 21 units left lands at 640 − 360 = 280. The last case keeps a negative depth.
INSTANTIATE_TEST_SUITE_P(
    Points, CameraConversion,
    testing::Values(
        //             camera          size   world            screen (pixels, y down; z depth)
        ConversionCase{{0, 0, -10}, 5, {0, 0, 0}, {640, 360, 10}},
        ConversionCase{{0, 0, -10}, 5, {1, 1, 0}, {712, 288, 10}},  // world y up, screen y down
        ConversionCase{{3, -2, -10}, 5, {3, -7, 0}, {640, 720, 10}},
        ConversionCase{{0, 0, -10}, 21, {-21, 21, 2}, {640 - 21 * 720 / 42.0f, 0, 12}},
        ConversionCase{{0, 0, 0}, 5, {0, 0, -1}, {640, 360, -1}}));

TEST(Camera, ViewRectCoversTheScreen) {
    Camera* cam = MakeCamera("cam", {2, 1, -10}, 5);
    platform::Rect v = cam->viewRect();
    EXPECT_NEAR(v.height, 10, 1e-4);
    EXPECT_NEAR(v.width, 10 * 1280 / 720.0f, 1e-3);
    // The rect's x and y are its lowest corner in world space, which is the screen's bottom left
    // because screen y grows downwards: here about (2 − 8.89, 1 − 5).
    Vec3 bottomLeft = cam->ScreenToWorldPoint({0, 720, 0});
    EXPECT_NEAR(bottomLeft.x, v.x, 1e-3);
    EXPECT_NEAR(bottomLeft.y, v.y, 1e-3);
}

TEST(Camera, PointsBeforeItsDepthAreBehind) {
    Camera* cam = MakeCamera("cam", {0, 0, -10}, 5);
    EXPECT_FALSE(cam->IsBehind({100, -50, 0}));
    // A point at exactly the camera's depth still counts as in front.
    EXPECT_FALSE(cam->IsBehind({0, 0, -10}));
    EXPECT_TRUE(cam->IsBehind({0, 0, -10.5f}));
}

TEST(Camera, ZeroSizeDoesNotDivideByZero) {
    Camera* cam = MakeCamera("cam", {0, 0, -10}, 0);
    // The point lies off the camera's axis, so an infinite scale would show up in both
    // coordinates.
    Vec3 s = cam->WorldToScreenPoint({1, 1, 0});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

TEST(Camera, MainPrefersTheFirstEnabledTaggedCamera) {
    // Holds only if no camera from an earlier test is still alive.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* plain = MakeCamera("plain", {}, 5);
    EXPECT_EQ(Camera::main(), plain);  // no tagged one: the first camera
    Camera* tagged = MakeCamera("main", {}, 5, "MainCamera");
    Camera* tagged2 = MakeCamera("main2", {}, 5, "MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), tagged2);
    // An inactive object rules its camera out just as disabling the component does, so the choice
    // falls back to the untagged one.
    tagged2->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), plain);
    tagged->SetEnabled(true);  // enabled again: still the first made
    EXPECT_EQ(Camera::main(), tagged);
    platform::DestroyImmediate(tagged->gameObject());
    EXPECT_EQ(Camera::main(), plain);
}

}  // namespace
