/*
 * Builds solid rectangles, sprites and nine-slices out of Quads handed to the virtual DrawQuad,
 * and PNG output out of ReadPixels, so a back end gets these helpers by implementing those two
 * calls. Each draw helper issues its Quads at once and keeps nothing between calls, so the frame
 * and paint-order rules of DrawQuad hold for it too.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/render/Sprite.h"

namespace platform {

void Renderer::FillRect(Rect dest, Color color) {
    Quad q;
    q.dest = dest;
    q.color = color;
    DrawQuad(q);
}

void Renderer::DrawSprite(const Sprite& sprite, Rect dest, Color color, bool flipX, bool flipY,
                          float rotation, Vec2 pivot) {
    // A Quad with a null texture is a solid rectangle, so going on would paint a block of colour
    // where the picture is absent.
    if (!sprite.texture) return;
    Quad q;
    q.texture = sprite.texture.get();
    q.source = sprite.rect;
    q.dest = dest;
    q.color = color;
    q.flipX = flipX;
    q.flipY = flipY;
    q.rotation = rotation;
    q.pivot = pivot;
    DrawQuad(q);
}

void Renderer::DrawSliced(const Sprite& sprite, Rect dest, Color color, float borderScale) {
    if (!sprite.texture) return;
    if (sprite.border.IsZero()) {
        DrawSprite(sprite, dest, color);
        return;
    }
    const SpriteBorder& b = sprite.border;
    const Rect& s = sprite.rect;
    float dl = b.left * borderScale, dr = b.right * borderScale;
    float dt = b.top * borderScale, db = b.bottom * borderScale;
    // Smaller than both borders: shrink the corners evenly rather than overlap.
    if (dl + dr > dest.width && dl + dr > 0) {
        // With dl = dr = 12 and a width of 16, f is 16 / 24 and both become 8, meeting in the
        // middle.
        float f = dest.width / (dl + dr);
        dl *= f;
        dr *= f;
    }
    if (dt + db > dest.height && dt + db > 0) {
        float f = dest.height / (dt + db);
        dt *= f;
        db *= f;
    }
    // Edges on whole pixels, so the nine pieces tile without seams.
    const float dx[4] = {std::round(dest.x), std::round(dest.x + dl),
                         std::round(dest.x + dest.width - dr), std::round(dest.x + dest.width)};
    const float dy[4] = {std::round(dest.y), std::round(dest.y + dt),
                         std::round(dest.y + dest.height - db), std::round(dest.y + dest.height)};
    // The texel cuts use the unscaled border; borderScale changes only the size on screen.
    const float sx[4] = {s.x, s.x + b.left, s.x + s.width - b.right, s.x + s.width};
    const float sy[4] = {s.y, s.y + b.top, s.y + s.height - b.bottom, s.y + s.height};
    Quad q;
    q.texture = sprite.texture.get();
    q.color = color;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            q.source = {sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            q.dest = {dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            // Borders that fill the sprite, such as 4 + 4 of 8 texels, leave an empty middle. It
            // must be skipped, because a Quad reads an empty source as the whole texture.
            if (q.source.width <= 0 || q.source.height <= 0) continue;
            DrawQuad(q);
        }
    }
}

bool Renderer::SavePNG(const std::filesystem::path& file) {
    return ReadPixels().SavePNG(file);
}

}  // namespace platform
