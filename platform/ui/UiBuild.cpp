/*
 * Builds UI objects in code by stacking small steps. Node makes an object with a RectTransform,
 * Picture and Label put one graphic on such a node, and MakeButton turns an existing picture into
 * a button. TextButton, MakeSlider and OverlayCanvas combine these into finished pieces. Parent
 * lets a builder take an object, a transform or a component, so the result of one call can be the
 * parent of the next.
 */
#include "platform/ui/UiBuild.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIImage.h"

namespace platform::ui {

// A null object gives a null transform, so the new node goes to the top of the scene instead of
// failing.
Parent::Parent(GameObject* g) : transform_(g ? &g->transform() : nullptr) {}

Parent::Parent(Component* c) : transform_(c ? &c->transform() : nullptr) {}

GameObject* Node(Parent parent, std::string name) {
    GameObject* g = GameObject::Create(std::move(name), parent.transform());
    g->AddComponent<RectTransform>();
    return g;
}

RectTransform* RT(GameObject* g) {
    return g->GetComponent<RectTransform>();
}

RectTransform* RT(Component* c) {
    return RT(c->gameObject());
}

UIImage* Picture(Parent parent, std::string name, std::string_view sprite, Color color) {
    auto* img = Node(parent, std::move(name))->AddComponent<UIImage>();
    // An empty path leaves sprite null, which UIImage paints as a plain rectangle of color.
    if (!sprite.empty()) img->sprite = Resources::Load<Sprite>(sprite);
    img->color = color;
    return img;
}

Text* Label(Parent parent, std::string name, std::string text, int size, Color color,
            TextAnchor align) {
    auto* t = Node(parent, std::move(name))->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    t->raycastTarget = false;
    return t;
}

Button* MakeButton(UIImage* face, std::function<void()> onClick) {
    auto* b = face->gameObject()->AddComponent<Button>();
    b->targetGraphic = Ref<Graphic>(face);
    // Calling an empty std::function throws, so one is not registered as a listener.
    if (onClick) b->onClick.AddListener(std::move(onClick));
    return b;
}

Button* TextButton(Parent parent, std::string name, std::string text, const ButtonStyle& style,
                   Vec2 anchor, Vec2 pos, Vec2 size, std::function<void()> onClick) {
    UIImage* face = Picture(parent, std::move(name), style.face);
    RT(face)->Place(anchor, pos, size);
    Button* b = MakeButton(face, std::move(onClick));
    // The caption is a child of the face, so it is drawn over it; as a Label it takes no presses,
    // which leaves them to the face.
    Text* caption = Label(face, "label", std::move(text), style.fontSize, style.textColor);
    caption->bold = true;
    RT(caption)->Stretch();
    return b;
}

Slider* MakeSlider(Parent parent, std::string name, const SliderStyle& style, Vec2 anchor, Vec2 pos,
                   Vec2 size) {
    UIImage* track = Picture(parent, std::move(name), style.track);
    RT(track)->Place(anchor, pos, size);
    RectTransform* fillArea = RT(Node(track, "Fill Area"));
    fillArea->Stretch();
    fillArea->SetOffsetMin({style.fillInset, style.fillInset});
    // The upper offsets are negative because they run inward from the stretched corner: an inset
    // of 4 in a 200 by 20 track leaves a fill area of 192 by 12.
    fillArea->SetOffsetMax({-style.fillInset, -style.fillInset});
    UIImage* fill = Picture(fillArea, "Fill", style.fill);
    fill->raycastTarget = false;
    RT(fill)->sizeDelta = {0, 0};  // the slider sets its anchors to the value
    // Made after the fill area, so as a later sibling the handle is drawn over the fill.
    RectTransform* handleArea = RT(Node(track, "Handle Slide Area"));
    handleArea->Stretch();
    handleArea->SetOffsetMin({style.handleInset, 0});
    handleArea->SetOffsetMax({-style.handleInset, 0});
    UIImage* handle = Picture(handleArea, "Handle", style.handle);
    RT(handle)->sizeDelta = style.handleSize;
    auto* slider = track->gameObject()->AddComponent<Slider>();
    slider->fillRect = Ref<RectTransform>(RT(fill));
    slider->handleRect = Ref<RectTransform>(RT(handle));
    return slider;
}

GameObject* OverlayCanvas(std::string name, int order) {
    GameObject* root = GameObject::Create(std::move(name));
    root->AddComponent<Canvas>()->sortingOrder = order;
    root->AddComponent<RectTransform>()->Stretch();
    return root;
}

}  // namespace platform::ui
