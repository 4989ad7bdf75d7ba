/*
 * Builds the hub's widgets on top of platform::ui. Each function creates its nodes under the given
 * parent, places them by anchor and returns the piece the caller still has to wire up. MakeOverlay
 * comes first in use: the transform of its frame is the parent that Title and CloseButton expect.
 */
#include "scenes/HubWidgets.h"

#include "hub/PanelPop.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"

namespace scenes::hubui {

using namespace platform;

Button* TextButton(Transform* parent, const char* name, const std::string& text, Vec2 anchor,
                   Vec2 pos, Vec2 size, std::function<void()> onClick, int fontSize) {
    return ui::TextButton(parent, name, text, {"UI/Button", fontSize, kButtonText}, anchor, pos,
                          size, std::move(onClick));
}

Button* CloseButton(Transform* frame, std::function<void()> onClick) {
    UIImage* close = Image(frame, "close", "UI/CloseButton");
    RT(close->gameObject())->Place({1, 1}, {-30, -30}, {60, 60});
    return MakeButton(close, std::move(onClick));
}

Overlay MakeOverlay(const char* name, int order, Vec2 size, const std::string& frameSprite) {
    Overlay o;
    o.root = ui::OverlayCanvas(name, order);
    UIImage* dim = Image(&o.root->transform(), "Panel", "", kDim);
    RT(dim->gameObject())->Stretch();
    o.panel = dim->gameObject();
    UIImage* frame = Image(&dim->transform(), "frame", frameSprite);
    RT(frame->gameObject())->Place({0.5f, 0.5f}, {0, 0}, size);
    frame->gameObject()->AddComponent<hub::PanelPop>();
    o.frame = frame->gameObject();
    // The frame is a child of the dim, so this one flag shows or hides both. The root stays
    // active, so a component added to it keeps living while its panel is hidden.
    o.panel->SetActive(false);
    return o;
}

Text* Title(Transform* frame, const std::string& text) {
    Text* t = Label(frame, "title", text, 40, kGold);
    t->bold = true;
    RT(t->gameObject())->Place({0.5f, 1}, {0, -50}, {600, 56});
    return t;
}

}  // namespace scenes::hubui
