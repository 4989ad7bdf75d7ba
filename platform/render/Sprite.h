#pragma once
// A sprite: a region of a texture with a pivot, a pixels-per-unit ratio and an
// optional nine-slice border.
//
// Sprites are assets: Resources::Load<Sprite>("UI/Button") reads the pixel map
// assets/sprites/UI/Button.txt (see PixelMap.h) and caches it. A file that is
// missing or malformed gives a log line and the magenta Sprite::Missing()
// picture, never nullptr and never a crash. The loader is installed when this
// library is linked in; Sprite::InstallLoader() installs it again explicitly
// (RenderSystem::Init calls it).

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

namespace platform {

// Nine-slice margins in texels of the sprite: the corners keep their size and
// the edges stretch along one axis only when the sprite is drawn larger.
struct SpriteBorder {
    float left = 0, top = 0, right = 0, bottom = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
    bool IsZero() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
};

class Sprite {
  public:
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;                  // texels within the texture, origin top-left
    Vec2 pivot{0.5f, 0.5f};     // normalised in the rect, (0, 0) bottom-left
    float pixelsPerUnit = 100;  // texels per world unit; typical 16 for our pixel art
    SpriteBorder border;        // nine-slice margins, texels

    // A sprite over the whole texture (rect left empty) or a region of it.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {},
                                          Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
                                          SpriteBorder border = {});

    int pixelWidth() const { return static_cast<int>(rect.width); }
    int pixelHeight() const { return static_cast<int>(rect.height); }
    // Size in world units at scale 1.
    Vec2 worldSize() const;
    bool isMissing() const;

    // The shared 16×16 magenta-and-black checker shown for sprites that failed to load.
    static std::shared_ptr<Sprite> Missing();

    // Sets the Resources loader for Sprite (idempotent).
    static void InstallLoader();
};

}  // namespace platform
