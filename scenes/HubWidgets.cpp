#include "scenes/HubWidgets.h"

#include "hub/PanelPop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"

namespace scenes::hubui {

using namespace platform;

GameObject* Node(Transform* parent, const char* name) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<RectTransform>();
    return g;
}

RectTransform* RT(GameObject* g) {
    return g->GetComponent<RectTransform>();
}

UIImage* Image(Transform* parent, const char* name, const std::string& sprite, Color color) {
    GameObject* g = Node(parent, name);
    auto* img = g->AddComponent<UIImage>();
    if (!sprite.empty()) img->sprite = Resources::Load<Sprite>(sprite);
    img->color = color;
    return img;
}

Text* Label(Transform* parent, const char* name, const std::string& text, int size, Color color,
            TextAnchor align) {
    GameObject* g = Node(parent, name);
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    t->raycastTarget = false;
    return t;
}

Button* MakeButton(UIImage* face, std::function<void()> onClick) {
    auto* b = face->gameObject()->AddComponent<Button>();
    b->targetGraphic = Ref<Graphic>(face);
    b->onClick.AddListener(std::move(onClick));
    return b;
}

Button* TextButton(Transform* parent, const char* name, const std::string& text, Vec2 anchor,
                   Vec2 pos, Vec2 size, std::function<void()> onClick, int fontSize) {
    UIImage* face = Image(parent, name, "UI/Button");
    RT(face->gameObject())->Place(anchor, pos, size);
    Button* b = MakeButton(face, std::move(onClick));
    Text* t = Label(&face->transform(), "label", text, fontSize, kButtonText);
    t->bold = true;
    RT(t->gameObject())->Stretch();
    return b;
}

Button* CloseButton(Transform* frame, std::function<void()> onClick) {
    UIImage* close = Image(frame, "close", "UI/CloseButton");
    RT(close->gameObject())->Place({1, 1}, {-30, -30}, {60, 60});
    return MakeButton(close, std::move(onClick));
}

Overlay MakeOverlay(const char* name, int order, Vec2 size, const std::string& frameSprite) {
    Overlay o;
    o.root = GameObject::Create(name);
    o.root->AddComponent<Canvas>()->sortingOrder = order;
    o.root->AddComponent<RectTransform>()->Stretch();
    UIImage* dim = Image(&o.root->transform(), "Panel", "", kDim);
    RT(dim->gameObject())->Stretch();
    o.panel = dim->gameObject();
    UIImage* frame = Image(&dim->transform(), "frame", frameSprite);
    RT(frame->gameObject())->Place({0.5f, 0.5f}, {0, 0}, size);
    frame->gameObject()->AddComponent<hub::PanelPop>();
    o.frame = frame->gameObject();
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
