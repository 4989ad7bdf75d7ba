#pragma once
// The screen quad of one world sprite, as the world pass draws it: shared by
// SpriteRenderer and TileMapRenderer so that a sprite looks the same (to the
// pixel) and is culled the same whichever of them draws it. Main thread only.

#include "platform/engine/Math.h"
#include "platform/render/Renderer.h"

namespace platform {

class Camera;
class Sprite;

// What one sprite is drawn with, in world terms.
struct SpriteDraw {
    const Sprite* sprite = nullptr;
    Vec3 position;       // the pivot, world units
    float rotation = 0;  // world degrees
    Vec2 scale{1, 1};    // world scale; a negative one mirrors
    Color color = Color::White();
    bool flipX = false, flipY = false;
};

// Fills q; false when the sprite would not show (no texture, transparent, zero
// scale, or outside the frame).
bool BuildSpriteQuad(const SpriteDraw& d, const Camera& cam, Quad& q);

}  // namespace platform
