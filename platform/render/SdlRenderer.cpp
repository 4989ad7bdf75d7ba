/*
 * Turns quads, triangle lists, text and clip changes into Ops and plays them to SDL. A draw call
 * rejects what cannot show, gets its texture from Upload, Prescale or the text cache, fills an Op
 * and passes it to Emit, which runs it at once or keeps it in ops_. Run is where an Op becomes SDL
 * calls. batch_ numbers the kept lists, and a texture whose usedIn equals it may still be needed
 * by a waiting Op. StartFrame comes before a frame's draws, since it drops the old list and resets
 * clips and counts.
 */
#include "platform/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/render/Font.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

// Clamping comes first, because a value outside 0..1 would wrap in the cast. 0.5 gives 127.5,
// which lround takes up to 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(Clamp(v, 0, 1) * 255.0f));
}

SDL_BlendMode ToSdl(BlendMode b) {
    return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Pixel-art friendly: axis-aligned quads land on whole pixels, so neighbouring
// pieces (nine-slice, tiles) meet without gaps or overlaps.
SDL_Rect Snap(const Rect& r) {
    // Both edges are rounded and the size is their difference. With x 0.4 and width 10.2 the right
    // edge 10.6 becomes 11, exactly where a neighbour starting at 10.6 begins. A rectangle under a
    // pixel wide can come out with width 0.
    int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.x + r.width));
    int y1 = static_cast<int>(std::lround(r.y + r.height));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that do not meet give size 0, never a negative one, and cutting an empty result again
// keeps it empty.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width);
    float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// Multiplying before each xor makes the order of the fields count, so swapping two sizes normally
// changes the hash. It covers the same fields that equality compares.
size_t SdlRenderer::PrescaleKeyHash::operator()(const PrescaleKey& k) const {
    size_t h = std::hash<uint64_t>{}(k.id);
    for (int v : {k.srcX, k.srcY, k.srcW, k.srcH, k.dstW, k.dstH, k.flip})
        h = h * 1000003u ^ std::hash<int>{}(v);
    return h;
}

// The callback sends textures the text cache lets go through Retire, as a kept Op may still draw
// them. It captures this, so the object has to stay at its address.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, int width, int height, bool deferred)
    : renderer_(renderer),
      width_(width),
      height_(height),
      deferred_(deferred),
      text_(512, [this](SDL_Texture* t) { Retire(t); }) {
    SDL_RendererInfo info{};
    // If the query fails software_ stays false, and the only effect is that nothing is pre-scaled.
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Entries without a texture only track how long a size has been shown, so they are left out.
size_t SdlRenderer::prescaledCount() const {
    return static_cast<size_t>(std::count_if(prescaled_.begin(), prescaled_.end(),
                                             [](const auto& p) { return p.second.texture; }));
}

SdlRenderer::~SdlRenderer() {
    Release();
}

// Order matters here. With ops_ empty, Retire destroys the text textures at once instead of
// queuing them, and EndBatch frees those queued earlier. The renderer goes last because SDL frees
// its remaining textures with it, and destroying one afterwards would touch freed memory. The null
// renderer_ makes a second call, from the base destructor, return at once.
void SdlRenderer::Release() {
    if (!renderer_) return;
    ops_.clear();  // nothing kept refers to what goes now
    EndBatch();
    text_.Clear();
    for (auto& [_, u] : uploaded_)
        if (u.texture) SDL_DestroyTexture(u.texture);
    uploaded_.clear();
    for (auto& [_, p] : prescaled_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    prescaled_.clear();
    prescaledPixels_ = 0;
    if (white_) SDL_DestroyTexture(white_);
    white_ = nullptr;
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

// When drawing at once ops_ stays empty, which is what turns Rasterise and BeforeEdit into no-ops
// and lets Retire destroy immediately.
void SdlRenderer::Emit(const Op& op) {
    if (deferred_)
        ops_.push_back(op);
    else
        Run(op);
}

// SDL keeps tint, alpha and blend mode on the texture between calls, so they are set again for
// each Op that draws with one; otherwise an earlier draw's tint would show.
void SdlRenderer::Run(const Op& op) {
    switch (op.kind) {
        case Op::Kind::Clear:
            // A frame read while clipped and then dropped leaves its clip set in SDL, since its
            // NoClip Op never ran. Lifting it here stops it cutting the new frame.
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, op.r, op.g, op.b, op.a);
            SDL_RenderClear(renderer_);
            return;
        case Op::Kind::Clip: {
            const SDL_Rect r{op.dstX, op.dstY, op.dstW, op.dstH};
            SDL_RenderSetClipRect(renderer_, &r);
            return;
        }
        case Op::Kind::NoClip:
            SDL_RenderSetClipRect(renderer_, nullptr);
            return;
        case Op::Kind::Geometry: {
            if (op.texture) {
                // The vertices carry the colour, so any tint an earlier quad left on this texture
                // is reset to white.
                SDL_SetTextureColorMod(op.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(op.texture, 255);
                SDL_SetTextureBlendMode(op.texture, op.blend);
            } else {
                SDL_SetRenderDrawBlendMode(renderer_, op.blend);
            }
            // Ops hold offsets, not pointers, because the vectors may move as they grow. Indices
            // count from the Op's own first vertex: with firstVertex 4, index 0 means
            // vertices_[4].
            SDL_RenderGeometry(renderer_, op.texture, vertices_.data() + op.firstVertex,
                               static_cast<int>(op.vertexCount), indices_.data() + op.firstIndex,
                               static_cast<int>(op.indexCount));
            return;
        }
        default:
            break;
    }
    SDL_SetTextureColorMod(op.texture, op.r, op.g, op.b);
    SDL_SetTextureAlphaMod(op.texture, op.a);
    SDL_SetTextureBlendMode(op.texture, op.blend);
    const SDL_Rect src{op.srcX, op.srcY, op.srcW, op.srcH};
    const SDL_Rect dst{op.dstX, op.dstY, op.dstW, op.dstH};
    const auto flip = static_cast<SDL_RendererFlip>(op.flip);
    if (op.kind == Op::Kind::Copy) {
        SDL_RenderCopy(renderer_, op.texture, op.wholeSource ? nullptr : &src, &dst);
    } else if (op.kind == Op::Kind::CopyEx) {
        SDL_RenderCopyEx(renderer_, op.texture, &src, &dst, 0, nullptr, flip);
    } else {
        const SDL_FRect fdst{op.fx, op.fy, op.fw, op.fh};
        const SDL_FPoint centre{op.cx, op.cy};
        SDL_RenderCopyExF(renderer_, op.texture, &src, &fdst, op.angle, &centre, flip);
    }
}

// The list is emptied before EndBatch, which frees retired textures. Drawing may go on in the same
// frame afterwards: new Ops land on top of these pixels, and SDL still holds the last clip.
void SdlRenderer::Rasterise() {
    if (ops_.empty()) return;
    for (const Op& op : ops_) Run(op);
    ops_.clear();
    EndBatch();
}

// Call this only with ops_ empty, since Ops point into vertices_ and indices_ and may name retired
// textures. Raising batch_ makes every stored usedIn stale in one step; it starts at 1, so a fresh
// entry's 0 never matches.
void SdlRenderer::EndBatch() {
    vertices_.clear();
    indices_.clear();
    ++batch_;
    for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
    retired_.clear();
}

// Suppose a texture is drawn in batch 5 and then edited. The list runs with the old texels, batch_
// becomes 6, and later draws see the new ones. Call it before SDL_UpdateTexture.
void SdlRenderer::BeforeEdit(uint64_t usedIn) {
    if (usedIn == batch_ && !ops_.empty()) Rasterise();
}

// It does not check whether a waiting Op really uses t; any waiting Op is enough to delay the
// freeing until EndBatch.
void SdlRenderer::Retire(SDL_Texture* t) {
    if (ops_.empty())
        SDL_DestroyTexture(t);
    else
        retired_.push_back(t);
}

void SdlRenderer::SetFrameSize(int width, int height) {
    width_ = width;
    height_ = height;
}

void SdlRenderer::StartFrame(Color clear) {
    // A frame nobody read is dropped unseen: the clear covers all of it.
    ops_.clear();
    // Has to come before DropExpired, which destroys textures directly instead of through Retire
    // and so relies on the list being empty.
    EndBatch();
    // Textures of dead Texture objects are freed now and then, not per draw.
    if (++frames_ % 60 == 0) DropExpired();
    stats_ = {};
    clips_.clear();
    clipEmpty_ = false;
    Op op;
    op.kind = Op::Kind::Clear;
    op.r = Byte(clear.r);
    op.g = Byte(clear.g);
    op.b = Byte(clear.b);
    op.a = Byte(clear.a);
    Emit(op);
}

// A leftover clip is lifted by an Op as well as in clips_, so that SDL's own clip follows when the
// list runs.
void SdlRenderer::FinishFrame() {
    if (!clips_.empty()) {
        log::Warn("Renderer: a frame ended with an unmatched PushClip");
        clips_.clear();
        clipEmpty_ = false;
        Op op;
        op.kind = Op::Kind::NoClip;
        Emit(op);
    }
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
    // Pre-scaled pictures go with their texture, or when not shown for a while.
    for (auto it = prescaled_.begin(); it != prescaled_.end();) {
        // This runs every 60 frames, so an unused copy goes 61 to 120 frames after it was last
        // shown: one last used in frame 59 goes at 120, one used in frame 60 stays until 180.
        if (it->second.owner.expired() || frames_ - it->second.lastFrame > 60) {
            if (it->second.texture) {
                SDL_DestroyTexture(it->second.texture);
                // Only entries that own a texture were charged to the budget in Prescale, so only
                // they give pixels back.
                prescaledPixels_ -= static_cast<size_t>(it->first.dstW) * it->first.dstH;
            }
            it = prescaled_.erase(it);
        } else {
            ++it;
        }
    }
}

// One white texel, tinted by the colour mod, serves for every solid fill. If creation fails the
// result is nullptr and the next call tries again.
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
            // The lookup above inserted an empty entry. Removing it keeps the held-texture count
            // right, and the next draw starts over.
            uploaded_.erase(tex.id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(u.texture, SDL_ScaleModeNearest);
        u.owner = tex.lifetime();
    }
    // The waiting list must draw the old texels first. This can advance batch_, so callers set
    // usedIn after Upload returns.
    BeforeEdit(u.usedIn);
    const auto& px = tex.pixels();
    convert_.resize(px.size());
    bool opaque = true;
    for (size_t i = 0; i < px.size(); ++i) {
        // Packs one ARGB8888 word: a 255, r 16, g 32, b 48 becomes 0xFF102030.
        convert_[i] = (uint32_t{px[i].a} << 24) | (uint32_t{px[i].r} << 16) |
                      (uint32_t{px[i].g} << 8) | uint32_t{px[i].b};
        opaque = opaque && px[i].a == 255;
    }
    SDL_UpdateTexture(u.texture, nullptr, convert_.data(), tex.width() * 4);
    u.version = tex.version();
    u.opaque = opaque;
    return &u;
}

SDL_Texture* SdlRenderer::Prescale(const Texture& tex, const SDL_Rect& src, int w, int h,
                                   int flip) {
    if (src.x < 0 || src.y < 0 || src.x + src.w > tex.width() || src.y + src.h > tex.height())
        return nullptr;  // SDL trims such a source itself; not worth copying that here
    const PrescaleKey key{tex.id(), src.x, src.y, src.w, src.h, w, h, flip};
    auto found = prescaled_.find(key);
    if (found == prescaled_.end()) {
        // Sizes that change every frame (a panel growing in) are not worth a copy.
        Prescaled fresh;
        fresh.lastFrame = frames_;
        fresh.streak = 1;
        fresh.owner = tex.lifetime();
        prescaled_.emplace(key, fresh);
        return nullptr;
    }
    Prescaled& p = found->second;
    // Several requests in one frame count once, and a skipped frame starts the streak again. Shown
    // in frames 10 and 11, a picture is drawn scaled in 10 and gets its copy in 11. Missing from
    // 12 but back in 13, it is drawn scaled once more, then the kept copy serves from 14.
    if (p.lastFrame != frames_) p.streak = p.lastFrame == frames_ - 1 ? p.streak + 1 : 1;
    p.lastFrame = frames_;
    if (p.streak < 2) return nullptr;
    if (p.texture && p.version == tex.version()) {
        p.usedIn = batch_;
        return p.texture;
    }
    if (!p.texture) {
        // A few frames' worth at most; past that, scaled as it is drawn.
        const size_t pixels = static_cast<size_t>(w) * h;
        // For a 1280 × 720 frame the budget is 4 × 921,600 = 3,686,400 pixels: four full-frame
        // copies fit and a fifth is refused. A new version of a picture reuses its texture, as the
        // key fixes the size, and is not charged again.
        if (prescaledPixels_ + pixels > kPrescaleMaxFrames * static_cast<size_t>(width_) * height_)
            return nullptr;
        p.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!p.texture) return nullptr;
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeNearest);
        prescaledPixels_ += pixels;
    }
    BeforeEdit(p.usedIn);
    // Nearest texel per pixel, stepped as SDL's own scaled copies step: 16.16
    // fixed point from half a step in, so the picture lands where it did.
    const uint32_t stepX = static_cast<uint32_t>((uint64_t{uint32_t(src.w)} << 16) / w);
    const uint32_t stepY = static_cast<uint32_t>((uint64_t{uint32_t(src.h)} << 16) / h);
    const auto& px = tex.pixels();
    convert_.resize(static_cast<size_t>(w) * h);
    uint32_t posY = stepY / 2;
    for (int y = 0; y < h; ++y, posY += stepY) {
        const int ty = std::min(static_cast<int>(posY >> 16), src.h - 1);
        const int row = (flip & SDL_FLIP_VERTICAL) ? h - 1 - y : y;
        const Rgba8* line = px.data() + static_cast<size_t>(src.y + ty) * tex.width() + src.x;
        uint32_t* out = convert_.data() + static_cast<size_t>(row) * w;
        uint32_t posX = stepX / 2;
        for (int x = 0; x < w; ++x, posX += stepX) {
            const Rgba8 c = line[std::min(static_cast<int>(posX >> 16), src.w - 1)];
            out[(flip & SDL_FLIP_HORIZONTAL) ? w - 1 - x : x] =
                (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) |
                uint32_t{c.b};
        }
    }
    SDL_UpdateTexture(p.texture, nullptr, convert_.data(), w * 4);
    p.version = tex.version();
    // Read after BeforeEdit, which may have moved batch_ on.
    p.usedIn = batch_;
    return p.texture;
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
        // Without this mark, a later edit in the same frame would change the texels under the Op
        // about to be kept.
        u->usedIn = batch_;
    }
    if (!t) return;
    Op op;
    op.texture = t;
    op.r = Byte(q.color.r);
    op.g = Byte(q.color.g);
    op.b = Byte(q.color.b);
    op.a = Byte(q.color.a);
    // Opaque pictures (floor tiles, solid fills) are copied: the same pixels, far
    // cheaper for the software renderer than blending.
    const bool copy = q.blend == BlendMode::Alpha && opaque && q.color.a >= 1;
    op.blend = copy ? SDL_BLENDMODE_NONE : ToSdl(q.blend);

    SDL_Rect src{0, 0, 1, 1};
    if (q.texture) {
        // A source without a positive size means the whole texture. Fractional source coordinates
        // are cut towards zero, so 16.9 reads from texel 16.
        if (q.source.width > 0 && q.source.height > 0)
            src = {static_cast<int>(q.source.x), static_cast<int>(q.source.y),
                   static_cast<int>(q.source.width), static_cast<int>(q.source.height)};
        else
            src = {0, 0, q.texture->width(), q.texture->height()};
    }
    op.srcX = src.x;
    op.srcY = src.y;
    op.srcW = src.w;
    op.srcH = src.h;
    op.flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    // Turned quads keep their fractional position and leave clipping to SDL; they are neither
    // snapped, pre-scaled nor split. SDL measures the centre from the destination's top-left
    // corner.
    if (q.rotation != 0) {
        op.kind = Op::Kind::CopyExF;
        op.fx = q.dest.x;
        op.fy = q.dest.y;
        op.fw = q.dest.width;
        op.fh = q.dest.height;
        op.cx = q.pivot.x;
        op.cy = q.pivot.y;
        // SDL turns clockwise on screen; ours is counter-clockwise as seen.
        op.angle = -q.rotation;
        Emit(op);
        ++stats_.quads;
        return;
    }
    const SDL_Rect dst = Snap(q.dest);
    // Snapping can shrink a thin quad to nothing; it is then skipped and not counted.
    if (dst.w <= 0 || dst.h <= 0) return;
    op.kind = Op::Kind::CopyEx;
    op.dstX = dst.x;
    op.dstY = dst.y;
    op.dstW = dst.w;
    op.dstH = dst.h;
    const bool scaled = dst.w != src.w || dst.h != src.h;
    // Opaque copies are left out, as they do not blend. The limit is 65,536 pixels: 320 × 200
    // (64,000) is scaled as drawn, 320 × 205 (65,600) qualifies.
    if (q.texture && software_ && !copy && scaled && dst.w * dst.h >= kPrescaleMinPixels) {
        // Prescale returns nullptr only before its own BeforeEdit, so if the plain path goes on,
        // batch_ still equals the mark set on the source texture above. The copy is already
        // mirrored, hence flip 0.
        if (SDL_Texture* p = Prescale(*q.texture, src, dst.w, dst.h, op.flip)) {
            // Unscaled from here on, so the clip cuts it exactly.
            op.texture = p;
            op.srcX = op.srcY = 0;
            op.srcW = dst.w;
            op.srcH = dst.h;
            op.flip = 0;
            Emit(op);
            ++stats_.quads;
            return;
        }
    }
    if (!clips_.empty()) {
        // Snapped just as ApplyClip does it, so this test agrees with the clip SDL holds.
        const SDL_Rect c = Snap(clips_.back());
        const bool inside = dst.x >= c.x && dst.y >= c.y && dst.x + dst.w <= c.x + c.w &&
                            dst.y + dst.h <= c.y + c.h;
        if (!inside) {
            DrawClipped(op, c);
            return;
        }
    }
    Emit(op);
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
    // Returns the number of pieces, at most three: a cut texel, the whole ones, another cut texel.
    // With 4 texels on [0, 40) and [5, 32) visible, they are texel 0 on [5, 10), texels 1 to 2 on
    // [10, 30) and texel 3 on [30, 32).
    if (flip) {
        // Work in unmirrored space, mirror the pieces back at the end.
        int na = 2 * d + dn - b, nb = 2 * d + dn - a;
        a = na;
        b = nb;
    }
    const double k = static_cast<double>(dn) / sn;  // pixels per texel
    auto srcAt = [&](int x) { return s + (x - d) / k; };
    auto dstAt = [&](int texel) { return static_cast<int>(std::lround(d + (texel - s) * k)); };
    // In texels. An edge that division leaves at 2.9999999 has to count as 3, or a sliver of texel
    // 2 would become a piece.
    constexpr double eps = 1e-6;
    const double sa = srcAt(a), sb = srcAt(b);
    const int first = static_cast<int>(std::floor(sa + eps));
    const int last = static_cast<int>(std::ceil(sb - eps));  // one past the last texel
    int n = 0;
    // The visible part lies within one texel: in the example above, [12, 18) shows only texel 1.
    if (last - first <= 1) {
        out[n++] = {first, first + 1, a, b};
    } else {
        const int m0 = static_cast<int>(std::ceil(sa - eps));
        const int m1 = static_cast<int>(std::floor(sb + eps));
        // Neighbouring pieces take their shared edge from the same dstAt value, so they meet
        // without a gap.
        if (m0 > first) out[n++] = {first, m0, a, std::min(b, dstAt(m0))};
        if (m1 > m0) out[n++] = {m0, m1, std::max(a, dstAt(m0)), std::min(b, dstAt(m1))};
        if (last > m1) out[n++] = {m1, last, std::max(a, dstAt(m1)), b};
    }
    // An edge x mirrors to 2d + dn - x, which swaps the ends: with d 0 and dn 40, [8, 10) becomes
    // [30, 32).
    if (flip)
        for (int i = 0; i < n; ++i) {
            int d0 = 2 * d + dn - out[i].d1, d1 = 2 * d + dn - out[i].d0;
            out[i].d0 = d0;
            out[i].d1 = d1;
        }
    return n;
}

}  // namespace

// Crosses the pieces of both axes into at most nine Ops, counted as one quad. Each keeps the flip:
// SplitAxis mirrored where the pieces lie, while SDL mirrors the texels inside them.
void SdlRenderer::DrawClipped(const Op& copy, const SDL_Rect& clip) {
    const int ax = std::max(copy.dstX, clip.x),
              bx = std::min(copy.dstX + copy.dstW, clip.x + clip.w);
    const int ay = std::max(copy.dstY, clip.y),
              by = std::min(copy.dstY + copy.dstH, clip.y + clip.h);
    if (ax >= bx || ay >= by) return;
    Span xs[3], ys[3];
    const int nx = SplitAxis(copy.srcX, copy.srcW, copy.dstX, copy.dstW, ax, bx,
                             copy.flip & SDL_FLIP_HORIZONTAL, xs);
    const int ny = SplitAxis(copy.srcY, copy.srcH, copy.dstY, copy.dstH, ay, by,
                             copy.flip & SDL_FLIP_VERTICAL, ys);
    Op piece = copy;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            piece.srcX = xs[i].s0;
            piece.srcY = ys[j].s0;
            piece.srcW = xs[i].s1 - xs[i].s0;
            piece.srcH = ys[j].s1 - ys[j].s0;
            piece.dstX = xs[i].d0;
            piece.dstY = ys[j].d0;
            piece.dstW = xs[i].d1 - xs[i].d0;
            piece.dstH = ys[j].d1 - ys[j].d0;
            // Shrunk pictures can leave a cut texel no pixel. With 30 texels on 20 pixels cut at
            // pixel 1, texel 1 gets [1, 1), and its neighbours cover the rest.
            if (piece.dstW <= 0 || piece.dstH <= 0 || piece.srcW <= 0 || piece.srcH <= 0) continue;
            Emit(piece);
        }
    ++stats_.quads;
}

void SdlRenderer::DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices, BlendMode blend) {
    if (clipEmpty_ || vertices.empty() || indices.size() < 3) return;
    // Indices are checked before anything is stored, and a single bad one drops the whole call.
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) {
            log::Warn("Renderer: geometry index out of range; not drawn");
            return;
        }
    Op op;
    op.kind = Op::Kind::Geometry;
    op.blend = ToSdl(blend);
    if (texture) {
        Uploaded* u = Upload(*texture);
        if (!u) return;
        op.texture = u->texture;
        u->usedIn = batch_;
    }
    // Eager back ends run each call at once, so the lists hold one call at a time.
    if (!deferred_) {
        vertices_.clear();
        indices_.clear();
    }
    // Taken after Upload, which may run the list and empty vertices_; an earlier offset would
    // point past the new data.
    op.firstVertex = static_cast<uint32_t>(vertices_.size());
    op.vertexCount = static_cast<uint32_t>(vertices.size());
    for (const Vertex& s : vertices) {
        SDL_Vertex v;
        v.position = {s.position.x, s.position.y};
        v.color = {Byte(s.color.r), Byte(s.color.g), Byte(s.color.b), Byte(s.color.a)};
        v.tex_coord = {s.uv.x, s.uv.y};
        vertices_.push_back(v);
    }
    // Only whole triangles are kept: of 8 indices, 6 are used.
    const size_t n = indices.size() - indices.size() % 3;
    op.firstIndex = static_cast<uint32_t>(indices_.size());
    op.indexCount = static_cast<uint32_t>(n);
    indices_.insert(indices_.end(), indices.begin(), indices.begin() + n);
    Emit(op);
    ++stats_.quads;
}

void SdlRenderer::DrawText(std::string_view utf8, float x, float y, int size, Color color,
                           bool bold, bool italic) {
    if (clipEmpty_ || utf8.empty() || color.a <= 0 || size <= 0) return;
    const int lineHeight = Font::LineHeight(size, bold, italic);
    bool drew = false;
    size_t pos = 0;
    Op op;
    op.kind = Op::Kind::Copy;
    op.wholeSource = true;
    op.blend = SDL_BLENDMODE_BLEND;  // as the cache makes them
    op.r = Byte(color.r);
    op.g = Byte(color.g);
    op.b = Byte(color.b);
    op.a = Byte(color.a);
    for (int line = 0;; ++line) {
        size_t nl = utf8.find('\n', pos);
        std::string_view part =
            utf8.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // An empty line draws nothing but still counts in line, so in "A\n\nB" the B sits two line
        // heights below A.
        if (!part.empty()) {
            bool missed = false;
            const TextCache::Entry& e = text_.Get(renderer_, part, size, bold, italic, &missed);
            if (missed) ++stats_.textRasterised;
            if (e.texture) {
                op.texture = e.texture;
                op.dstX = static_cast<int>(std::lround(x));
                op.dstY = static_cast<int>(std::lround(y)) + line * lineHeight;
                op.dstW = e.width;
                op.dstH = e.height;
                Emit(op);
                drew = true;
            }
        }
        if (nl == std::string_view::npos) break;
        // After a final newline pos equals the text's length, which find and substr accept; the
        // last part is then empty and the loop ends.
        pos = nl + 1;
    }
    if (drew) ++stats_.texts;
}

void SdlRenderer::PushClip(Rect rect) {
    // A nested clip can only shrink: 80..150 inside 0..100 leaves 80..100. The stack keeps
    // unrounded values, so rounding does not build up with depth.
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

// Clip changes go through Emit like draws, so a kept list replays them in the same order.
void SdlRenderer::ApplyClip() {
    Op op;
    if (clips_.empty()) {
        clipEmpty_ = false;
        op.kind = Op::Kind::NoClip;
        Emit(op);
        return;
    }
    SDL_Rect r = Snap(clips_.back());
    // An empty clip draws nothing; SDL versions differ on empty rectangles, so it never sees one.
    clipEmpty_ = r.w <= 0 || r.h <= 0;
    // SDL keeps its previous clip here. That does not show, because the draw calls return early
    // while clipEmpty_ is set, until a later push or pop applies a new state.
    if (clipEmpty_) return;
    op.kind = Op::Kind::Clip;
    op.dstX = r.x;
    op.dstY = r.y;
    op.dstW = r.w;
    op.dstH = r.h;
    Emit(op);
}

}  // namespace platform
