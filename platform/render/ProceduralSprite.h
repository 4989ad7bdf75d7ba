#pragma once
// Sprites made by code, for UI backgrounds and effects. Each call makes a new
// texture; keep the result (or Resources::Register it) rather than calling per
// frame. Sizes are texels, clamped to 1..2048; ppu is texels per world unit.

#include <memory>

#include "platform/engine/Math.h"

namespace platform {

class Sprite;

class ProceduralSprite {
  public:
    // A shared 4×4 white sprite: tinted, it draws any solid colour.
    static std::shared_ptr<Sprite> White();
    static std::shared_ptr<Sprite> Solid(Color color, int width = 4, int height = 4,
                                         float ppu = 16);
    // A rounded rectangle with a border line, nine-sliced at radius + border so
    // it stretches to any panel size with crisp corners.
    static std::shared_ptr<Sprite> RoundedPanel(int width, int height, int radius, Color fill,
                                                Color borderColor, int borderWidth = 1,
                                                float ppu = 16);
    // Vertical gradient from top to bottom colour.
    static std::shared_ptr<Sprite> Gradient(int width, int height, Color top, Color bottom,
                                            float ppu = 16);
    // A filled disc with a one-texel soft edge.
    static std::shared_ptr<Sprite> Circle(int diameter, Color color, float ppu = 16);
    // A ring of the given thickness with soft edges.
    static std::shared_ptr<Sprite> Ring(int diameter, int thickness, Color color, float ppu = 16);
    // A soft radial glow: full colour at the centre fading to transparent at the rim.
    static std::shared_ptr<Sprite> Glow(int diameter, Color color, float ppu = 16);
};

}  // namespace platform
