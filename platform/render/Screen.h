#pragma once
// The size of the frame the game draws into, in pixels: the renderer's size
// while RenderSystem runs, else the reference size 1280×720 (tests without a
// renderer, layout before start-up).

namespace platform {

class Screen {
  public:
    static constexpr int kReferenceWidth = 1280;
    static constexpr int kReferenceHeight = 720;
    static int width();
    static int height();
};

}  // namespace platform
