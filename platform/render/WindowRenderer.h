#pragma once
// The window back end: an SDL window with an accelerated renderer (vsync) when
// the system has one, else SDL's software renderer. Each frame is drawn into
// a frame-sized target texture and then copied to the window, so the last
// frame can be read back after it was shown.
//
// The frame follows the window: a frame begun after the window was resized or
// made fullscreen has the window's new size in pixels (its drawable size), so
// the game lays itself out again and nothing is stretched. Between a resize and
// the next frame the old frame is shown letterboxed.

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

    // Fullscreen at the desktop's size, or back to the window; false with a log
    // line when the system refuses.
    bool SetFullscreen(bool on);
    bool fullscreen() const;
    // Asks for a window of this size in window coordinates; the frame follows
    // once the system has resized it.
    void SetWindowSize(int width, int height);

    static constexpr int kMinWidth = 320, kMinHeight = 180;

  private:
    WindowRenderer(SDL_Window* w, SDL_Renderer* r, SDL_Texture* frame, int width, int height);
    // The frame's place in a drawable of the given size.
    Rect Letterbox(float outW, float outH) const;
    // A new frame texture when the window's drawable size differs from the frame's.
    void FollowWindow();
    SDL_Window* window_;
    SDL_Texture* frame_;
};

}  // namespace platform
