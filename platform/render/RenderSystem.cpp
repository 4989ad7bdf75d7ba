#include "platform/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/engine/Config.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SdlEventPump.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteQuad.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TileMapRenderer.h"
#include "platform/render/WindowRenderer.h"

namespace platform {
namespace {

struct Drawer {
    RenderSystem::DrawerId id;
    int order;
    std::function<void(Renderer&)> fn;
    std::shared_ptr<const Object::Lifetime> owner;  // null: lives until removed
};

// One world sprite of this frame, ready to draw.
struct WorldItem {
    float z;
    int sortingOrder;
    long serial;
    Quad quad;
    TileMapRenderer* tiles = nullptr;  // a whole tile layer instead of the quad
};

struct State {
    std::unique_ptr<SdlRenderer> renderer;
    WindowRenderer* window = nullptr;  // renderer when it is a window
    bool videoInitialised = false;
    bool drawFrames = true;  // RenderDef::drawFrames; a window always draws
    std::vector<Engine::HookId> hooks;
    std::vector<Drawer> drawers;  // by order, then by id
    // While drawers run the list stays as it is: one added then waits here and
    // draws from the next frame on; one removed then is marked (id 0) and skipped.
    std::vector<Drawer> addedDrawers;
    bool drawing = false;
    RenderSystem::DrawerId nextDrawer = 1;
    std::vector<WorldItem> items;  // reused each frame
};

State& S() {
    static State s;
    return s;
}

bool DisplayPresent() {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
#else
    return true;
#endif
}

// The quad of a sprite renderer on screen, or false when it would not show.
bool BuildQuad(const SpriteRenderer& sr, const Camera& cam, Quad& q) {
    if (!sr.sprite) return false;
    const Transform& t = sr.transform();
    return BuildSpriteQuad({.sprite = sr.sprite.get(),
                            .position = t.position(),
                            .rotation = t.rotation(),
                            .scale = t.lossyScale(),
                            .color = sr.color,
                            .flipX = sr.flipX,
                            .flipY = sr.flipY},
                           cam, q);
}

// One safe-area inset from the settings; 0 where they do not say (tests).
int Inset(const char* side) {
    const std::string key = std::string("render.safe_inset_") + side;
    if (!Config::Has(key)) return 0;
    return static_cast<int>(std::clamp<int64_t>(Config::GetInt(key), 0, 1000));
}

void InsertDrawer(std::vector<Drawer>& d, Drawer entry) {
    auto it = std::upper_bound(d.begin(), d.end(), entry,
                               [](const Drawer& a, const Drawer& b) { return a.order < b.order; });
    d.insert(it, std::move(entry));
}

void InstallHooks() {
    auto& s = S();
    s.hooks.push_back(Engine::AddFrameHook(
        FramePhase::Input, [] { RenderSystem::PumpEvents(); }, Input::kBeginFrameOrder - 100));
    s.hooks.push_back(Engine::AddFrameHook(
        FramePhase::Render,
        [] {
            if (S().drawFrames) RenderSystem::RenderFrame();
        },
        0));
}

}  // namespace

bool RenderSystem::Init(const RenderDef& def) {
    if (initialized()) Shutdown();
    auto& s = S();
    Sprite::InstallLoader();
    Input::Install();

    if (!def.headless) {
        if (!DisplayPresent()) {
            log::Info("No display found; running headless");
        } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log::Info(std::string("No display found; running headless (") + SDL_GetError() + ")");
        } else {
            s.videoInitialised = true;
            if (auto w = WindowRenderer::Create(def)) {
                s.window = w.get();
                s.renderer = std::move(w);
                // Text input only while a field wants it (SDL starts it by default).
                SDL_StopTextInput();
            } else {
                log::Info("No display found; running headless");
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                s.videoInitialised = false;
            }
        }
    }
    if (!s.renderer) {
        s.renderer = HeadlessRenderer::Create(def.width, def.height, !def.rasteriseEveryFrame);
        if (!s.renderer) return false;
    }
    s.drawFrames = !s.renderer->headless() || def.drawFrames;
    Screen::SetSafeInsets({Inset("left"), Inset("top"), Inset("right"), Inset("bottom")});
    InstallHooks();
    return true;
}

void RenderSystem::Shutdown() {
    auto& s = S();
    for (Engine::HookId id : s.hooks) Engine::RemoveFrameHook(id);
    s.hooks.clear();
    s.items.clear();
    s.window = nullptr;
    s.renderer.reset();
    if (s.videoInitialised) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        s.videoInitialised = false;
    }
}

bool RenderSystem::initialized() {
    return S().renderer != nullptr;
}

bool RenderSystem::headless() {
    return S().renderer && S().renderer->headless();
}

bool RenderSystem::drawsFrames() {
    return S().renderer && S().drawFrames;
}

Renderer* RenderSystem::renderer() {
    return S().renderer.get();
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& file) {
    Renderer* r = renderer();
    if (!r) {
        log::Error("Screenshot: the renderer is not running; nothing written to " + file.string());
        return false;
    }
    if (!S().drawFrames) {
        log::Error("Screenshot: this run draws no frames; nothing written to " + file.string());
        return false;
    }
    if (!r->SavePNG(file)) return false;
    log::Info("Screenshot written to " + file.string());
    return true;
}

RenderSystem::DrawerId RenderSystem::AddOverlayDrawer(int order, std::function<void(Renderer&)> fn,
                                                      const Object* owner) {
    auto& s = S();
    Drawer entry{s.nextDrawer++, order, std::move(fn), owner ? owner->LifetimeToken() : nullptr};
    DrawerId id = entry.id;
    if (s.drawing)
        s.addedDrawers.push_back(std::move(entry));
    else
        InsertDrawer(s.drawers, std::move(entry));
    return id;
}

void RenderSystem::RemoveOverlayDrawer(DrawerId id) {
    auto& s = S();
    if (id == 0) return;
    std::erase_if(s.addedDrawers, [&](const Drawer& x) { return x.id == id; });
    if (!s.drawing) {
        std::erase_if(s.drawers, [&](const Drawer& x) { return x.id == id; });
        return;
    }
    // A drawer may remove itself: its function stays alive until the frame is drawn.
    for (Drawer& x : s.drawers)
        if (x.id == id) x.id = 0;
}

void RenderSystem::DrawWorld(Renderer& r) {
    auto& s = S();
    Camera* cam = Camera::main();
    auto& items = s.items;
    items.clear();
    for (SpriteRenderer* sr : SpriteRenderer::Live()) {
        WorldItem item{};
        sr->visible_ = cam && sr->isActiveAndEnabled() && BuildQuad(*sr, *cam, item.quad);
        if (!sr->visible_) continue;
        item.z = sr->transform().position().z;
        item.sortingOrder = sr->sortingOrder;
        item.serial = sr->creationSerial();
        items.push_back(item);
    }
    // A tile layer takes its place in the order as one sprite at its depth.
    for (TileMapRenderer* tm : TileMapRenderer::Live()) {
        if (!cam || tm->empty() || !tm->isActiveAndEnabled()) continue;
        WorldItem item{};
        item.z = tm->transform().position().z;
        item.sortingOrder = tm->sortingOrder;
        item.serial = tm->creationSerial();
        item.tiles = tm;
        items.push_back(item);
    }
    // Far to near: a larger depth first, so nearer sprites cover it.
    std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.z != b.z) return a.z > b.z;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.serial < b.serial;
    });
    for (const WorldItem& item : items) {
        if (item.tiles)
            item.tiles->Draw(r, *cam);
        else
            r.DrawQuad(item.quad);
    }
}

void RenderSystem::RenderFrame() {
    auto& s = S();
    if (!s.renderer) return;
    Renderer& r = *s.renderer;
    Camera* cam = Camera::main();
    r.BeginFrame(cam ? cam->backgroundColor : Color::Black());
    DrawWorld(r);
    // Drawers whose owner is gone are skipped and dropped after the frame; a drawer
    // may add or remove drawers (see State::addedDrawers).
    s.drawing = true;
    for (size_t i = 0; i < s.drawers.size(); ++i) {
        const Drawer& x = s.drawers[i];
        if (x.id != 0 && !(x.owner && !x.owner->alive)) x.fn(r);
    }
    s.drawing = false;
    std::erase_if(s.drawers,
                  [](const Drawer& x) { return x.id == 0 || (x.owner && !x.owner->alive); });
    for (Drawer& x : s.addedDrawers) InsertDrawer(s.drawers, std::move(x));
    s.addedDrawers.clear();
    r.EndFrame();
}

void RenderSystem::PumpEvents() {
    auto& s = S();
    if (!s.window || !s.videoInitialised) return;
    const bool wanted = Input::textInputWanted();
    if (wanted != static_cast<bool>(SDL_IsTextInputActive())) {
        if (wanted)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(s.window->window(), &w, &h);
    SdlEventPump::Mapping m;
    m.windowSize = {static_cast<float>(w), static_cast<float>(h)};
    WindowRenderer* win = s.window;
    m.toFrame = [win](Vec2 p) { return win->WindowToFrame(p); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // F11 belongs to the window, not to the game: fullscreen and back.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
            win->SetFullscreen(!win->fullscreen());
            continue;
        }
        SdlEventPump::Handle(e, m);
    }
}

WindowRenderer* RenderSystem::window() {
    return S().window;
}

}  // namespace platform
