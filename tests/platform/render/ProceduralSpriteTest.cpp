/*
 * Checks sprites drawn by code by reading single texels where the shape is certain: centres, edges
 * and corners. Partly covered edge texels are not compared, so the tests do not fix the exact
 * smoothing.
 */
#include <gtest/gtest.h>

#include "platform/render/ProceduralSprite.h"
#include "platform/render/Sprite.h"

namespace {

using platform::Color;
using platform::ProceduralSprite;

// Returned as int, so a failure prints a number and not a character.
int Alpha(const platform::Sprite& s, int x, int y) {
    return s.texture->GetPixel(x, y).a;
}

TEST(ProceduralSprite, RoundedPanelHasBorderFillAndRoundCorners) {
    auto p = ProceduralSprite::RoundedPanel(32, 24, 6, Color::Rgb(40, 30, 20),
                                            Color::Rgb(200, 160, 60), 2);
    ASSERT_EQ(p->pixelWidth(), 32);
    EXPECT_EQ(Alpha(*p, 0, 0), 0);     // outside the rounded corner
    EXPECT_EQ(Alpha(*p, 16, 0), 255);  // the top edge
    EXPECT_EQ(p->texture->GetPixel(16, 0).r, 200);
    EXPECT_EQ(p->texture->GetPixel(16, 12).r, 40);  // the fill
    // Each side is 8 = corner 6 + edge 2, which keeps the whole rounded corner out of the
    // stretched middle.
    EXPECT_EQ(p->border, (platform::SpriteBorder{8, 8, 8, 8}));
}

TEST(ProceduralSprite, DiscsRingsAndGlowsFadeAsDrawn) {
    auto circle = ProceduralSprite::Circle(16, Color::White());
    EXPECT_EQ(Alpha(*circle, 8, 8), 255);
    EXPECT_EQ(Alpha(*circle, 0, 0), 0);
    auto ring = ProceduralSprite::Ring(32, 4, Color::White());
    EXPECT_EQ(Alpha(*ring, 16, 16), 0);
    // One texel below the top, within the 4-texel band; the centre checked before it is hollow.
    EXPECT_EQ(Alpha(*ring, 16, 1), 255);
    auto glow = ProceduralSprite::Glow(32, Color::White());
    EXPECT_GT(Alpha(*glow, 16, 16), 200);
    // Texel (16, 8) is halfway from the centre to the top edge and must already be fainter.
    EXPECT_GT(Alpha(*glow, 16, 16), Alpha(*glow, 16, 8));
    EXPECT_EQ(Alpha(*glow, 0, 0), 0);
    auto g = ProceduralSprite::Gradient(2, 8, Color::Rgb(255, 0, 0), Color::Rgb(0, 0, 255));
    // Runs from top to bottom, and the first and last of the 8 rows carry the two end colours in
    // full.
    EXPECT_EQ(g->texture->GetPixel(0, 0).r, 255);
    EXPECT_EQ(g->texture->GetPixel(0, 7).b, 255);
}

TEST(ProceduralSprite, SizesAreClamped) {
    // Zero is raised to 1 and 100000 cut to 2048, so a caller's bad size still gives a usable
    // sprite.
    EXPECT_EQ(ProceduralSprite::Solid(Color::White(), 0, -5)->pixelWidth(), 1);
    EXPECT_EQ(ProceduralSprite::Solid(Color::White(), 100000, 1)->pixelWidth(), 2048);
}

}  // namespace
