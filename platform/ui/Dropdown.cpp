/*
 * Keeps the chosen index within the options and builds the open list from ordinary UI objects each
 * time it is shown. Show creates two canvases, a transparent blocker and the list just above it,
 * whose buttons call back into Hide or Choose. A choice goes through Set, which clamps it,
 * refreshes the caption and then notifies. Hide destroys both canvases and also runs when the
 * control is disabled or destroyed, so the list goes with its control.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace platform {
namespace {

// Above every ordinary canvas, as an open list must be.
constexpr int kListOrderOffset = 30000;

// Taking over the scaling settings makes a unit in the new canvas as large as one in the given
// canvas, so a rectangle measured there can be used here. Without one, the defaults of Canvas
// apply.
GameObject* MakeCanvas(const char* name, const Canvas* like, int order) {
    GameObject* g = GameObject::Create(name);
    auto* c = g->AddComponent<Canvas>();
    if (like) {
        c->referenceResolution = like->referenceResolution;
        c->scaleMode = like->scaleMode;
        c->matchWidthOrHeight = like->matchWidthOrHeight;
        c->fitSafeArea = like->fitSafeArea;
    }
    c->sortingOrder = order;
    return g;
}

RectTransform* AddRect(GameObject* g) {
    return g->AddComponent<RectTransform>();
}

}  // namespace

int Dropdown::value() const {
    if (options.empty()) return 0;
    // Clamped on reading too, because options is public and can shrink without a call to Set. A
    // stored 5 with three options reads as 2.
    return std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int v) {
    Set(v, true);
}

void Dropdown::SetValueWithoutNotify(int v) {
    Set(v, false);
}

void Dropdown::Set(int v, bool notify) {
    int before = value();
    value_ = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
    // Listeners run last, when value and caption already agree. With three options and 2 chosen,
    // SetValue(9) clamps to 2 and stays silent.
    if (notify && value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const DropdownOption* o = options.empty() ? nullptr : &options[value()];
    if (Text* t = captionText.get()) t->text = o ? o->text : "";
    if (UIImage* img = captionImage.get()) {
        img->sprite = o ? o->image : nullptr;
        img->SetEnabled(o && o->image);
    }
}

void Dropdown::Choose(int index) {
    // The listeners run in here, before the list is closed.
    SetValue(index);
    Hide();
}

void Dropdown::Show() {
    // A second list must not be built while one is open: list_ and blocker_ can hold just one
    // pair.
    if (isExpanded() || options.empty() || !IsInteractable() || !isActiveAndEnabled()) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Canvas* own = rt->canvas();
    // A control on a canvas of order 5 gets its list at 30005 and the blocker at 30004, which
    // covers lower canvases but leaves the items free to be pressed.
    int order = (own ? own->sortingOrder : 0) + kListOrderOffset;
    Rect at = rt->canvasRect();
    // The buttons sit on canvases outside this object, so they hold a Ref and do nothing once the
    // dropdown is gone.
    Ref<Dropdown> self(this);

    Engine::ConstructionScope scope;
    // A transparent blocker under the list: a press anywhere else closes it.
    GameObject* blocker = MakeCanvas("Dropdown Blocker", own, order - 1);
    GameObject* shade = GameObject::Create("Blocker", &blocker->transform());
    AddRect(shade)->Stretch();
    shade->AddComponent<UIImage>()->color = Color::Clear();
    shade->AddComponent<Button>()->onClick.AddListener([self] {
        if (self) self->Hide();
    });

    GameObject* list = MakeCanvas("Dropdown List", own, order);
    int n = static_cast<int>(options.size());
    float total = n * itemHeight;
    float h = std::min(total, maxListHeight);
    GameObject* panel = GameObject::Create("Panel", &list->transform());
    auto* prt = AddRect(panel);
    // Below the control when it fits on screen (canvas y 0 is the bottom), else above.
    prt->Place({0, 0}, {at.x, at.y}, {at.width, h});
    // With at.y 500 and h 320 the panel hangs from 500 down to 180. With at.y 200 it would end at
    // -120, so its y becomes the control's upper edge instead.
    if (at.y - h >= 0)
        prt->pivot = {0, 1};
    else
        prt->anchoredPosition.y = at.y + at.height;
    auto* bg = panel->AddComponent<UIImage>();
    bg->sprite = listSprite;
    bg->color = listColor;
    panel->AddComponent<RectMask2D>();
    auto* scroll = panel->AddComponent<ScrollRect>();
    scroll->horizontal = false;

    GameObject* content = GameObject::Create("Content", &panel->transform());
    auto* crt = AddRect(content);
    // Pinned to the panel's top and spanning its width. The height holds all the items, so
    // whatever exceeds the panel can be scrolled.
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    crt->sizeDelta = {0, total};
    scroll->content = crt;

    for (int i = 0; i < n; ++i) {
        GameObject* item = GameObject::Create("Item " + std::to_string(i) + ": " + options[i].text,
                                              &content->transform());
        auto* irt = AddRect(item);
        irt->anchorMin = {0, 1};
        irt->anchorMax = {1, 1};
        irt->pivot = {0.5f, 1};
        // At 40 units per item, item 3 sits at -120. The reduced size leaves 2 units between rows
        // and 2 at each side.
        irt->anchoredPosition = {0, -i * itemHeight};
        irt->sizeDelta = {-4, itemHeight - 2};
        auto* img = item->AddComponent<UIImage>();
        img->color = i == value() ? chosenItemColor : itemColor;
        item->AddComponent<Button>()->onClick.AddListener([self, i] {
            if (self) self->Choose(i);
        });
        GameObject* label = GameObject::Create("Item Label", &item->transform());
        auto* lrt = AddRect(label);
        lrt->Stretch();
        lrt->SetOffsetMin({12, 0});
        lrt->SetOffsetMax({-8, 0});
        auto* t = label->AddComponent<Text>();
        t->text = options[i].text;
        t->fontSize = fontSize;
        t->color = textColor;
        t->alignment = TextAnchor::MiddleLeft;
        t->wrap = false;
        t->supportRichText = false;
        t->raycastTarget = false;
    }
    // Start with the chosen option in view.
    if (total > h) crt->anchoredPosition.y = std::clamp(value() * itemHeight, 0.0f, total - h);

    // Stored last, so isExpanded() turns true only when both canvases are complete.
    list_ = list;
    blocker_ = blocker;
}

// May run twice, as from OnDisable and then OnDestroy: the references are reset, so the second
// call finds nothing to destroy. The reset also makes isExpanded() false at once.
void Dropdown::Hide() {
    if (GameObject* l = list_->get()) Destroy(l);
    if (GameObject* b = blocker_->get()) Destroy(b);
    list_->reset();
    blocker_->reset();
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != 0) return;
    Show();
}

void Dropdown::Awake() {
    Selectable::Awake();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() {
    Hide();
}

}  // namespace platform
