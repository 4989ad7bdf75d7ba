/*
 * Renders frames into a memory surface through SDL's software renderer and copies them out as an
 * Image. Create checks the size and makes the surface and then the renderer; the object keeps the
 * surface, while the drawing itself goes through the SdlRenderer base. A frame runs from
 * BeginFrame to EndFrame, which presents when no calls are pending. ReadPixels first carries out
 * whatever is still waiting, so it can be called after deferred frames.
 */
#include "platform/render/HeadlessRenderer.h"

#include <SDL.h>

#include "platform/engine/Log.h"

namespace platform {

std::unique_ptr<HeadlessRenderer> HeadlessRenderer::Create(int width, int height, bool deferred) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        log::Error("Renderer: bad headless frame size " + std::to_string(width) + "x" +
                   std::to_string(height));
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        log::Error(std::string("Renderer: cannot make the headless frame: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        log::Error(std::string("Renderer: no software renderer: ") + SDL_GetError());
        // The renderer does not own its target surface, so the surface must be freed here when no
        // renderer came of it.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<HeadlessRenderer>(
        new HeadlessRenderer(r, surface, width, height, deferred));
}

HeadlessRenderer::HeadlessRenderer(SDL_Renderer* r, SDL_Surface* surface, int width, int height,
                                   bool deferred)
    : SdlRenderer(r, width, height, deferred), surface_(surface) {}

HeadlessRenderer::~HeadlessRenderer() {
    // The software renderer draws into surface_, so Release has to come before the surface is
    // freed.
    Release();
    SDL_FreeSurface(surface_);
}

void HeadlessRenderer::BeginFrame(Color clear) {
    StartFrame(clear);
}

void HeadlessRenderer::EndFrame() {
    FinishFrame();
    // Drawing at once: runs SDL's queued commands into the surface, which
    // keeps the frame. Deferred, the calls wait for ReadPixels.
    if (pendingCount() == 0) SDL_RenderPresent(sdl());
}

Image HeadlessRenderer::ReadPixels() {
    Rasterise();
    // SDL batches its draw commands; without the flush the surface could still lack the last ones
    // when it is copied.
    SDL_RenderFlush(sdl());
    Image img;
    img.width = surface_->w;
    img.height = surface_->h;
    img.pixels.resize(static_cast<size_t>(img.width) * img.height);
    SDL_LockSurface(surface_);
    for (int y = 0; y < img.height; ++y) {
        // Rows are found by pitch, in bytes, because SDL may pad a row beyond width * 4.
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch);
        for (int x = 0; x < img.width; ++x) {
            // ARGB8888 is a packed 32-bit value with red in bits 16 to 23: 0xFF102030 becomes r
            // 16, g 32, b 48.
            uint32_t p = row[x];
            img.pixels[static_cast<size_t>(y) * img.width + x] = {
                static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                static_cast<uint8_t>(p), 255};  // a frame on screen is opaque
        }
    }
    SDL_UnlockSurface(surface_);
    return img;
}

}  // namespace platform
