#pragma once
// The game's picture: opens the window (or runs headless), pumps window events
// into Input, and draws each frame.
//
//   RenderSystem::Init({.headless = false});   // falls back to headless without a display
//   ... Engine::Step(dt) per frame ...
//   RenderSystem::SaveScreenshot("out.png");
//   RenderSystem::Shutdown();
//
// Init registers two engine frame hooks:
// - Input phase (before Input::BeginFrame): window events. Quit → Application::Quit();
//   keys, mouse, touches and typed text → Input's feed; focus lost → release all;
//   F11 → the window fullscreen and back (the game never sees that key).
// - Render phase (unless a headless run draws no frames, RenderDef::drawFrames):
//   clear with the main camera's background colour, the world's
//   SpriteRenderers under Camera::main() (see SpriteRenderer.h for the order),
//   then the overlay drawers by ascending order (the UI canvases), then present.
//
// Overlay drawers and the hooks belong to the process: they survive
// ClassState resets and Shutdown. A drawer given an owner is dropped once the
// owner is destroyed; a drawer that captures an object should name it as owner.
// The safe-area insets of the frame (Screen.h) come from the settings
// render.safe_inset_left, _top, _right and _bottom (pixels) at Init.
// Main thread only.

#include <filesystem>
#include <functional>
#include <string>

#include "platform/render/Renderer.h"

namespace platform {

class Object;
class WindowRenderer;

struct RenderDef {
    bool headless = false;
    // The frame size in pixels: the headless frame, or the window's first size
    // (a window's frame then follows the window; WindowRenderer.h).
    int width = 1280;
    int height = 720;
    std::string title = "Corvath";
    bool vsync = true;  // window only
    // Headless only: rasterise every frame as it ends, as a window does,
    // instead of when its pixels are read (benchmarks of the drawing itself).
    bool rasteriseEveryFrame = false;
    // Headless only: false when no one reads the frames (a run played for its
    // report or its save): the Render hook then draws nothing at all, and a
    // screenshot is refused with a log line. A window always draws.
    bool drawFrames = true;
};

class RenderSystem {
  public:
    // Opens the back end; a second Init shuts the first down. A window asked for
    // without a display logs "No display found; running headless" and runs
    // headless. false only when no back end at all can be made.
    static bool Init(const RenderDef& def);
    static void Shutdown();
    static bool initialized();
    static bool headless();
    // Whether the Render hook draws (RenderDef::drawFrames); false before Init.
    static bool drawsFrames();
    // nullptr before Init.
    static Renderer* renderer();
    // The window back end; nullptr when headless or before Init.
    static WindowRenderer* window();

    // Writes the last finished frame as PNG, at frame size, in both modes. false
    // with a log line when not initialised, drawing no frames or not writable.
    static bool SaveScreenshot(const std::filesystem::path& file);

    using DrawerId = int;
    // fn draws in screen pixels after the world; lower order first.
    static DrawerId AddOverlayDrawer(int order, std::function<void(Renderer&)> fn,
                                     const Object* owner = nullptr);
    static void RemoveOverlayDrawer(DrawerId id);

    // What the Render hook does: one whole frame (tests may call it directly).
    static void RenderFrame();
    // The world pass alone, inside a frame (for RenderFrame and tests).
    static void DrawWorld(Renderer& r);
    // What the Input hook does.
    static void PumpEvents();
};

}  // namespace platform
