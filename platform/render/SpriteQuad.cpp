/*
 * Turns a sprite's world pose into a pixel rectangle: texels over the sprite's pixelsPerUnit give
 * world units, and the camera's pixelsPerUnit turns those into screen pixels. The projected pivot
 * is the fixed point that the rectangle is laid out around. The finished quad is then tested
 * against the frame, so q may be filled even when the result is false.
 */
#include "platform/render/SpriteQuad.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"

namespace platform {

bool BuildSpriteQuad(const SpriteDraw& d, const Camera& cam, Quad& q) {
    const Sprite* sp = d.sprite;
    if (!sp || !sp->texture || d.color.a <= 0) return false;
    const Vec2 scale = d.scale;
    if (scale.x == 0 || scale.y == 0) return false;
    const float ppu = cam.pixelsPerUnit();
    const float w = sp->rect.width / sp->pixelsPerUnit * std::fabs(scale.x) * ppu;
    const float h = sp->rect.height / sp->pixelsPerUnit * std::fabs(scale.y) * ppu;
    // A negative scale mirrors like a flip; mirroring happens about the pivot.
    const bool mx = d.flipX != (scale.x < 0);
    const bool my = d.flipY != (scale.y < 0);
    const float px = mx ? 1 - sp->pivot.x : sp->pivot.x;
    const float py = my ? 1 - sp->pivot.y : sp->pivot.y;
    const Vec3 s = cam.WorldToScreenPoint(d.position);
    const float rot = d.rotation;

    q.texture = sp->texture.get();
    q.source = sp->rect;
    // Pivots count up from the bottom but screen y counts down, hence 1 - py: a quad 32 pixels
    // high with pivot y 0.25 starts 24 pixels above the pivot.
    q.dest = {s.x - px * w, s.y - (1 - py) * h, w, h};
    q.pivot = {px * w, (1 - py) * h};
    q.rotation = rot;
    q.color = d.color;
    q.flipX = mx;
    q.flipY = my;
    q.blend = BlendMode::Alpha;

    // Cull against the frame: the exact rectangle, or the circle around the
    // pivot that holds every rotation of it.
    const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    if (std::fmod(rot, 360.0f) == 0) {
        q.rotation = 0;
        return q.dest.x < W && q.dest.y < H && q.dest.x + w > 0 && q.dest.y + h > 0;
    }
    // The farthest corner sets the radius: a 30 by 40 quad with a centred pivot gives rx 15, ry 20
    // and r 25.
    const float rx = std::max(px, 1 - px) * w, ry = std::max(py, 1 - py) * h;
    const float r = std::sqrt(rx * rx + ry * ry);
    return s.x - r < W && s.y - r < H && s.x + r > 0 && s.y + r > 0;
}

}  // namespace platform
