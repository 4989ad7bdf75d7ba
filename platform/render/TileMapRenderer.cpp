/*
 * Draws a whole layer from a list of tiles that refer to shared sprite and colour lists by 16-bit
 * index. Callers get indexes from SpriteIndex and ColorIndex, then add tiles that use them.
 * SpriteIndex also widens reach_, which Draw uses to work out the range of cells worth testing
 * before BuildSpriteQuad does the exact culling. Enabling and disabling move the layer in and out
 * of the shared registry.
 */
#include "platform/render/TileMapRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteQuad.h"
#include "platform/render/SpriteRenderer.h"

namespace platform {
namespace {

std::vector<TileMapRenderer*>& TileMaps() {
    // Never destroyed: layers still alive at exit unlist themselves in their destructors.
    static auto* list = new std::vector<TileMapRenderer*>();
    return *list;
}

}  // namespace

TileMapRenderer::TileMapRenderer() : serial_(SpriteRenderer::NewCreationSerial()) {}

// The copy takes the tiles and both lists but a serial of its own. It starts unlisted, since the
// registry fields keep their defaults until OnEnable.
TileMapRenderer::TileMapRenderer(const TileMapRenderer& o)
    : Component(o),
      cellSize(o.cellSize),
      sortingOrder(o.sortingOrder),
      tiles_(o.tiles_),
      sprites_(o.sprites_),
      colors_(o.colors_),
      reach_(o.reach_),
      serial_(SpriteRenderer::NewCreationSerial()) {}

TileMapRenderer::~TileMapRenderer() {
    Unlist();
}

// A linear search by pointer, so a caller laying many tiles does better to keep the index than to
// ask per tile.
uint16_t TileMapRenderer::SpriteIndex(const std::shared_ptr<Sprite>& sprite) {
    for (size_t i = 0; i < sprites_.size(); ++i)
        if (sprites_[i] == sprite) return static_cast<uint16_t>(i);
    if (sprites_.size() > std::numeric_limits<uint16_t>::max()) {
        log::Error("TileMapRenderer: more than 65,536 sprites in one layer; drawn as the last");
        return std::numeric_limits<uint16_t>::max();
    }
    if (sprite) {
        // Every turn of the sprite about its pivot stays within this distance of it.
        const float w = sprite->rect.width / sprite->pixelsPerUnit;
        const float h = sprite->rect.height / sprite->pixelsPerUnit;
        const float rx = std::max(sprite->pivot.x, 1 - sprite->pivot.x) * w;
        const float ry = std::max(sprite->pivot.y, 1 - sprite->pivot.y) * h;
        // The reach only grows and covers the largest sprite: 16 by 32 texels at 16 per unit with
        // a centred pivot gives rx 0.5, ry 1 and a reach of about 1.12.
        reach_ = std::max(reach_, std::sqrt(rx * rx + ry * ry));
    }
    sprites_.push_back(sprite);
    return static_cast<uint16_t>(sprites_.size() - 1);
}

uint16_t TileMapRenderer::ColorIndex(Color color) {
    for (size_t i = 0; i < colors_.size(); ++i)
        if (colors_[i] == color) return static_cast<uint16_t>(i);
    // Indexes 0 to 65,535 fit in 16 bits, so the limit is met once 65,536 colours are held.
    if (colors_.size() > std::numeric_limits<uint16_t>::max()) {
        log::Error("TileMapRenderer: more than 65,536 colours in one layer; drawn as the last");
        return std::numeric_limits<uint16_t>::max();
    }
    colors_.push_back(color);
    return static_cast<uint16_t>(colors_.size() - 1);
}

Vec3 TileMapRenderer::CellPosition(int x, int y) const {
    const Vec3 o = transform().position();
    return {o.x + static_cast<float>(x) * cellSize, o.y + static_cast<float>(y) * cellSize, o.z};
}

void TileMapRenderer::Draw(Renderer& r, const Camera& cam) {
    drawn_ = 0;
    if (tiles_.empty() || cellSize <= 0) return;
    const Vec3 o = transform().position();
    // The cells whose sprites can reach into the view, a cell wider on each side.
    const Rect view = cam.viewRect();
    const float reach = reach_ + cellSize;
    // Rounds down rather than towards zero, so with cells of size 1 and origin 0 a position of
    // -0.5 is in cell -1. The clamp comes before the cast because converting a float too large for
    // the integer type is undefined.
    auto cell = [&](float world, float origin) {
        const float c = std::floor((world - origin) / cellSize);
        return static_cast<int64_t>(std::clamp(c, -2e9f, 2e9f));
    };
    // With cells of size 1, origin 0, reach_ 0.5 and a view from -5 to 5, the margin is 1.5 and
    // the range runs from cell -7 to cell 6.
    const int64_t x0 = cell(view.x - reach, o.x), x1 = cell(view.x + view.width + reach, o.x);
    const int64_t y0 = cell(view.y - reach, o.y), y1 = cell(view.y + view.height + reach, o.y);
    const size_t spriteCount = sprites_.size(), colorCount = colors_.size();
    Quad q;
    for (const Tile& t : tiles_) {
        if (t.x < x0 || t.x > x1 || t.y < y0 || t.y > y1) continue;
        // An index outside the palette skips the tile, while one outside the colour list falls
        // back to white.
        if (t.sprite >= spriteCount) continue;
        SpriteDraw d;
        d.sprite = sprites_[t.sprite].get();
        d.position = {o.x + static_cast<float>(t.x) * cellSize,
                      o.y + static_cast<float>(t.y) * cellSize, o.z};
        d.rotation = t.rotation;
        d.color = t.color < colorCount ? colors_[t.color] : Color::White();
        if (!BuildSpriteQuad(d, cam, q)) continue;
        r.DrawQuad(q);
        ++drawn_;
    }
}

void TileMapRenderer::OnEnable() {
    if (listed_) return;
    index_ = TileMaps().size();
    TileMaps().push_back(this);
    listed_ = true;
}

void TileMapRenderer::OnDisable() {
    Unlist();
    drawn_ = 0;
}

// Removes in constant time by moving the last layer into the freed slot: taking A out of A, B, C
// leaves C, B with C's index now 0. When this layer is itself the last, the move changes nothing.
void TileMapRenderer::Unlist() {
    if (!listed_) return;
    auto& list = TileMaps();
    TileMapRenderer* last = list.back();
    list[index_] = last;
    last->index_ = index_;
    list.pop_back();
    listed_ = false;
}

const std::vector<TileMapRenderer*>& TileMapRenderer::Live() {
    return TileMaps();
}

}  // namespace platform
