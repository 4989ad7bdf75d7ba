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
    for (Canvas* canvas : Canvas::RootCanvases()) {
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
