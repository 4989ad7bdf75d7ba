#pragma once
// The window back end: an SDL window with an accelerated renderer (vsync) when
// the system has one, else SDL's software renderer. Each frame is drawn into
// a frame-sized target texture and then scaled (nearest, letterboxed) to the
// window, so the game always sees a frame of its own size and the last frame
// can be read back after it was shown.

#include <memory>
#include <string>

#include "platform/render/SdlRenderer.h"

struct SDL_Window;

namespace platform {

struct RenderDef;

class WindowRenderer final : public SdlRenderer {
  public:
    // nullptr with a log line when the window or renderer cannot be made.
    // Needs SDL's video subsystem initialised.
    static std::unique_ptr<WindowRenderer> Create(const RenderDef& def);
    ~WindowRenderer() override;

    bool headless() const override { return false; }
    void BeginFrame(Color clear) override;
    void EndFrame() override;
    Image ReadPixels() override;

    // A point in window coordinates (as SDL's mouse events give them) to frame
    // pixels, through the letterbox.
    Vec2 WindowToFrame(Vec2 windowPoint) const;
    SDL_Window* window() const { return window_; }

  private:
    WindowRenderer(SDL_Window* w, SDL_Renderer* r, SDL_Texture* frame, int width, int height);
    // The frame's place in a drawable of the given size.
    Rect Letterbox(float outW, float outH) const;
    SDL_Window* window_;
    SDL_Texture* frame_;
};

}  // namespace platform
