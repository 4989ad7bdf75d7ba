#include "platform/ui/UIRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIWalker.h"

namespace platform {
namespace {
bool& Installed() {
    static bool installed = false;  // the drawer belongs to the process
    return installed;
}
}  // namespace

void UIRenderer::Install() {
    if (Installed()) return;
    Installed() = true;
    RenderSystem::AddOverlayDrawer(kOverlayOrder, [](Renderer& r) { DrawCanvases(r); });
}

void UIRenderer::DrawCanvases(Renderer& r) {
    // Kept between frames, so a frame allocates nothing here; a nested draw (a
    // drawer that draws the canvases again) takes a list of its own.
    static std::vector<Canvas*> kept;
    static bool inUse = false;
    std::vector<Canvas*> own;
    std::vector<Canvas*>& canvases = inUse ? own : kept;
    const bool outer = !inUse;
    inUse = true;
    struct Leave {
        bool outer;
        ~Leave() {
            if (outer) inUse = false;
        }
    } leave{outer};
    Canvas::RootCanvases(canvases);
    for (size_t i = 0; i < canvases.size(); ++i) {
        Canvas* canvas = canvases[i];
        UIWalker::Walk(*canvas, [&](const UIElementState& st) {
            if (st.alpha <= 0) return false;  // a hidden group draws nothing below
            if (st.clipped && (st.clip.width <= 0 || st.clip.height <= 0)) return false;
            bool any = false;
            for (auto& c : st.object->components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (!g || !g->isActiveAndEnabled()) continue;
                if (!any && st.clipped) r.PushClip(st.clip);
                any = true;
                g->Paint(r, st);
            }
            if (any && st.clipped) r.PopClip();
            return true;
        });
    }
}

}  // namespace platform
