/*
 * Draws each frame into an off-screen texture, then copies it to the window, scaled to fit and
 * centred on black. BeginFrame matches the texture to the window's output size and makes it the
 * render target; drawing follows, and EndFrame copies and presents it. Letterbox holds the fitting
 * rule for both EndFrame and WindowToFrame, so pointer positions map back through the same
 * geometry that put the picture on screen.
 */
#include "platform/render/WindowRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/render/RenderSystem.h"

namespace platform {
namespace {

// The software fallback does not ask for vsync. The result is null when both attempts fail, and
// the caller still owns the window.
SDL_Renderer* MakeRenderer(SDL_Window* w, bool vsync) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    if (SDL_Renderer* r = SDL_CreateRenderer(w, -1, flags)) return r;
    log::Info(std::string("Renderer: no accelerated renderer (") + SDL_GetError() +
              "); using software");
    return SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

}  // namespace

// Each failing step destroys what the earlier ones made, newest first, and returns null. On
// success the new object owns the window, renderer and frame.
std::unique_ptr<WindowRenderer> WindowRenderer::Create(const RenderDef& def) {
    if (def.width <= 0 || def.height <= 0 || def.width > 8192 || def.height > 8192) {
        log::Error("Renderer: bad window size " + std::to_string(def.width) + "x" +
                   std::to_string(def.height));
        return nullptr;
    }
    SDL_Window* w =
        SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         def.width, def.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        log::Error(std::string("Renderer: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w, kMinWidth, kMinHeight);
    SDL_Renderer* r = MakeRenderer(w, def.vsync);
    if (!r) {
        log::Error(std::string("Renderer: no renderer for the window: ") + SDL_GetError());
        SDL_DestroyWindow(w);
        return nullptr;
    }
    SDL_Texture* frame = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                           def.width, def.height);
    if (!frame) {
        log::Error(std::string("Renderer: no frame texture: ") + SDL_GetError());
        SDL_DestroyRenderer(r);
        SDL_DestroyWindow(w);
        return nullptr;
    }
    SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
    // The frame replaces what lies under it, so its alpha does not mix with the cleared window.
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    log::Info(std::string("Renderer: window ") + std::to_string(def.width) + "x" +
              std::to_string(def.height) + " with " + (info.name ? info.name : "?"));
    return std::unique_ptr<WindowRenderer>(new WindowRenderer(w, r, frame, def.width, def.height));
}

WindowRenderer::WindowRenderer(SDL_Window* w, SDL_Renderer* r, SDL_Texture* frame, int width,
                               int height)
    : SdlRenderer(r, width, height, false), window_(w), frame_(frame) {}

// The frame belongs to the SDL renderer, so it goes before Release; the window goes last.
WindowRenderer::~WindowRenderer() {
    SDL_DestroyTexture(frame_);
    Release();
    SDL_DestroyWindow(window_);
}

void WindowRenderer::FollowWindow() {
    // SDL reports the size of the current render target if one is set, so the window must be the
    // target before its output size is asked for.
    SDL_SetRenderTarget(sdl(), nullptr);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl(), &w, &h) != 0) return;
    // Minimised: nothing to draw into; keep the frame as it is.
    if (w <= 0 || h <= 0) return;
    // The same limit as in Create: an output of 10000x5000 gets a frame of 8192x5000, shown with
    // bars 904 pixels wide at the sides.
    w = std::min(w, 8192);
    h = std::min(h, 8192);
    if (w == width() && h == height()) return;
    // The new texture is made before the old one is destroyed, so a failure leaves frame and size
    // matching and the next BeginFrame tries again.
    SDL_Texture* frame =
        SDL_CreateTexture(sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!frame) {
        // The old frame stays and is shown letterboxed.
        log::Warn(std::string("Renderer: no frame texture for the window's new size: ") +
                  SDL_GetError());
        return;
    }
    SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_DestroyTexture(frame_);
    frame_ = frame;
    log::Info("Renderer: frame " + std::to_string(w) + "x" + std::to_string(h) +
              " (the window's new size)");
    SetFrameSize(w, h);
}

// FollowWindow leaves the window as the target and may replace frame_, so the frame is bound after
// it.
void WindowRenderer::BeginFrame(Color clear) {
    FollowWindow();
    SDL_SetRenderTarget(sdl(), frame_);
    StartFrame(clear);
}

bool WindowRenderer::SetFullscreen(bool on) {
    // The desktop kind of fullscreen keeps the display's video mode; the frame takes the new size
    // at the next BeginFrame.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::Warn(std::string("Renderer: cannot ") + (on ? "enter" : "leave") +
                  " fullscreen: " + SDL_GetError());
        return false;
    }
    return true;
}

bool WindowRenderer::fullscreen() const {
    // SDL's desktop fullscreen flag includes this bit, so the test covers both kinds.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void WindowRenderer::SetWindowSize(int width, int height) {
    SDL_SetWindowSize(window_, std::max(width, kMinWidth), std::max(height, kMinHeight));
}

// The smaller ratio fits both sides: an 800x600 frame in 1920x1080 scales by 1.8 to 1440x1080 and
// starts at x 240.
Rect WindowRenderer::Letterbox(float outW, float outH) const {
    const float scale = std::min(outW / width(), outH / height());
    const float w = width() * scale, h = height() * scale;
    return {(outW - w) / 2, (outH - h) / 2, w, h};
}

void WindowRenderer::EndFrame() {
    FinishFrame();
    SDL_SetRenderTarget(sdl(), nullptr);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(sdl(), &outW, &outH);
    // Clearing the whole window first paints the bars, which the copy of the frame does not cover.
    SDL_SetRenderDrawColor(sdl(), 0, 0, 0, 255);
    SDL_RenderClear(sdl());
    Rect box = Letterbox(static_cast<float>(outW), static_cast<float>(outH));
    SDL_Rect dst{static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)),
                 static_cast<int>(std::lround(box.width)),
                 static_cast<int>(std::lround(box.height))};
    SDL_RenderCopy(sdl(), frame_, nullptr, &dst);
    SDL_RenderPresent(sdl());
}

Image WindowRenderer::ReadPixels() {
    Image img;
    img.width = width();
    img.height = height();
    std::vector<uint32_t> raw(static_cast<size_t>(img.width) * img.height);
    // The caller's target is put back before the result is checked, so a failed read leaves it
    // restored too.
    SDL_Texture* previous = SDL_GetRenderTarget(sdl());
    SDL_SetRenderTarget(sdl(), frame_);
    int rc =
        SDL_RenderReadPixels(sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, raw.data(), img.width * 4);
    SDL_SetRenderTarget(sdl(), previous);
    if (rc != 0) {
        log::Error(std::string("Renderer: cannot read the frame back: ") + SDL_GetError());
        return {};
    }
    img.pixels.resize(raw.size());
    // Each value is packed with alpha in the top byte, then red, green and blue; the image is made
    // opaque whatever alpha the frame holds.
    for (size_t i = 0; i < raw.size(); ++i)
        img.pixels[i] = {static_cast<uint8_t>(raw[i] >> 16), static_cast<uint8_t>(raw[i] >> 8),
                         static_cast<uint8_t>(raw[i]), 255};
    return img;
}

// Undoes the letterbox in window units, which can differ from output pixels on high-density
// displays. With an 800x600 frame in a 1920x1080 window, (960, 540) maps to (400, 300), while x 0
// lies in the left bar and gives about -133, so callers must expect positions outside the frame.
Vec2 WindowRenderer::WindowToFrame(Vec2 p) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return p;
    Rect box = Letterbox(static_cast<float>(w), static_cast<float>(h));
    return {(p.x - box.x) * width() / box.width, (p.y - box.y) * height() / box.height};
}

}  // namespace platform
