#include "platform/render/Screen.h"

#include "platform/render/RenderSystem.h"

namespace platform {

int Screen::width() {
    Renderer* r = RenderSystem::renderer();
    return r ? r->width() : kReferenceWidth;
}

int Screen::height() {
    Renderer* r = RenderSystem::renderer();
    return r ? r->height() : kReferenceHeight;
}

}  // namespace platform
