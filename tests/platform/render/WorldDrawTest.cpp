// The world pass: sprites under the main camera, in depth order, with flips,
// tints, rotation and culling, on real headless pixels.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/Texture.h"
#include "tests/platform/render/RenderFixture.h"

namespace rendertest {
namespace {

using platform::GameObject;
using platform::Vec3;

TEST_F(HeadlessFrame, SpriteAtTheOriginShowsAtTheCentre) {
    Spawn(Color::Rgb(255, 0, 0), {0, 0, 0});
    auto img = Frame();
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    EXPECT_PRED2(Near, img.At(640, 360), kRed);
    // One unit is 72 pixels: the edges sit 36 pixels from the centre.
    EXPECT_PRED2(Near, img.At(640 - 35, 360 + 35), kRed);
    EXPECT_PRED2(Near, img.At(640 - 37, 360), kBackground);
    EXPECT_PRED2(Near, img.At(10, 10), kBackground);
}

TEST_F(HeadlessFrame, WorldYIsUpAndFollowsTheCamera) {
    Spawn(Color::Rgb(0, 255, 0), {2, 1, 0});
    camera->transform().localPosition = {1, 0, -10};
    auto img = Frame();
    // (2, 1) seen from x = 1: one unit right of the centre, one unit up.
    EXPECT_PRED2(Near, img.At(640 + 72, 360 - 72), kGreen);
    EXPECT_PRED2(Near, img.At(640, 360), kBackground);
}

struct DepthCase {
    const char* name;
    float zFirst, zSecond;        // the first and second sprite created
    int orderFirst, orderSecond;  // sortingOrder
    bool firstOnTop;
};

class DepthOrder : public HeadlessFrame, public testing::WithParamInterface<DepthCase> {};

TEST_P(DepthOrder, NearerCoversFarther) {
    const auto& c = GetParam();
    auto* a = Spawn(Color::Rgb(255, 0, 0), {0, 0, c.zFirst});
    auto* b = Spawn(Color::Rgb(0, 0, 255), {0, 0, c.zSecond});
    a->sortingOrder = c.orderFirst;
    b->sortingOrder = c.orderSecond;
    EXPECT_PRED2(Near, Frame().At(640, 360), c.firstOnTop ? kRed : kBlue);
}

INSTANTIATE_TEST_SUITE_P(
    Sprites, DepthOrder,
    testing::Values(
        //        name              zFirst zSecond ordFirst ordSecond firstOnTop
        DepthCase{"FirstNearer", -1.0f, 0.0f, 0, 0, true},
        DepthCase{"SecondNearer", 0.5f, 0.4f, 0, 0, false},
        DepthCase{"NearerDespiteOrder", -0.1f, 0.0f, 0, 9, true},
        DepthCase{"SameDepthHigherOrder", 0.0f, 0.0f, 5, 1, true},
        DepthCase{"SameDepthLaterCreated", 0.0f, 0.0f, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessFrame, ChangingDepthAtRunTimeReorders) {
    auto* hero = Spawn(Color::Rgb(255, 0, 0), {0, 0, 0});
    Spawn(Color::Rgb(0, 0, 255), {0, 0, 0.5f});
    EXPECT_PRED2(Near, Frame().At(640, 360), kRed);
    hero->transform().localPosition.z = 0.6f;  // walked behind the other
    EXPECT_PRED2(Near, Frame().At(640, 360), kBlue);
}

// Left half red, right half blue; top rows green.
std::shared_ptr<platform::Sprite> Marked() {
    auto tex = std::make_shared<platform::Texture>("marked", 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) tex->SetPixel(x, y, y < 4 ? kGreen : (x < 8 ? kRed : kBlue));
    return platform::Sprite::Create(tex, {}, {0.5f, 0.5f}, 16);
}

struct FlipCase {
    const char* name;
    bool flipX, flipY;
    float scaleX, scaleY;
    Rgba8 left, right, top;  // at the left edge, right edge and top of the picture
};

class Flip : public HeadlessFrame, public testing::WithParamInterface<FlipCase> {};

TEST_P(Flip, MirrorsThePicture) {
    const auto& c = GetParam();
    auto* sr = Spawn(Color::White(), {0, 0, 0});
    sr->sprite = Marked();
    sr->flipX = c.flipX;
    sr->flipY = c.flipY;
    sr->transform().localScale = {c.scaleX, c.scaleY};
    auto img = Frame();
    EXPECT_PRED2(Near, img.At(640 - 30, 360 + 20), c.left);
    EXPECT_PRED2(Near, img.At(640 + 30, 360 + 20), c.right);
    EXPECT_PRED2(Near, img.At(640 - 30, 360 - 33), c.top);
}

INSTANTIATE_TEST_SUITE_P(
    Sprites, Flip,
    testing::Values(
        //       name          flipX  flipY  scaleX scaleY left   right  top (left side)
        FlipCase{"None", false, false, 1, 1, kRed, kBlue, kGreen},
        FlipCase{"X", true, false, 1, 1, kBlue, kRed, kGreen},
        FlipCase{"Y", false, true, 1, 1, kGreen, kGreen, kRed},
        FlipCase{"NegativeScaleX", false, false, -1, 1, kBlue, kRed, kGreen},
        FlipCase{"FlipAndNegativeScaleCancel", true, false, -1, 1, kRed, kBlue, kGreen}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessFrame, FlipMirrorsAboutThePivot) {
    auto* sr = Spawn(Color::White(), {0, 0, 0});
    sr->sprite->pivot = {0, 0.5f};  // pivot on the left edge: the sprite lies right of it
    auto before = Frame();
    EXPECT_PRED2(Near, before.At(640 + 36, 360), kWhite);
    EXPECT_PRED2(Near, before.At(640 - 36, 360), kBackground);
    sr->flipX = true;  // now it lies left of the pivot
    auto after = Frame();
    EXPECT_PRED2(Near, after.At(640 - 36, 360), kWhite);
    EXPECT_PRED2(Near, after.At(640 + 36, 360), kBackground);
}

TEST_F(HeadlessFrame, ColourTintsAndBlends) {
    auto* white = Spawn(Color::White(), {-2, 0, 0});
    white->color = Color::Rgb(0, 255, 0);
    auto* half = Spawn(Color::Rgb(255, 255, 255), {2, 0, 0});
    half->color = {1, 1, 1, 0.5f};
    auto img = Frame();
    EXPECT_PRED2(Near, img.At(640 - 144, 360), kGreen);
    // Half white over the background.
    Rgba8 mid{static_cast<uint8_t>((255 + kBackground.r) / 2),
              static_cast<uint8_t>((255 + kBackground.g) / 2),
              static_cast<uint8_t>((255 + kBackground.b) / 2), 255};
    EXPECT_PRED3(NearTol, img.At(640 + 144, 360), mid, 4);
}

TEST_F(HeadlessFrame, RotationTurnsCounterClockwise) {
    auto* sr = Spawn(Color::White(), {0, 0, 0});
    sr->sprite = Marked();
    sr->transform().localScale = {2, 1};  // 144 × 72 pixels, wide
    sr->transform().localRotation = 90;   // now tall; its left (red) half points down
    auto img = Frame();
    EXPECT_PRED2(Near, img.At(640 + 10, 360 + 60), kRed);
    EXPECT_PRED2(Near, img.At(640 + 10, 360 - 60), kBlue);
    EXPECT_PRED2(Near, img.At(640 + 60, 360), kBackground);
}

TEST_F(HeadlessFrame, OnlyEnabledActiveSpritesInViewAreDrawn) {
    auto* shown = Spawn(Color::Rgb(255, 0, 0), {0, 0, 0});
    auto* far = Spawn(Color::Rgb(0, 255, 0), {40, 0, 0});  // far right of the view
    auto* disabled = Spawn(Color::Rgb(0, 0, 255), {-3, 0, 0});
    auto* hidden = Spawn(Color::Rgb(0, 0, 255), {3, 0, 0});
    disabled->SetEnabled(false);
    hidden->gameObject()->SetActive(false);
    auto img = Frame();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(far->isVisible());
    EXPECT_FALSE(disabled->isVisible());
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_PRED2(Near, img.At(640 - 216, 360), kBackground);
    EXPECT_PRED2(Near, img.At(640 + 216, 360), kBackground);

    // A sprite half out of view is drawn.
    far->transform().localPosition = {8.9f, 0, 0};
    Frame();
    EXPECT_TRUE(far->isVisible());
}

TEST_F(HeadlessFrame, DestroyedSpritesLeaveTheFrame) {
    auto* sr = Spawn(Color::Rgb(255, 0, 0), {0, 0, 0});
    platform::Destroy(sr->gameObject());
    platform::Engine::Step(1 / 60.0f);  // destruction at the end of the frame, then render
    auto img = platform::RenderSystem::renderer()->ReadPixels();
    EXPECT_PRED2(Near, img.At(640, 360), kBackground);
    EXPECT_TRUE(platform::SpriteRenderer::Live().empty());
}

TEST_F(HeadlessFrame, CopiesOfASpriteDrawOnTheirOwn) {
    auto* original = Spawn(Color::Rgb(255, 0, 0), {-2, 0, 0});
    GameObject* copy = platform::Instantiate(original->gameObject());
    copy->transform().localPosition = {2, 0, 0};
    auto img = Frame();
    EXPECT_PRED2(Near, img.At(640 - 144, 360), kRed);
    EXPECT_PRED2(Near, img.At(640 + 144, 360), kRed);
    platform::DestroyImmediate(original->gameObject());
    img = Frame();
    EXPECT_PRED2(Near, img.At(640 - 144, 360), kBackground);
    EXPECT_PRED2(Near, img.At(640 + 144, 360), kRed);
    EXPECT_EQ(platform::SpriteRenderer::Live().size(), 1u);
}

TEST_F(HeadlessFrame, WithoutACameraOnlyTheOverlayIsDrawn) {
    Spawn(Color::Rgb(255, 0, 0), {0, 0, 0});
    platform::DestroyImmediate(camera->gameObject());
    auto img = Frame();
    EXPECT_PRED2(Near, img.At(640, 360), (Rgba8{0, 0, 0, 255}));
}

}  // namespace
}  // namespace rendertest
