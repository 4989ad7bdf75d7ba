#pragma once
// What both back ends share: drawing with an SDL_Renderer, the textures it
// uploaded (one per Texture, again after Texture::Apply, freed once the Texture
// is gone), the text cache, clipping and counts. The window and headless back
// ends add how a frame starts, ends and is read back.

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/TextCache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace platform {

class SdlRenderer : public Renderer {
  public:
    ~SdlRenderer() override;

    int width() const override { return width_; }
    int height() const override { return height_; }

    void DrawQuad(const Quad& quad) override;
    void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                      std::span<const int> indices, BlendMode blend) override;
    void DrawText(std::string_view utf8, float x, float y, int size, Color color, bool bold,
                  bool italic) override;
    void PushClip(Rect rect) override;
    void PopClip() override;
    RenderStats stats() const override { return stats_; }

    // Uploaded textures currently held (for tests of the clean-up).
    size_t uploadedTextureCount() const { return uploaded_.size(); }
    size_t cachedTextCount() const { return text_.size(); }

  protected:
    SdlRenderer(SDL_Renderer* renderer, int width, int height);
    SDL_Renderer* sdl() const { return renderer_; }
    // Frame start and end work common to both back ends.
    void StartFrame(Color clear);
    void FinishFrame();
    // Frees what was made with the SDL renderer and the renderer itself; the
    // derived destructor calls it before freeing its window or surface.
    void Release();

  private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        bool opaque = false;  // every texel fully opaque: copied without blending
        std::weak_ptr<const void> owner;
    };
    // The back end's texture for tex, uploaded when new or edited; nullptr on failure.
    Uploaded* Upload(const Texture& tex);
    // A scaled copy that the clip cuts, in pieces that keep texels in place.
    void DrawClipped(SDL_Texture* t, const SDL_Rect& src, const SDL_Rect& dst, const SDL_Rect& clip,
                     int flip);
    SDL_Texture* White();
    void ApplyClip();
    void DropExpired();

    SDL_Renderer* renderer_;
    int width_, height_;
    std::unordered_map<uint64_t, Uploaded> uploaded_;  // by Texture::id
    SDL_Texture* white_ = nullptr;
    TextCache text_;
    std::vector<Rect> clips_;
    bool clipEmpty_ = false;
    RenderStats stats_;
    int frames_ = 0;
    std::vector<uint32_t> convert_;  // upload scratch
};

}  // namespace platform
