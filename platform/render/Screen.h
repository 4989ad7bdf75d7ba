#pragma once
// The size of the frame the game draws into, in pixels: the renderer's size
// while RenderSystem runs, else the reference size 1280×720 (tests without a
// renderer, layout before start-up). The frame follows the window: a resized or
// fullscreen window gives the next frame its new size.
//
// The safe area is the part of the frame that no notch, camera hole or rounded
// corner covers: the frame less an inset on each side, in frame pixels. The
// insets come from the settings ([render] safe_inset_*) or the platform; the UI
// keeps its anchored controls inside (Canvas.h). Insets never leave less than a
// quarter of the frame on either axis.

#include "platform/engine/Math.h"

namespace platform {

// Pixels the safe area keeps clear on each side of the frame.
struct SafeInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const SafeInsets&) const = default;
};

class Screen {
  public:
    static constexpr int kReferenceWidth = 1280;
    static constexpr int kReferenceHeight = 720;
    static int width();
    static int height();

    // The frame less the insets, in frame pixels (origin top-left, y down).
    static Rect safeArea();
    // The same for a frame of the given size (the insets clamped to it).
    static Rect SafeAreaOf(Vec2 frame);
    static SafeInsets safeInsets();
    // Negative insets count as 0. Reset with the class state.
    static void SetSafeInsets(SafeInsets insets);
};

}  // namespace platform
