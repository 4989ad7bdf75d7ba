// Tile layers on real headless pixels: a layer draws as sprite renderers of the
// same sprites, poses and tints would, culled alike, and takes its place among
// the sprites by depth, order and creation.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/render/TileMapRenderer.h"
#include "tests/platform/render/RenderFixture.h"

namespace rendertest {
namespace {

using platform::GameObject;
using platform::Sprite;
using platform::SpriteRenderer;
using platform::TileMapRenderer;
using platform::Vec3;

// A turn shows: red at the top, blue at the bottom; the disc is see-through at its rim.
struct Sprites {
    std::shared_ptr<Sprite> gradient =
        platform::ProceduralSprite::Gradient(16, 16, Color::Rgb(255, 0, 0), Color::Rgb(0, 0, 255));
    std::shared_ptr<Sprite> disc = platform::ProceduralSprite::Circle(20, Color::Rgb(0, 255, 0));
};

// A grid wider than the view, with every turn, a few tints and discs over cells.
struct Cell {
    int x, y;
    float rotation;
    bool disc;
    Color color;
};
std::vector<Cell> Grid() {
    // Both directions of quarter turn, a half turn, -270 as another way to write 90, and 45, which
    // leaves the tile's sides off the pixel axes.
    const float turns[] = {0, 90, -90, 180, -270, 45};
    const Color tints[] = {Color::White(), Color{0.9f, 0.9f, 0.9f, 1}, Color{1, 0.5f, 0.5f, 0.8f}};
    std::vector<Cell> cells;
    // 29 × 19 cells of 0.75 units span about 21.8 × 14.3 units. At 72 pixels a unit the view shows
    // about 17.8 × 10, so the outer cells must be culled.
    for (int x = -14; x <= 14; ++x)
        for (int y = -9; y <= 9; ++y) {
            // The mask keeps k from going negative, which would make k % 6 a negative index. For x
            // = -14, y = -9 the sum is -125 and k is 131, giving the 45 degree turn and the third
            // tint.
            const int k = (x * 7 + y * 3) & 0xff;
            cells.push_back({x, y, turns[k % 6], false, tints[k % 3]});
            // Added right after the tile of the same cell, so the disc has to be drawn over it in
            // both versions.
            if (k % 5 == 0) cells.push_back({x, y, 0, true, Color::White()});
        }
    return cells;
}

TEST_F(HeadlessFrame, ALayerDrawsAsItsSpritesWouldToThePixel) {
    Sprites s;
    const std::vector<Cell> cells = Grid();
    camera->transform().localPosition = {0.37f, -0.21f, -10};  // tiles cut at every edge

    GameObject* layerObj = GameObject::Create("layer");
    layerObj->transform().localPosition = {0.5f, 0.25f, 1};
    auto* layer = layerObj->AddComponent<TileMapRenderer>();
    layer->cellSize = 0.75f;
    for (const Cell& c : cells)
        layer->Add({.x = c.x,
                    .y = c.y,
                    .rotation = c.rotation,
                    .sprite = layer->SpriteIndex(c.disc ? s.disc : s.gradient),
                    .color = layer->ColorIndex(c.color)});
    const platform::Image tiles = Frame();
    // Read before the next Frame(), which replaces the counters.
    const int tileQuads = platform::RenderSystem::renderer()->stats().quads;
    EXPECT_EQ(layer->drawnCount(), tileQuads);
    EXPECT_LT(tileQuads, static_cast<int>(cells.size())) << "cells out of view are skipped";
    // The layer must be gone before the sprites are drawn, or the second picture would hold both.
    platform::DestroyImmediate(layerObj);

    for (const Cell& c : cells) {
        GameObject* g = GameObject::Create("tile");
        // The layer's origin plus the cell times its size: cell (2, -1) lands at (2, -0.5).
        // Creating the sprites in the order of cells matters too, since at equal depth the later
        // one is drawn on top.
        g->transform().localPosition = {0.5f + c.x * 0.75f, 0.25f + c.y * 0.75f, 1};
        g->transform().localRotation = c.rotation;
        auto* r = g->AddComponent<SpriteRenderer>();
        r->sprite = c.disc ? s.disc : s.gradient;
        r->color = c.color;
    }
    const platform::Image sprites = Frame();
    EXPECT_EQ(platform::RenderSystem::renderer()->stats().quads, tileQuads);
    // Must hold before the loop, which uses one index for both pictures.
    ASSERT_EQ(tiles.pixels.size(), sprites.pixels.size());
    int differ = 0;
    // Compares exactly, without Near's tolerance, and counts the differences so that a mismatch
    // gives one number rather than a failure per pixel.
    for (size_t i = 0; i < tiles.pixels.size(); ++i)
        differ += !(tiles.pixels[i] == sprites.pixels[i]);
    EXPECT_EQ(differ, 0);
}

struct PlaceCase {
    const char* name;
    float layerZ, spriteZ;
    int layerOrder, spriteOrder;
    bool layerFirst;  // made before the sprite
    bool layerOnTop;
};

class LayerPlace : public HeadlessFrame, public testing::WithParamInterface<PlaceCase> {};

TEST_P(LayerPlace, AmongSpritesByDepthOrderAndCreation) {
    const PlaceCase& c = GetParam();
    // A lambda, so that the layer can be made before or after the sprite as the case asks.
    auto makeLayer = [&] {
        GameObject* g = GameObject::Create("layer");
        g->transform().localPosition = {0, 0, c.layerZ};
        auto* layer = g->AddComponent<TileMapRenderer>();
        layer->sortingOrder = c.layerOrder;
        // The tile keeps the default cell, at the layer's origin. Its 16 pixels at 16 per unit
        // make one unit, enough to cover the centre pixel that is checked.
        layer->Add({.sprite = layer->SpriteIndex(
                        platform::ProceduralSprite::Solid(Color::Rgb(255, 0, 0), 16, 16, 16))});
    };
    if (c.layerFirst) makeLayer();
    Spawn(Color::Rgb(0, 0, 255), {0, 0, c.spriteZ})->sortingOrder = c.spriteOrder;
    if (!c.layerFirst) makeLayer();
    EXPECT_PRED2(Near, Frame().At(640, 360), c.layerOnTop ? kRed : kBlue);
}

// In the first four rows layerFirst is chosen so that creation order alone would give the opposite
// result; only depth or sortingOrder can make them pass. The last two rows tie on both and leave
// creation to decide.
INSTANTIATE_TEST_SUITE_P(
    Layers, LayerPlace,
    testing::Values(
        //        name           layerZ spriteZ layerOrd spriteOrd layerFirst layerOnTop
        PlaceCase{"Nearer", -1.0f, 0.0f, 0, 0, true, true},
        PlaceCase{"Farther", 1.0f, 0.0f, 0, 0, false, false},
        PlaceCase{"HigherOrder", 0.0f, 0.0f, 2, 1, true, true},
        PlaceCase{"LowerOrder", 0.0f, 0.0f, 0, 1, false, false},
        PlaceCase{"MadeLater", 0.0f, 0.0f, 0, 0, false, true},
        PlaceCase{"MadeEarlier", 0.0f, 0.0f, 0, 0, true, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(HeadlessFrame, TilesOfALayerDrawInTheOrderTheyWereAdded) {
    auto* layer = GameObject::Create("layer")->AddComponent<TileMapRenderer>();
    const uint16_t red =
        layer->SpriteIndex(platform::ProceduralSprite::Solid(Color::Rgb(255, 0, 0), 16, 16, 16));
    const uint16_t blue =
        layer->SpriteIndex(platform::ProceduralSprite::Solid(Color::Rgb(0, 0, 255), 16, 16, 16));
    // The two cells use the same pair of sprites in opposite orders, so drawing sorted by sprite
    // index would get one of them wrong.
    layer->Add({.x = 0, .sprite = red});
    layer->Add({.x = 0, .sprite = blue});  // over the red one
    layer->Add({.x = 1, .sprite = blue});
    layer->Add({.x = 1, .sprite = red});
    const platform::Image img = Frame();
    EXPECT_PRED2(Near, img.At(640, 360), kBlue);
    // One cell to the right is one unit, 72 pixels.
    EXPECT_PRED2(Near, img.At(640 + 72, 360), kRed);
    layer->gameObject()->SetActive(false);
    EXPECT_PRED2(Near, Frame().At(640, 360), kBackground) << "an inactive layer draws nothing";
}

}  // namespace
}  // namespace rendertest
