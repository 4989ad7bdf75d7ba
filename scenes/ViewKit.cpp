/*
 * Makes controls by stacking pictures and labels: a face picture is placed and turned into a
 * button, and icons and text become its children, laid out relative to it. Icons and notice marks
 * give up their raycasts so that presses reach the control beneath. Click handlers are moved along
 * to the button, and no state is kept between calls.
 */
#include "scenes/ViewKit.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "presentation/PopIn.h"

namespace scenes::kit {

using namespace platform;

void Centre(GameObject* g, Vec2 anchor, Vec2 pos, Vec2 size) {
    RectTransform* rt = RT(g);
    rt->Place(anchor, pos, size);
    // Must follow Place, which lines up the corner matching the anchor; the pivot set here makes
    // pos the centre.
    rt->pivot = {0.5f, 0.5f};
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size,
            Color color, int alignment) {
    // The cast does not check the number, so alignment must be a valid TextAnchor value.
    return ui::Label(parent, name, text, size, color, static_cast<TextAnchor>(alignment));
}

Button* TextButton(GameObject* parent, const std::string& name, const std::string& text,
                   Vec2 anchor, Vec2 pos, Vec2 size, std::function<void()> onClick, int fontSize) {
    return ui::TextButton(parent, name, text, {"UI/Button", fontSize, kButtonText}, anchor, pos,
                          size, std::move(onClick));
}

IconButtonParts IconButton(ui::Parent parent, const std::string& name, const std::string& icon,
                           Vec2 anchor, Vec2 pos, float size, std::function<void()> onClick) {
    UIImage* face = Picture(parent, name, "UI/Button");
    RT(face)->Place(anchor, pos, {size, size});
    IconButtonParts parts{MakeButton(face, std::move(onClick)), Picture(face, "icon", icon)};
    RT(parts.icon)->Place({0.5f, 0.5f}, {0, 2}, {size * 0.62f, size * 0.62f});
    // Without this the icon would catch the presses meant for the face below it.
    parts.icon->raycastTarget = false;
    parts.icon->preserveAspect = true;
    return parts;
}

Button* PriceButton(GameObject* parent, const std::string& name, const std::string& icon,
                    const std::string& amount, Vec2 anchor, Vec2 pos, Vec2 size,
                    std::function<void()> onClick) {
    UIImage* face = Picture(parent, name, "UI/Button");
    RT(face->gameObject())->Place(anchor, pos, size);
    Button* b = MakeButton(face, std::move(onClick));
    const float iconSize = size.y * 0.62f;
    UIImage* pic = Picture(face->gameObject(), "icon", icon);
    RT(pic->gameObject())->Place({0.5f, 0.5f}, {-size.x * 0.22f, 1}, {iconSize, iconSize});
    pic->preserveAspect = true;
    pic->raycastTarget = false;
    // The parts scale with the button. At 200 x 60 the icon is 37.2 wide and centred at -44, so it
    // ends at -25.4; the text is size 25 in a box 100 wide centred at +24, so it starts at -26,
    // right beside the icon.
    Text* t = Label(face->gameObject(), "label", amount, static_cast<int>(size.y * 0.42f),
                    kButtonText, static_cast<int>(TextAnchor::MiddleLeft));
    t->bold = true;
    RT(t->gameObject())->Place({0.5f, 0.5f}, {size.x * 0.12f, 0}, {size.x * 0.5f, size.y});
    return b;
}

GameObject* NoticeMark(GameObject* parent, float size) {
    UIImage* dot = Picture(parent, "Notif", "UI/NoticeDot");
    // At size 30 the centre sits 4.5 units in from the corner on both axes, so the mark sticks out
    // 10.5 units past each edge.
    Centre(dot->gameObject(), {1, 1}, {-size * 0.15f, -size * 0.15f}, {size, size});
    dot->raycastTarget = false;
    return dot->gameObject();
}

Dialog DialogFrame(GameObject* root, const std::string& title, Vec2 size,
                   std::function<void()> onClose) {
    Dialog d;
    UIImage* dim = Picture(root, "Panel", "", kDim);
    RT(dim->gameObject())->Stretch();
    d.panel = dim->gameObject();
    UIImage* frame = Picture(d.panel, "frame", "UI/DialogFrame");
    RT(frame->gameObject())->Place({0.5f, 0.5f}, {0, 0}, size);
    // Only the frame pops in; the dim, its parent, stays at full size and keeps covering the
    // screen.
    frame->gameObject()->AddComponent<presentation::PopIn>();
    d.frame = frame->gameObject();
    d.title = Label(d.frame, "title", title, 38, kGold);
    d.title->bold = true;
    // The title box ends 100 units from each side of the frame, while the close button covers 36
    // to 94 from the right, so they don't overlap. The frame must be wider than 200.
    Centre(d.title->gameObject(), {0.5f, 1}, {0, -64}, {size.x - 200, 54});
    UIImage* close = Picture(d.frame, "close", "UI/CloseButton");
    RT(close->gameObject())->Place({1, 1}, {-36, -36}, {58, 58});
    // Nothing here hides the panel, so onClose has to do it.
    MakeButton(close, std::move(onClose));
    return d;
}

}  // namespace scenes::kit
