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

GameObject* Node(GameObject* parent, const std::string& name) {
    GameObject* g = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    g->AddComponent<RectTransform>();
    return g;
}

RectTransform* RT(GameObject* g) {
    return g->GetComponent<RectTransform>();
}

void Centre(GameObject* g, Vec2 anchor, Vec2 pos, Vec2 size) {
    RectTransform* rt = RT(g);
    rt->Place(anchor, pos, size);
    rt->pivot = {0.5f, 0.5f};
}

UIImage* Picture(GameObject* parent, const std::string& name, const std::string& sprite,
                 Color color) {
    GameObject* g = Node(parent, name);
    auto* img = g->AddComponent<UIImage>();
    if (!sprite.empty()) img->sprite = Resources::Load<Sprite>(sprite);
    img->color = color;
    return img;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size,
            Color color, int alignment) {
    GameObject* g = Node(parent, name);
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = static_cast<TextAnchor>(alignment);
    t->raycastTarget = false;
    return t;
}

Button* MakeButton(UIImage* face, std::function<void()> onClick) {
    auto* b = face->gameObject()->AddComponent<Button>();
    b->targetGraphic = Ref<Graphic>(face);
    if (onClick) b->onClick.AddListener(std::move(onClick));
    return b;
}

Button* TextButton(GameObject* parent, const std::string& name, const std::string& text,
                   Vec2 anchor, Vec2 pos, Vec2 size, std::function<void()> onClick, int fontSize) {
    UIImage* face = Picture(parent, name, "UI/Button");
    RT(face->gameObject())->Place(anchor, pos, size);
    Button* b = MakeButton(face, std::move(onClick));
    Text* t = Label(face->gameObject(), "label", text, fontSize, kButtonText);
    t->bold = true;
    RT(t->gameObject())->Stretch();
    return b;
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
    Text* t = Label(face->gameObject(), "label", amount, static_cast<int>(size.y * 0.42f),
                    kButtonText, static_cast<int>(TextAnchor::MiddleLeft));
    t->bold = true;
    RT(t->gameObject())->Place({0.5f, 0.5f}, {size.x * 0.12f, 0}, {size.x * 0.5f, size.y});
    return b;
}

GameObject* OverlayCanvas(const std::string& name, int order) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<Canvas>()->sortingOrder = order;
    root->AddComponent<RectTransform>()->Stretch();
    return root;
}

GameObject* NoticeMark(GameObject* parent, float size) {
    UIImage* dot = Picture(parent, "Notif", "UI/NoticeDot");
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
    frame->gameObject()->AddComponent<presentation::PopIn>();
    d.frame = frame->gameObject();
    d.title = Label(d.frame, "title", title, 38, kGold);
    d.title->bold = true;
    Centre(d.title->gameObject(), {0.5f, 1}, {0, -64}, {size.x - 200, 54});
    UIImage* close = Picture(d.frame, "close", "UI/CloseButton");
    RT(close->gameObject())->Place({1, 1}, {-36, -36}, {58, 58});
    MakeButton(close, std::move(onClose));
    return d;
}

}  // namespace scenes::kit
