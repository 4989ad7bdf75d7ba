#pragma once
// The headless back end: SDL's software renderer drawing into a surface in
// memory. Needs no display and no SDL video subsystem.

#include <memory>

#include "platform/render/SdlRenderer.h"

struct SDL_Surface;

namespace platform {

class HeadlessRenderer final : public SdlRenderer {
  public:
    // nullptr with a log line when SDL cannot make the surface or renderer.
    static std::unique_ptr<HeadlessRenderer> Create(int width, int height);
    ~HeadlessRenderer() override;

    bool headless() const override { return true; }
    void BeginFrame(Color clear) override;
    void EndFrame() override;
    Image ReadPixels() override;

  private:
    HeadlessRenderer(SDL_Renderer* r, SDL_Surface* surface, int width, int height);
    SDL_Surface* surface_;
};

}  // namespace platform
