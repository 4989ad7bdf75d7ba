/*
 * Draws a sprite, or a plain colour when there is none, into the element's screen rectangle. Paint
 * first shrinks the rectangle to the sprite's aspect if asked, then draws either the part given by
 * fillAmount or the whole image. Straight fills trim the target and the source by the same share,
 * so the picture is uncovered and not squeezed. Radial fills become a fan of triangles around the
 * centre, built by PaintRadial from angles and border points.
 */
#include "platform/ui/UIImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIWalker.h"

namespace platform {
namespace {

// A 100 × 50 sprite in a 200 × 200 rectangle gets scale min(2, 4) = 2, so it is 200 × 100 and
// starts 50 lower. An empty size returns dest as it is, which avoids dividing by zero.
Rect FitAspect(const Rect& dest, Vec2 native) {
    if (native.x <= 0 || native.y <= 0 || dest.width <= 0 || dest.height <= 0) return dest;
    float s = std::min(dest.width / native.x, dest.height / native.y);
    float w = native.x * s, h = native.y * s;
    return {dest.x + (dest.width - w) / 2, dest.y + (dest.height - h) / 2, w, h};
}

// Visual clockwise angle (radians, 0..2π) from direction s to v, screen y down.
float ClockwiseAngle(Vec2 s, Vec2 v) {
    // With y down a positive cross product is a clockwise turn: from bottom (0, 1) to left (-1, 0)
    // cross is 1 and dot 0, a quarter turn.
    float cross = s.x * v.y - s.y * v.x, dot = s.x * v.x + s.y * v.y;
    float a = std::atan2(cross, dot);
    return a < 0 ? a + 2 * std::numbers::pi_v<float> : a;
}

// s rotated visually clockwise by a (screen y down).
Vec2 Rotate(Vec2 s, float a) {
    float c = std::cos(a), n = std::sin(a);
    return {s.x * c - s.y * n, s.x * n + s.y * c};
}

// Where the ray from the centre in direction d leaves the rectangle.
Vec2 OnBorder(const Rect& r, Vec2 d) {
    Vec2 c{r.x + r.width / 2, r.y + r.height / 2};
    float hw = r.width / 2, hh = r.height / 2;
    // The side reached first wins. A ray parallel to a pair of sides never meets them, so it gets
    // a huge distance in place of a division by almost zero.
    float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
    float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
    float t = std::min(tx, ty);
    return c + d * t;
}

void PaintRadial(Renderer& r, const Sprite* sprite, const Rect& dest, Color color, int origin,
                 float amount, bool clockwise) {
    constexpr float kTau = 2 * std::numbers::pi_v<float>;
    static constexpr Vec2 kStarts[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};  // bottom right top left
    Vec2 start = kStarts[std::clamp(origin, 0, 3)];
    float sweep = amount * kTau;
    float sign = clockwise ? 1.0f : -1.0f;
    std::vector<float> angles{0, sweep};
    Vec2 c{dest.x + dest.width / 2, dest.y + dest.height / 2};
    const Vec2 corners[4] = {{dest.x, dest.y},
                             {dest.x + dest.width, dest.y},
                             {dest.x + dest.width, dest.y + dest.height},
                             {dest.x, dest.y + dest.height}};
    // Corners inside the sweep need points of their own, or the fan would cut straight across
    // them. A clockwise quarter from the bottom of a square has angles 0, 45 and 90 degrees: two
    // triangles.
    for (Vec2 k : corners) {
        float a = ClockwiseAngle(start, k - c);
        // Measures the angle in the direction of the fill, so one comparison with sweep serves
        // both; sign turns it back when the points are made.
        if (!clockwise) a = a > 0 ? kTau - a : 0;
        if (a > 0 && a < sweep) angles.push_back(a);
    }
    // The fan joins neighbouring points, so they must follow each other around the border.
    std::sort(angles.begin(), angles.end());

    Rect src = sprite ? sprite->rect : Rect{};
    float tw = sprite && sprite->texture ? static_cast<float>(sprite->texture->width()) : 1;
    float th = sprite && sprite->texture ? static_cast<float>(sprite->texture->height()) : 1;
    auto vertex = [&](Vec2 p) {
        float u = dest.width > 0 ? (p.x - dest.x) / dest.width : 0;
        float v = dest.height > 0 ? (p.y - dest.y) / dest.height : 0;
        Vertex out;
        out.position = p;
        out.color = color;
        out.uv =
            sprite ? Vec2{(src.x + u * src.width) / tw, (src.y + v * src.height) / th} : Vec2{u, v};
        return out;
    };
    std::vector<Vertex> verts{vertex(c)};
    for (float a : angles) verts.push_back(vertex(OnBorder(dest, Rotate(start, sign * a))));
    std::vector<int> idx;
    for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i)
        idx.insert(idx.end(), {0, i, i + 1});
    if (idx.empty()) return;
    r.DrawGeometry(sprite ? sprite->texture.get() : nullptr, verts, idx);
}

}  // namespace

Vec2 UIImage::nativeSize() const {
    if (!sprite) return {};
    return {sprite->rect.width, sprite->rect.height};
}

void UIImage::SetNativeSize() {
    auto* rt = rectTransform();
    if (!rt || !sprite) return;
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = nativeSize();
}

void UIImage::Paint(Renderer& r, const UIElementState& st) {
    Color c = FinalColor(st);
    if (c.a <= 0) return;
    Rect dest = st.screenRect;
    if (dest.width <= 0 || dest.height <= 0) return;
    if (preserveAspect && sprite) dest = FitAspect(dest, nativeSize());

    if (type == ImageType::Filled) {
        float amount = Clamp(fillAmount, 0, 1);
        if (amount <= 0) return;
        if (fillMethod == FillMethod::Radial360) {
            // A full circle needs no fan when there is a sprite; a plain colour still goes through
            // PaintRadial.
            if (amount >= 1 && sprite) {
                r.DrawSprite(*sprite, dest, c);
            } else {
                PaintRadial(r, sprite.get(), dest, c, fillOrigin, amount, fillClockwise);
            }
            return;
        }
        Quad q;
        q.texture = sprite ? sprite->texture.get() : nullptr;
        q.color = c;
        Rect src = sprite ? sprite->rect : Rect{};
        Rect d = dest;
        if (fillMethod == FillMethod::Horizontal) {
            d.width *= amount;
            src.width *= amount;
            // Filling a quarter of 200 from the right gives a width of 50 moved by 150. The source
            // moves by the same share, so the sprite's right quarter shows there.
            if (fillOrigin == FillOrigin::kRight) {
                d.x += dest.width - d.width;
                src.x += (sprite ? sprite->rect.width : 0) - src.width;
            }
        } else {
            // Screen and texture rows both run top to bottom.
            d.height *= amount;
            src.height *= amount;
            if (fillOrigin == FillOrigin::kBottom) {
                d.y += dest.height - d.height;
                src.y += (sprite ? sprite->rect.height : 0) - src.height;
            }
        }
        q.dest = d;
        q.source = src;
        // Without a sprite the source is empty by design and the plain quad is still drawn, hence
        // the test for sprite.
        if (sprite && (src.width <= 0 || src.height <= 0)) return;
        r.DrawQuad(q);
        return;
    }

    // DrawSliced is given no angle, so a bordered sprite is sliced only while unturned; once
    // turned it is drawn whole, about its middle.
    float turn = transform().localRotation;
    if (!sprite) {
        r.FillRect(dest, c);
    } else if (!sprite->border.IsZero() && turn == 0) {
        r.DrawSliced(*sprite, dest, c, st.scale);
    } else {
        r.DrawSprite(*sprite, dest, c, false, false, turn, {dest.width / 2, dest.height / 2});
    }
}

}  // namespace platform
