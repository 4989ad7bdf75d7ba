#pragma once
// What both back ends share: drawing with an SDL_Renderer, the textures it
// uploaded (one per Texture, again after Texture::Apply, freed once the Texture
// is gone), the text cache, clipping and counts. The window and headless back
// ends add how a frame starts, ends and is read back.
//
// Every draw call becomes a list of SDL calls (an Op each). A back end that
// draws at once runs them as they come; a deferring one (headless) keeps the
// frame's list and runs it only when the pixels are read, so frames nobody
// looks at cost no rasterising. Both give the same pixels: an Op holds
// everything its SDL call needs, a texture edit runs the kept list first when
// the list uses the texture, and textures the list uses are freed only once it
// has run or been dropped.
//
// On a software renderer a large blended picture shown scaled (the battle's
// vignette) is scaled once into a texture of its shown size and then copied
// unscaled: SDL's scaled blend is several times slower than its plain one.

#include <SDL_render.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/TextCache.h"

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
    // Pre-scaled copies currently held.
    size_t prescaledCount() const;
    // SDL calls kept for the next read (deferring back end), 0 otherwise.
    size_t pendingCount() const { return ops_.size(); }

    // Pictures blended over at least this many screen pixels are pre-scaled
    // on a software renderer once they show at one size two frames running.
    static constexpr int kPrescaleMinPixels = 256 * 256;
    static constexpr size_t kPrescaleMaxFrames = 4;  // their pixels, in frames

  protected:
    // deferred: keep the SDL calls until Rasterise (see the top of this file).
    SdlRenderer(SDL_Renderer* renderer, int width, int height, bool deferred);
    SDL_Renderer* sdl() const { return renderer_; }
    // Frame start and end work common to both back ends.
    void StartFrame(Color clear);
    void FinishFrame();
    // Runs the kept SDL calls (nothing when drawing at once).
    void Rasterise();
    // The frame's new size (the window back end after a resize), between frames.
    void SetFrameSize(int width, int height);
    // Frees what was made with the SDL renderer and the renderer itself; the
    // derived destructor calls it before freeing its window or surface.
    void Release();

  private:
    // One SDL call with all the state it reads.
    struct Op {
        enum class Kind : uint8_t { Clear, Clip, NoClip, Copy, CopyEx, CopyExF, Geometry };
        Kind kind = Kind::Copy;
        SDL_BlendMode blend{};
        uint8_t r = 255, g = 255, b = 255, a = 255;  // colour and alpha mod; Clear: the colour
        int flip = 0;
        bool wholeSource = false;        // Copy: the whole texture
        SDL_Texture* texture = nullptr;  // Geometry: may be nullptr
        int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
        int dstX = 0, dstY = 0, dstW = 0, dstH = 0;  // Clip: the rectangle
        float fx = 0, fy = 0, fw = 0, fh = 0;        // CopyExF: the destination
        float cx = 0, cy = 0;                        // CopyExF: the turning point
        double angle = 0;                            // CopyExF: degrees, clockwise
        uint32_t firstVertex = 0, vertexCount = 0;   // Geometry: in vertices_
        uint32_t firstIndex = 0, indexCount = 0;     // Geometry: in indices_
    };
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        bool opaque = false;  // every texel fully opaque: copied without blending
        std::weak_ptr<const void> owner;
        uint64_t usedIn = 0;  // the kept list that last drew it
    };
    // A picture scaled once to the size it is shown at.
    struct Prescaled {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int lastFrame = 0;
        int streak = 0;  // consecutive frames it was asked for
        std::weak_ptr<const void> owner;
        uint64_t usedIn = 0;
    };
    struct PrescaleKey {
        uint64_t id;
        int srcX, srcY, srcW, srcH, dstW, dstH, flip;
        bool operator==(const PrescaleKey&) const = default;
    };
    struct PrescaleKeyHash {
        size_t operator()(const PrescaleKey& k) const;
    };
    // The back end's texture for tex, uploaded when new or edited; nullptr on failure.
    Uploaded* Upload(const Texture& tex);
    // tex's source rectangle scaled (and mirrored) to w × h, or nullptr when
    // it is not worth it yet or cannot be made.
    SDL_Texture* Prescale(const Texture& tex, const SDL_Rect& src, int w, int h, int flip);
    // A scaled copy that the clip cuts, in pieces that keep texels in place.
    void DrawClipped(const Op& copy, const SDL_Rect& clip);
    SDL_Texture* White();
    void ApplyClip();
    void DropExpired();
    void Emit(const Op& op);
    void Run(const Op& op);
    // Before a texture the kept list uses is changed, the list runs.
    void BeforeEdit(uint64_t usedIn);
    // Frees a texture now, or once the kept list that may use it is gone.
    void Retire(SDL_Texture* t);
    void EndBatch();

    SDL_Renderer* renderer_;
    int width_, height_;
    bool deferred_;
    bool software_ = false;                            // the SDL renderer rasterises on the CPU
    std::unordered_map<uint64_t, Uploaded> uploaded_;  // by Texture::id
    std::unordered_map<PrescaleKey, Prescaled, PrescaleKeyHash> prescaled_;
    size_t prescaledPixels_ = 0;
    SDL_Texture* white_ = nullptr;
    TextCache text_;
    std::vector<Op> ops_;  // the kept list
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    uint64_t batch_ = 1;  // counts kept lists; a texture remembers the last that drew it
    std::vector<SDL_Texture*> retired_;
    std::vector<Rect> clips_;
    bool clipEmpty_ = false;
    RenderStats stats_;
    int frames_ = 0;
    std::vector<uint32_t> convert_;  // upload scratch
};

}  // namespace platform
