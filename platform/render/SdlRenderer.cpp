#include "platform/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/render/Font.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(Clamp(v, 0, 1) * 255.0f));
}

SDL_BlendMode ToSdl(BlendMode b) {
    return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Pixel-art friendly: axis-aligned quads land on whole pixels, so neighbouring
// pieces (nine-slice, tiles) meet without gaps or overlaps.
SDL_Rect Snap(const Rect& r) {
    int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.x + r.width));
    int y1 = static_cast<int>(std::lround(r.y + r.height));
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width);
    float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer), width_(width), height_(height) {}

SdlRenderer::~SdlRenderer() {
    Release();
}

void SdlRenderer::Release() {
    if (!renderer_) return;
    text_.Clear();
    for (auto& [_, u] : uploaded_)
        if (u.texture) SDL_DestroyTexture(u.texture);
    uploaded_.clear();
    if (white_) SDL_DestroyTexture(white_);
    white_ = nullptr;
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

void SdlRenderer::StartFrame(Color clear) {
    stats_ = {};
    clips_.clear();
    clipEmpty_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(clear.r), Byte(clear.g), Byte(clear.b), Byte(clear.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderer::FinishFrame() {
    if (!clips_.empty()) {
        log::Warn("Renderer: a frame ended with an unmatched PushClip");
        clips_.clear();
        clipEmpty_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    // Textures of dead Texture objects are freed now and then, not per draw.
    if (++frames_ % 60 == 0) DropExpired();
}

void SdlRenderer::DropExpired() {
    for (auto it = uploaded_.begin(); it != uploaded_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = uploaded_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* SdlRenderer::White() {
    if (!white_) {
        white_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        if (white_) {
            uint32_t px = 0xFFFFFFFFu;
            SDL_UpdateTexture(white_, nullptr, &px, 4);
            SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
        }
    }
    return white_;
}

SdlRenderer::Uploaded* SdlRenderer::Upload(const Texture& tex) {
    Uploaded& u = uploaded_[tex.id()];
    if (u.texture && u.version == tex.version()) return &u;
    if (!u.texture) {
        u.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      tex.width(), tex.height());
        if (!u.texture) {
            log::Error("Renderer: cannot make a texture for " + tex.name() + ": " + SDL_GetError());
            uploaded_.erase(tex.id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(u.texture, SDL_ScaleModeNearest);
        u.owner = tex.lifetime();
    }
    const auto& px = tex.pixels();
    convert_.resize(px.size());
    bool opaque = true;
    for (size_t i = 0; i < px.size(); ++i) {
        convert_[i] = (uint32_t{px[i].a} << 24) | (uint32_t{px[i].r} << 16) |
                      (uint32_t{px[i].g} << 8) | uint32_t{px[i].b};
        opaque = opaque && px[i].a == 255;
    }
    SDL_UpdateTexture(u.texture, nullptr, convert_.data(), tex.width() * 4);
    u.version = tex.version();
    u.opaque = opaque;
    return &u;
}

void SdlRenderer::DrawQuad(const Quad& q) {
    if (clipEmpty_ || q.dest.width <= 0 || q.dest.height <= 0 || q.color.a <= 0) return;
    SDL_Texture* t = White();
    bool opaque = true;
    if (q.texture) {
        Uploaded* u = Upload(*q.texture);
        if (!u) return;
        t = u->texture;
        opaque = u->opaque;
    }
    if (!t) return;
    SDL_SetTextureColorMod(t, Byte(q.color.r), Byte(q.color.g), Byte(q.color.b));
    SDL_SetTextureAlphaMod(t, Byte(q.color.a));
    // Opaque pictures (floor tiles, solid fills) are copied: the same pixels, far
    // cheaper for the software renderer than blending.
    const bool copy = q.blend == BlendMode::Alpha && opaque && q.color.a >= 1;
    SDL_SetTextureBlendMode(t, copy ? SDL_BLENDMODE_NONE : ToSdl(q.blend));

    SDL_Rect src{0, 0, 1, 1};
    if (q.texture) {
        if (q.source.width > 0 && q.source.height > 0)
            src = {static_cast<int>(q.source.x), static_cast<int>(q.source.y),
                   static_cast<int>(q.source.width), static_cast<int>(q.source.height)};
        else
            src = {0, 0, q.texture->width(), q.texture->height()};
    }
    const int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    if (q.rotation != 0) {
        SDL_FRect dst{q.dest.x, q.dest.y, q.dest.width, q.dest.height};
        SDL_FPoint centre{q.pivot.x, q.pivot.y};
        // SDL turns clockwise on screen; ours is counter-clockwise as seen.
        SDL_RenderCopyExF(renderer_, t, &src, &dst, -q.rotation, &centre,
                          static_cast<SDL_RendererFlip>(flip));
        ++stats_.quads;
        return;
    }
    const SDL_Rect dst = Snap(q.dest);
    if (dst.w <= 0 || dst.h <= 0) return;
    if (!clips_.empty()) {
        const SDL_Rect c = Snap(clips_.back());
        const bool inside = dst.x >= c.x && dst.y >= c.y && dst.x + dst.w <= c.x + c.w &&
                            dst.y + dst.h <= c.y + c.h;
        if (!inside) {
            DrawClipped(t, src, dst, c, flip);
            return;
        }
    }
    SDL_RenderCopyEx(renderer_, t, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    ++stats_.quads;
}

namespace {

// One piece of a clipped, scaled copy along one axis: source texels [s0, s1)
// shown on destination pixels [d0, d1).
struct Span {
    int s0, s1, d0, d1;
};

// Splits the visible part [a, b) of a copy of source [s, s + sn) onto
// destination [d, d + dn) so that each piece starts and ends on texel edges
// (a partly visible texel is a piece of its own). SDL's software renderer
// rounds a clipped scaled copy to whole source texels and shifts the picture;
// whole-texel pieces show exactly what the unclipped copy shows.
int SplitAxis(int s, int sn, int d, int dn, int a, int b, bool flip, Span out[3]) {
    if (flip) {
        // Work in unmirrored space, mirror the pieces back at the end.
        int na = 2 * d + dn - b, nb = 2 * d + dn - a;
        a = na;
        b = nb;
    }
    const double k = static_cast<double>(dn) / sn;  // pixels per texel
    auto srcAt = [&](int x) { return s + (x - d) / k; };
    auto dstAt = [&](int texel) { return static_cast<int>(std::lround(d + (texel - s) * k)); };
    constexpr double eps = 1e-6;
    const double sa = srcAt(a), sb = srcAt(b);
    const int first = static_cast<int>(std::floor(sa + eps));
    const int last = static_cast<int>(std::ceil(sb - eps));  // one past the last texel
    int n = 0;
    if (last - first <= 1) {
        out[n++] = {first, first + 1, a, b};
    } else {
        const int m0 = static_cast<int>(std::ceil(sa - eps));
        const int m1 = static_cast<int>(std::floor(sb + eps));
        if (m0 > first) out[n++] = {first, m0, a, std::min(b, dstAt(m0))};
        if (m1 > m0) out[n++] = {m0, m1, std::max(a, dstAt(m0)), std::min(b, dstAt(m1))};
        if (last > m1) out[n++] = {m1, last, std::max(a, dstAt(m1)), b};
    }
    if (flip)
        for (int i = 0; i < n; ++i) {
            int d0 = 2 * d + dn - out[i].d1, d1 = 2 * d + dn - out[i].d0;
            out[i].d0 = d0;
            out[i].d1 = d1;
        }
    return n;
}

}  // namespace

void SdlRenderer::DrawClipped(SDL_Texture* t, const SDL_Rect& src, const SDL_Rect& dst,
                              const SDL_Rect& clip, int flip) {
    const int ax = std::max(dst.x, clip.x), bx = std::min(dst.x + dst.w, clip.x + clip.w);
    const int ay = std::max(dst.y, clip.y), by = std::min(dst.y + dst.h, clip.y + clip.h);
    if (ax >= bx || ay >= by) return;
    Span xs[3], ys[3];
    const int nx = SplitAxis(src.x, src.w, dst.x, dst.w, ax, bx, flip & SDL_FLIP_HORIZONTAL, xs);
    const int ny = SplitAxis(src.y, src.h, dst.y, dst.h, ay, by, flip & SDL_FLIP_VERTICAL, ys);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            SDL_Rect s{xs[i].s0, ys[j].s0, xs[i].s1 - xs[i].s0, ys[j].s1 - ys[j].s0};
            SDL_Rect d{xs[i].d0, ys[j].d0, xs[i].d1 - xs[i].d0, ys[j].d1 - ys[j].d0};
            if (d.w <= 0 || d.h <= 0 || s.w <= 0 || s.h <= 0) continue;
            SDL_RenderCopyEx(renderer_, t, &s, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        }
    ++stats_.quads;
}

void SdlRenderer::DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices, BlendMode blend) {
    if (clipEmpty_ || vertices.empty() || indices.size() < 3) return;
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) {
            log::Warn("Renderer: geometry index out of range; not drawn");
            return;
        }
    SDL_Texture* t = nullptr;
    if (texture) {
        Uploaded* u = Upload(*texture);
        if (!u) return;
        t = u->texture;
    }
    std::vector<SDL_Vertex> v(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& s = vertices[i];
        v[i].position = {s.position.x, s.position.y};
        v[i].color = {Byte(s.color.r), Byte(s.color.g), Byte(s.color.b), Byte(s.color.a)};
        v[i].tex_coord = {s.uv.x, s.uv.y};
    }
    if (t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_SetTextureBlendMode(t, ToSdl(blend));
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
    }
    const size_t n = indices.size() - indices.size() % 3;
    SDL_RenderGeometry(renderer_, t, v.data(), static_cast<int>(v.size()), indices.data(),
                       static_cast<int>(n));
    ++stats_.quads;
}

void SdlRenderer::DrawText(std::string_view utf8, float x, float y, int size, Color color,
                           bool bold, bool italic) {
    if (clipEmpty_ || utf8.empty() || color.a <= 0 || size <= 0) return;
    const int lineHeight = Font::LineHeight(size, bold, italic);
    bool drew = false;
    size_t pos = 0;
    for (int line = 0;; ++line) {
        size_t nl = utf8.find('\n', pos);
        std::string_view part =
            utf8.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        if (!part.empty()) {
            bool missed = false;
            const TextCache::Entry& e = text_.Get(renderer_, part, size, bold, italic, &missed);
            if (missed) ++stats_.textRasterised;
            if (e.texture) {
                SDL_SetTextureColorMod(e.texture, Byte(color.r), Byte(color.g), Byte(color.b));
                SDL_SetTextureAlphaMod(e.texture, Byte(color.a));
                SDL_Rect dst{static_cast<int>(std::lround(x)),
                             static_cast<int>(std::lround(y)) + line * lineHeight, e.width,
                             e.height};
                SDL_RenderCopy(renderer_, e.texture, nullptr, &dst);
                drew = true;
            }
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    if (drew) ++stats_.texts;
}

void SdlRenderer::PushClip(Rect rect) {
    Rect next =
        clips_.empty()
            ? Intersect(rect, {0, 0, static_cast<float>(width_), static_cast<float>(height_)})
            : Intersect(rect, clips_.back());
    clips_.push_back(next);
    ApplyClip();
}

void SdlRenderer::PopClip() {
    if (clips_.empty()) {
        log::Warn("Renderer: PopClip without PushClip");
        return;
    }
    clips_.pop_back();
    ApplyClip();
}

void SdlRenderer::ApplyClip() {
    if (clips_.empty()) {
        clipEmpty_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r = Snap(clips_.back());
    // An empty clip draws nothing; SDL versions differ on empty rectangles, so it never sees one.
    clipEmpty_ = r.w <= 0 || r.h <= 0;
    if (!clipEmpty_) SDL_RenderSetClipRect(renderer_, &r);
}

}  // namespace platform
