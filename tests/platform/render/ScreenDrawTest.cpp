// Drawing in screen pixels: overlay drawers, nine-slice, clipping, text and
// the text cache.

#include <gtest/gtest.h>

#include "platform/render/Font.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/Texture.h"
#include "tests/platform/render/RenderFixture.h"

namespace rendertest {
namespace {

using platform::Rect;
using platform::Renderer;
using platform::RenderSystem;

// Checks screen-space drawing by reading back the pixels it leaves. Most tests hand AddDrawer a
// callback, then call Frame(), which runs the callbacks with the Renderer and returns the finished
// picture, and compare chosen pixels with Near. The callbacks run inside Frame(), not at
// registration, so whatever they capture by reference must still be alive by then. Framed and
// Halves build textures whose colours tell which source region reached a pixel. The renderer's
// counters show what pixels cannot, such as text being drawn from the cache.
TEST_F(HeadlessFrame, OverlaysDrawAfterTheWorldInOrder) {
    Spawn(Color::Rgb(255, 0, 0), {0, 0, 0}, 4);
    std::vector<int> calls;
    // Registered before the drawer numbered 10, so the expected call order can only come from the
    // numbers.
    AddDrawer(20, [&](Renderer& r) {
        calls.push_back(20);
        r.FillRect({600, 340, 20, 20}, Color::Rgb(0, 0, 255));
    });
    AddDrawer(10, [&](Renderer& r) {
        calls.push_back(10);
        r.FillRect({600, 340, 80, 80}, Color::Rgb(0, 255, 0));
    });
    auto img = Frame();
    EXPECT_EQ(calls, (std::vector<int>{10, 20}));
    EXPECT_PRED2(Near, img.At(610, 350), kBlue);   // the later drawer on top
    EXPECT_PRED2(Near, img.At(670, 410), kGreen);  // the UI covers the world
    // This point lies outside both overlay squares, which start at (600, 340), so the world still
    // shows.
    EXPECT_PRED2(Near, img.At(700, 300), kRed);
}

TEST_F(HeadlessFrame, OverlayDrawersGoWithTheirOwnerOrWhenRemoved) {
    int owned = 0, removed = 0, kept = 0;
    auto* owner = platform::GameObject::Create("canvas");
    // Passing an owner ties the drawer to that object: destroying it below ends the callbacks
    // without using an id.
    RenderSystem::AddOverlayDrawer(
        0, [&](Renderer&) { ++owned; }, owner);
    auto id = AddDrawer(0, [&](Renderer&) { ++removed; });
    AddDrawer(0, [&](Renderer&) { ++kept; });
    Frame();
    platform::DestroyImmediate(owner);
    RenderSystem::RemoveOverlayDrawer(id);
    // By this frame two of the three drawers are gone, so only kept goes from 1 to 2.
    Frame();
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(kept, 2);
}

TEST_F(HeadlessFrame, ADrawerMayRemoveItselfWhileDrawing) {
    int calls = 0;
    // Declared before the lambda and captured by reference, because AddDrawer returns the id only
    // after the lambda exists. The callback reads the final value when it is drawn.
    RenderSystem::DrawerId id = 0;
    id = AddDrawer(0, [&](Renderer&) {
        ++calls;
        RenderSystem::RemoveOverlayDrawer(id);
    });
    Frame();
    // The first frame must survive the drawer list changing under it; this second one proves the
    // removal took effect.
    Frame();
    EXPECT_EQ(calls, 1);
}

// 12×12 texels: 3-texel corners red, edges green, centre blue; nine-sliced at 3.
std::shared_ptr<platform::Sprite> Framed() {
    auto tex = std::make_shared<platform::Texture>("framed", 12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // Indices 0..2 and 9..11 are border. Texel (1, 5) is an edge in x only, so it is
            // green; (1, 1) is an edge in both, so red.
            bool edgeX = x < 3 || x >= 9, edgeY = y < 3 || y >= 9;
            tex->SetPixel(x, y, edgeX && edgeY ? kRed : (edgeX || edgeY ? kGreen : kBlue));
        }
    // The 3-texel borders match the colour split above, so a slice cut in the wrong place shows a
    // wrong colour.
    return platform::Sprite::Create(tex, {}, {0.5f, 0.5f}, 16, {3, 3, 3, 3});
}

TEST_F(HeadlessFrame, NineSliceKeepsCornersAndStretchesTheRest) {
    auto sprite = Framed();
    AddDrawer(0, [&](Renderer& r) {
        // The last argument scales the borders: 3 texels × 4 = 12 pixels. The rectangle covers x
        // 100..499 and y 100..299, so the right corners start at 488, the bottom ones at 288, and
        // the centre fills what is left.
        r.DrawSliced(*sprite, {100, 100, 400, 200}, Color::White(), 4);  // corners 12 px
    });
    auto img = Frame();
    // Corners stay 12 × 12 pixels at every corner.
    for (auto [x, y] : {std::pair{100, 100},
                        {111, 111},
                        {488, 100},
                        {499, 111},
                        {100, 299},
                        {488, 288},
                        {499, 299}})
        EXPECT_PRED2(Near, img.At(x, y), kRed) << x << "," << y;
    EXPECT_PRED2(Near, img.At(112, 100), kGreen);  // the top edge starts right after
    EXPECT_PRED2(Near, img.At(300, 105), kGreen);
    EXPECT_PRED2(Near, img.At(105, 200), kGreen);
    EXPECT_PRED2(Near, img.At(300, 200), kBlue);
    EXPECT_PRED2(Near, img.At(99, 100), kBackground);
    // The first pixel past both far edges: the rectangle's right and bottom limits are exclusive.
    EXPECT_PRED2(Near, img.At(500, 300), kBackground);
}

TEST_F(HeadlessFrame, NineSliceSmallerThanItsBordersShrinksCornersEvenly) {
    auto sprite = Framed();
    AddDrawer(0, [&](Renderer& r) {
        // Only the width is too small: two 12-pixel borders are halved to 6 each to fit 12, while
        // 40 rows still hold both 12-pixel borders.
        r.DrawSliced(*sprite, {100, 100, 12, 40}, Color::White(), 4);  // 24 px of borders in 12
    });
    auto img = Frame();
    EXPECT_PRED2(Near, img.At(100, 100), kRed);
    // Row 111 is the twelfth from the top and still red, so the corners keep their full height
    // although their width was halved.
    EXPECT_PRED2(Near, img.At(111, 111), kRed);
    EXPECT_PRED2(Near, img.At(105, 120), kGreen);  // left and right edges meet, no centre
    EXPECT_PRED2(Near, img.At(112, 120), kBackground);
}

TEST_F(HeadlessFrame, ClipLimitsDrawingAndNests) {
    AddDrawer(0, [&](Renderer& r) {
        // Each push narrows the clip already in force and needs its own pop. The outer one stays
        // active until the last PopClip.
        r.PushClip({100, 100, 100, 100});
        r.PushClip({150, 0, 300, 300});  // intersection: 150..200
        r.FillRect({0, 0, 1280, 720}, Color::Rgb(255, 0, 0));
        r.PopClip();
        // An empty clip must block everything. If it were taken as no clip, the blue fill would
        // cover the whole frame, including the red strip checked below.
        r.PushClip({500, 500, 0, 10});  // empty: nothing
        r.FillRect({0, 0, 1280, 720}, Color::Rgb(0, 0, 255));
        r.PopClip();
        r.PopClip();
        r.FillRect({0, 0, 10, 10}, Color::Rgb(0, 255, 0));  // unclipped again
    });
    auto img = Frame();
    EXPECT_PRED2(Near, img.At(160, 150), kRed);
    // Inside the outer clip but left of the inner one; the next point is inside the inner clip but
    // below the outer. Each fails if only one of the two is applied.
    EXPECT_PRED2(Near, img.At(140, 150), kBackground);
    EXPECT_PRED2(Near, img.At(160, 210), kBackground);
    EXPECT_PRED2(Near, img.At(700, 700), kBackground);
    EXPECT_PRED2(Near, img.At(5, 5), kGreen);
}

// 16 texels, left half red, right half blue.
std::shared_ptr<platform::Sprite> Halves() {
    auto tex = std::make_shared<platform::Texture>("halves", 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) tex->SetPixel(x, y, x < 8 ? kRed : kBlue);
    return platform::Sprite::Create(tex);
}

TEST_F(HeadlessFrame, ClippedScaledPicturesKeepTheirTexelsInPlace) {
    auto sprite = Halves();
    AddDrawer(0, [&](Renderer& r) {
        // The clip starts at 150, halfway through texel 7, which covers 140..159. Cutting the
        // source to whole texels would shift or stretch the picture, and the colours would no
        // longer meet at 160.
        r.PushClip({150, 100, 50, 100});
        r.DrawSprite(*sprite, {0, 0, 320, 320});  // 20 pixels a texel: the halves meet at 160
        r.PopClip();
        r.PushClip({450, 100, 50, 100});
        // Mirroring swaps the halves about the middle, 300 + 160 = 460, so blue now comes first.
        // The clip again starts inside a texel.
        r.DrawSprite(*sprite, {300, 0, 320, 320}, Color::White(), true);  // mirrored: meet at 460
        r.PopClip();
    });
    auto img = Frame();
    EXPECT_PRED2(Near, img.At(149, 150), kBackground);
    EXPECT_PRED2(Near, img.At(150, 150), kRed);
    EXPECT_PRED2(Near, img.At(159, 150), kRed);
    EXPECT_PRED2(Near, img.At(160, 150), kBlue);
    EXPECT_PRED2(Near, img.At(199, 199), kBlue);
    EXPECT_PRED2(Near, img.At(200, 150), kBackground);
    EXPECT_PRED2(Near, img.At(150, 200), kBackground);
    EXPECT_PRED2(Near, img.At(450, 150), kBlue);
    EXPECT_PRED2(Near, img.At(459, 150), kBlue);
    EXPECT_PRED2(Near, img.At(460, 150), kRed);
    EXPECT_PRED2(Near, img.At(499, 150), kRed);
}

TEST_F(HeadlessFrame, TextDrawsInItsMeasuredBoxInItsColour) {
    const std::string text = "Level 12";
    // Measured with the same text and size as the draw call, so the box is the area the glyphs
    // must stay within.
    platform::Vec2 box = platform::Font::Measure(text, 32);
    AddDrawer(0, [&](Renderer& r) { r.DrawText(text, 100, 100, 32, Color::Rgb(255, 255, 0)); });
    auto img = Frame();
    int inside = 0, outside = 0;
    // The scan starts 20 pixels above and left of the text origin, to catch glyphs that spill out
    // of the box.
    for (int y = 80; y < 180; ++y)
        for (int x = 80; x < 400; ++x) {
            Rgba8 p = img.At(x, y);
            // Counts only nearly pure yellow; softened glyph rims blended with the background are
            // left out.
            if (p.r > 200 && p.g > 200 && p.b < 80) {
                bool in = x >= 100 && x < 100 + box.x && y >= 100 && y < 100 + box.y;
                (in ? inside : outside)++;
            }
        }
    // Without this lower limit, a frame with no text at all would pass the check on outside.
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

TEST_F(HeadlessFrame, RepeatedTextIsRasterisedOnce) {
    AddDrawer(0, [&](Renderer& r) {
        for (int i = 0; i < 50; ++i)
            r.DrawText("Gold " + std::to_string(i), 10, 10 + i * 12, 12, Color::White());
        r.DrawText("Gold 1", 300, 10, 12, Color::Rgb(255, 0, 0));  // colour is not a new entry
        r.DrawText("Gold 1", 300, 40, 12, Color::White(), true);   // bold is
    });
    Frame();
    // The 50 different strings plus the bold one make 51. The red "Gold 1" reuses the entry of the
    // white one.
    EXPECT_EQ(RenderSystem::renderer()->stats().textRasterised, 51);
    Frame();
    EXPECT_EQ(RenderSystem::renderer()->stats().textRasterised, 0);
    // Counts drawn texts whether cached or not: 50 + 2. It is 52 and not 104, so the counters
    // start afresh each frame.
    EXPECT_EQ(RenderSystem::renderer()->stats().texts, 52);
}

TEST_F(HeadlessFrame, TextureEditsShowAfterApply) {
    auto tex = std::make_shared<platform::Texture>("editable", 4, 4);
    tex->Fill(kRed);
    auto sprite = platform::Sprite::Create(tex);
    AddDrawer(0, [&](Renderer& r) { r.DrawSprite(*sprite, {0, 0, 40, 40}); });
    EXPECT_PRED2(Near, Frame().At(20, 20), kRed);
    tex->Fill(kBlue);
    EXPECT_PRED2(Near, Frame().At(20, 20), kRed);  // not applied yet
    // The renderer keeps its uploaded copy until Apply marks the texture as changed; Fill alone
    // alters only the texture's own pixels.
    tex->Apply();
    EXPECT_PRED2(Near, Frame().At(20, 20), kBlue);
}

TEST(SdlRenderer, UploadsOfDroppedTexturesAreFreed) {
    ASSERT_TRUE(RenderSystem::Init({.headless = true, .width = 64, .height = 64}));
    // The upload count belongs to the SDL renderer, not to the Renderer interface, hence the cast.
    auto* r = dynamic_cast<platform::SdlRenderer*>(RenderSystem::renderer());
    ASSERT_NE(r, nullptr);
    // Effects that make a picture each frame must not pile up back-end textures.
    for (int i = 0; i < 120; ++i) {
        // The sprite goes out of scope at the end of each pass, so nothing here keeps its texture
        // alive into the next frame.
        auto sprite = platform::ProceduralSprite::Solid(Color::White());
        r->BeginFrame(Color::Black());
        r->DrawSprite(*sprite, {0, 0, 8, 8});
        r->EndFrame();
    }
    // Uploads may outlive their textures for a while, so the limit is about half of the 120 frames
    // rather than one.
    EXPECT_LE(r->uploadedTextureCount(), 61u);
    RenderSystem::Shutdown();
}

TEST_F(HeadlessFrame, GeometryFillsTriangles) {
    std::vector<platform::Vertex> v{{{100, 100}, Color::Rgb(0, 255, 0), {}},
                                    {{300, 100}, Color::Rgb(0, 255, 0), {}},
                                    {{100, 300}, Color::Rgb(0, 255, 0), {}}};
    std::vector<int> idx{0, 1, 2};
    // With no texture, the vertex colours alone fill the triangle.
    AddDrawer(0, [&](Renderer& r) { r.DrawGeometry(nullptr, v, idx); });
    auto img = Frame();
    // The slanted side runs along x + y = 400: (120, 120) gives 240 and is inside, (280, 280)
    // gives 560 and is outside.
    EXPECT_PRED2(Near, img.At(120, 120), kGreen);
    EXPECT_PRED2(Near, img.At(280, 280), kBackground);  // the other half of the square
}

}  // namespace
}  // namespace rendertest
