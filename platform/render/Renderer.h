#pragma once
// The drawing back end: one frame at a time, in screen pixels (origin top-left,
// x right, y down). Two implementations: a window (SDL2, accelerated when
// available, vsync) and headless (SDL's software renderer into a 1280×720
// surface, no display needed; it rasterises a frame only when its pixels are
// read). Both draw the same frame.
//
//   r.BeginFrame(background);
//   r.DrawQuad({.texture = tex, .dest = {10, 10, 64, 64}});
//   r.DrawText("Gold: 12", 20, 20, 24, Color::White());
//   r.EndFrame();            // presents
//   r.SavePNG("frame.png");  // the last frame
//
// Rules:
// - Draw calls are valid only between BeginFrame and EndFrame; they paint in
//   call order (later covers earlier). Depth sorting is the caller's job
//   (RenderSystem sorts world sprites by depth before drawing).
// - Every PushClip needs a matching PopClip before EndFrame.
// - Pictures are sampled nearest; colours multiply the picture (tint), alpha
//   blends.
// - ReadPixels/SavePNG after EndFrame give the frame just presented.
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/render/Image.h"

namespace platform {

class Texture;
class Sprite;

enum class BlendMode { Alpha, Additive };

struct Quad {
    const Texture* texture = nullptr;   // nullptr: a solid rectangle of `color`
    Rect source;                        // texels of the texture; empty: all of it
    Rect dest;                          // screen pixels
    Color color = Color::White();       // tint and opacity
    float rotation = 0;                 // degrees, counter-clockwise as seen, about `pivot`
    Vec2 pivot;                         // pixels from dest's top-left
    bool flipX = false, flipY = false;  // mirror the picture inside dest
    BlendMode blend = BlendMode::Alpha;
};

// A corner of a triangle for DrawGeometry (radial fills, trails).
struct Vertex {
    Vec2 position;                 // screen pixels
    Color color = Color::White();  // tint of this corner
    Vec2 uv;                       // 0..1 across the texture, (0, 0) top-left
};

// Counts of the frame in progress (or the last one after EndFrame).
struct RenderStats {
    int quads = 0;           // DrawQuad calls that painted something
    int texts = 0;           // DrawText calls that painted something
    int textRasterised = 0;  // texts that missed the text cache and were rasterised
};

class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual int width() const = 0;  // frame size in pixels
    virtual int height() const = 0;
    virtual bool headless() const = 0;

    // Starts a frame cleared to `clear`.
    virtual void BeginFrame(Color clear) = 0;
    virtual void DrawQuad(const Quad& quad) = 0;
    // Triangles, three indices each; texture nullptr: vertex colours only.
    virtual void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                              std::span<const int> indices, BlendMode blend = BlendMode::Alpha) = 0;
    // One run of text with its top-left at (x, y); size in pixels (the font's
    // point size at 1:1). '\n' starts a new line below. Rendered runs are cached
    // by (text, size, style), so a text drawn every frame is rasterised once.
    virtual void DrawText(std::string_view utf8, float x, float y, int size, Color color,
                          bool bold = false, bool italic = false) = 0;
    // Limits drawing to the intersection of rect with the current clip.
    virtual void PushClip(Rect rect) = 0;
    virtual void PopClip() = 0;
    // Finishes the frame and shows it (window) or keeps it (headless).
    virtual void EndFrame() = 0;
    // The last finished frame.
    virtual Image ReadPixels() = 0;
    virtual RenderStats stats() const = 0;

    // ---- helpers over DrawQuad ----
    void FillRect(Rect dest, Color color);
    // A sprite stretched over dest (nine-slice border ignored).
    void DrawSprite(const Sprite& sprite, Rect dest, Color color = Color::White(),
                    bool flipX = false, bool flipY = false, float rotation = 0, Vec2 pivot = {});
    // Nine-slice: corners keep their size (border × borderScale pixels, shrunk
    // evenly when dest is smaller than both borders), edges stretch along one
    // axis, the centre both. Without a border it is DrawSprite.
    void DrawSliced(const Sprite& sprite, Rect dest, Color color = Color::White(),
                    float borderScale = 1);
    // ReadPixels written as PNG; false with a log line on failure.
    bool SavePNG(const std::filesystem::path& file);
};

}  // namespace platform
