/*
 * Paints simple shapes into textures at run time: panels, gradients, discs, rings and glows. Each
 * shape supplies a function from a position to a colour, and Paint calls it for each texel,
 * applies the texture and makes a centred sprite. Edges are softened by turning the distance to
 * the outline into alpha, over a ramp one texel wide. Sides are clamped to 1..2048 first, so zero
 * or negative sizes still give a picture.
 */
#include "platform/render/ProceduralSprite.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

constexpr int kMaxSpriteSide = 2048;

int Side(int v) {
    return std::clamp(v, 1, kMaxSpriteSide);
}

Color WithAlpha(Color c, float a) {
    // The alpha is multiplied, not replaced, so a half-transparent colour stays half-transparent
    // inside a shape.
    c.a *= Clamp(a, 0, 1);
    return c;
}

Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Signed distance from a texel centre to a rounded rectangle's edge (negative inside).
float RoundedRectDistance(float px, float py, float w, float h, float r) {
    // qx and qy measure how far the point lies beyond the rectangle shrunk by r. For a 10 × 10
    // shape with r = 2, the point (9.5, 5.5) has qx 1.5 and qy -2.5, giving 1.5 - 2 = -0.5: half a
    // texel inside the edge.
    float qx = std::fabs(px - w / 2) - (w / 2 - r);
    float qy = std::fabs(py - h / 2) - (h / 2 - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

template <class F>
std::shared_ptr<Sprite> Paint(const char* name, int w, int h, float ppu, F colourAt) {
    auto tex = std::make_shared<Texture>(name, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) tex->SetPixel(x, y, colourAt(x + 0.5f, y + 0.5f));
    tex->Apply();
    return Sprite::Create(std::move(tex), {}, {0.5f, 0.5f}, ppu);
}

}  // namespace

std::shared_ptr<Sprite> ProceduralSprite::White() {
    // Built on the first call and shared by all callers, so a change made to it would show
    // everywhere it is used.
    static const std::shared_ptr<Sprite> white = Solid(Color::White(), 4, 4, 100);
    return white;
}

std::shared_ptr<Sprite> ProceduralSprite::Solid(Color color, int width, int height, float ppu) {
    return Paint("Solid", Side(width), Side(height), ppu, [&](float, float) { return color; });
}

std::shared_ptr<Sprite> ProceduralSprite::RoundedPanel(int width, int height, int radius,
                                                       Color fill, Color borderColor,
                                                       int borderWidth, float ppu) {
    const int w = Side(width), h = Side(height);
    // A radius above half the shorter side would make the corner arcs overlap, so it stops there
    // and the ends become half circles.
    const float r = std::clamp(static_cast<float>(radius), 0.0f, std::min(w, h) / 2.0f);
    const float bw = std::clamp(static_cast<float>(borderWidth), 0.0f, std::min(w, h) / 2.0f);
    auto sprite = Paint("RoundedPanel", w, h, ppu, [&](float x, float y) {
        float d = RoundedRectDistance(x, y, static_cast<float>(w), static_cast<float>(h), r);
        float outer = Clamp(0.5f - d, 0, 1);       // coverage of the whole shape
        float inner = Clamp(0.5f - d - bw, 0, 1);  // coverage of the inside of the border
        // With a border of 1, the outermost texel of a straight edge has d = -0.5 and inner 0, so
        // it takes the border colour; the next has d = -1.5 and inner 1, the fill.
        return WithAlpha(bw > 0 ? Mix(borderColor, fill, inner) : fill, outer);
    });
    // The slice covers corner and border but leaves at least one texel in the middle to stretch: a
    // width of 9 allows at most 4 a side.
    const float slice = std::min({r + bw, std::floor((w - 1) / 2.0f), std::floor((h - 1) / 2.0f)});
    sprite->border = {slice, slice, slice, slice};
    return sprite;
}

std::shared_ptr<Sprite> ProceduralSprite::Gradient(int width, int height, Color top, Color bottom,
                                                   float ppu) {
    const int h = Side(height);
    return Paint("Gradient", Side(width), h, ppu, [&](float, float y) {
        // Centres run from 0.5 to h - 0.5, so the first row is exactly top and the last exactly
        // bottom; a single row would divide by zero and takes top.
        float t = h > 1 ? (y - 0.5f) / (h - 1) : 0;
        return Mix(top, bottom, t);
    });
}

std::shared_ptr<Sprite> ProceduralSprite::Circle(int diameter, Color color, float ppu) {
    const int d = Side(diameter);
    const float rad = d / 2.0f;
    return Paint("Circle", d, d, ppu, [&](float x, float y) {
        float dist = std::hypot(x - rad, y - rad);
        return WithAlpha(color, rad - dist + 0.5f);
    });
}

std::shared_ptr<Sprite> ProceduralSprite::Ring(int diameter, int thickness, Color color,
                                               float ppu) {
    const int d = Side(diameter);
    const float rad = d / 2.0f;
    const float t = std::clamp(static_cast<float>(thickness), 1.0f, rad);
    return Paint("Ring", d, d, ppu, [&](float x, float y) {
        float dist = std::hypot(x - rad, y - rad);
        float outer = Clamp(rad - dist + 0.5f, 0, 1);
        float inner = Clamp(dist - (rad - t) + 0.5f, 0, 1);
        // The smaller coverage wins, so both rims fade. With diameter 20 and thickness 3, alpha is
        // full from distance 7.5 to 9.5 and half at 7 and 10.
        return WithAlpha(color, std::min(outer, inner));
    });
}

std::shared_ptr<Sprite> ProceduralSprite::Glow(int diameter, Color color, float ppu) {
    const int d = Side(diameter);
    const float rad = d / 2.0f;
    return Paint("Glow", d, d, ppu, [&](float x, float y) {
        float t = Clamp(1 - std::hypot(x - rad, y - rad) / rad, 0, 1);
        // Squaring makes the light fall off faster near the centre and fade gently at the rim:
        // halfway out, alpha is a quarter.
        return WithAlpha(color, t * t);
    });
}

}  // namespace platform
