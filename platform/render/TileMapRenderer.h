#pragma once
// Draws a layer of small sprites laid on a grid (a dungeon's floors, or its
// walls) from one compact list, instead of an object with a SpriteRenderer per
// cell: a level's few thousand cells cost a few arrays, not thousands of
// objects, and a frame looks only at the list, never at the object tree.
//
//   auto* layer = g->AddComponent<TileMapRenderer>();
//   const uint16_t slab = layer->SpriteIndex(Resources::Load<Sprite>("Dungeon/Plain/Floor0"));
//   layer->Add({.x = 3, .y = 4, .sprite = slab});
//
// A tile is a sprite of the layer's palette with its pivot on a cell: world
// position = the object's position + (x, y) × cellSize, at the object's depth,
// turned by its own world rotation and tinted by a colour of the layer's colour
// list. The object's own rotation and scale do not apply; tiles are never
// mirrored. Each tile looks exactly as a SpriteRenderer with the same sprite,
// pose and colour (SpriteQuad.h).
//
// Draw order: the layer takes part in the world's order (SpriteRenderer.h) as
// one sprite at its object's depth, with its sortingOrder and its own creation
// serial; inside the layer tiles draw in the order they were added. Only the
// tiles in the camera's view are drawn: the list is scanned for cells in view
// (a comparison per tile), then each such tile is culled like a sprite.
//
// Live layers (active and enabled) are kept in a registry, like sprite
// renderers. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

class Camera;
class Renderer;
class Sprite;

class TileMapRenderer : public Component {
  public:
    struct Tile {
        int32_t x = 0, y = 0;  // cell
        float rotation = 0;    // world degrees
        uint16_t sprite = 0;   // index into sprites()
        uint16_t color = 0;    // index into colors(); 0 is white
    };

    TileMapRenderer();
    TileMapRenderer(const TileMapRenderer& o);
    ~TileMapRenderer() override;

    float cellSize = 1;    // world units between neighbouring cells
    int sortingOrder = 0;  // tie-breaker between equal depths, as a sprite's

    // The palette index of a sprite, added at the end when new. A null sprite is
    // an index too (its tiles draw nothing). At most 65,536 sprites.
    uint16_t SpriteIndex(const std::shared_ptr<Sprite>& sprite);
    // The index of a colour in the colour list, added when new; 0 is white.
    uint16_t ColorIndex(Color color);
    void Reserve(size_t tiles) { tiles_.reserve(tiles); }
    void Add(const Tile& tile) { tiles_.push_back(tile); }
    void Clear() { tiles_.clear(); }

    bool empty() const { return tiles_.empty(); }
    const std::vector<Tile>& tiles() const { return tiles_; }
    const std::vector<std::shared_ptr<Sprite>>& sprites() const { return sprites_; }
    const std::vector<Color>& colors() const { return colors_; }
    // Where a tile's pivot lies in the world.
    Vec3 CellPosition(int x, int y) const;
    // Order of creation, for ties (shared with the sprite renderers).
    long creationSerial() const { return serial_; }
    // Tiles drawn in the last frame (0 when hidden).
    int drawnCount() const { return drawn_; }

    // Draws the tiles in cam's view (RenderSystem's world pass calls it).
    void Draw(Renderer& r, const Camera& cam);

    void OnEnable() override;
    void OnDisable() override;

    // The live layers, in no particular order.
    static const std::vector<TileMapRenderer*>& Live();

  private:
    void Unlist();
    std::vector<Tile> tiles_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
    std::vector<Color> colors_{Color::White()};
    float reach_ = 0;  // world units from a tile's pivot to the farthest corner of any sprite
    long serial_;
    size_t index_ = 0;
    bool listed_ = false;
    int drawn_ = 0;
};

}  // namespace platform
