#pragma once
// Draws a sprite at its object's Transform: position is the sprite's pivot,
// rotation and scale come from the Transform (a negative scale mirrors).
//
// Draw order (RenderSystem, under Camera::main()): a larger world z first, so
// a smaller z is nearer the viewer and covers farther sprites; equal z by
// sortingOrder (higher on top), then by creation (later on top). Sprites whose
// bounds lie outside the camera's view are skipped.
//
// Live renderers (active and enabled) are kept in a registry; the drawer never
// walks the object tree.

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

class Sprite;

class SpriteRenderer : public Component {
  public:
    SpriteRenderer();
    SpriteRenderer(const SpriteRenderer& o);
    ~SpriteRenderer() override;

    std::shared_ptr<Sprite> sprite;  // nothing is drawn while empty
    Color color = Color::White();    // tint and opacity
    bool flipX = false, flipY = false;
    int sortingOrder = 0;  // tie-breaker between equal depths

    // Whether it was drawn in the last frame (false when culled or hidden).
    bool isVisible() const { return visible_; }
    // Order of creation, for ties.
    long creationSerial() const { return serial_; }
    // The next serial of that order, for other world drawers that take part in it
    // (TileMapRenderer).
    static long NewCreationSerial();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The live renderers, in no particular order.
    static const std::vector<SpriteRenderer*>& Live();

  private:
    friend class RenderSystem;
    void Unlist();
    long serial_;
    bool awoken_ = false;  // a second Awake is a recycled object's new life: a new serial
    size_t index_ = 0;
    bool listed_ = false;
    bool visible_ = false;
};

}  // namespace platform
