#pragma once
// Draws the UI canvases after the world: registered with RenderSystem as an
// overlay drawer (installed by the first Canvas). Each root canvas in order
// (Canvas::RootCanvases), inside it every active Graphic in hierarchy order,
// clipped by RectMask2D ancestors and faded by CanvasGroups.

namespace platform {

class Renderer;

class UIRenderer {
  public:
    static constexpr int kOverlayOrder = 0;
    // Registers the overlay drawer once per process.
    static void Install();
    // Draws every root canvas into r (the drawer; tests call it directly).
    static void DrawCanvases(Renderer& r);
};

}  // namespace platform
