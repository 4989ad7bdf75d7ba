#pragma once
// The headless back end: SDL's software renderer drawing into a surface in
// memory. Needs no display and no SDL video subsystem.
//
// Deferred (the default), a frame is only a list of SDL calls until someone
// reads its pixels (ReadPixels, a screenshot): a game run headless for tens of
// thousands of frames rasterises none of them. The pixels are the same either
// way.

#include <memory>

#include "platform/render/SdlRenderer.h"

struct SDL_Surface;

namespace platform {

class HeadlessRenderer final : public SdlRenderer {
  public:
    // nullptr with a log line when SDL cannot make the surface or renderer.
    // deferred false: every frame is rasterised as it ends.
    static std::unique_ptr<HeadlessRenderer> Create(int width, int height, bool deferred = true);
    ~HeadlessRenderer() override;

    bool headless() const override { return true; }
    void BeginFrame(Color clear) override;
    void EndFrame() override;
    Image ReadPixels() override;

  private:
    HeadlessRenderer(SDL_Renderer* r, SDL_Surface* surface, int width, int height, bool deferred);
    SDL_Surface* surface_;
};

}  // namespace platform
