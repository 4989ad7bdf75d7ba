/*
 * Keeps pointer and selection flags, reduces them to one SelectionState and writes the matching
 * colour into the graphic's tint. The event handlers update their flags and then call ApplyTint,
 * which works the state out anew, so no stored state can fall out of step with the flags.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace platform {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // Starts at this object, so a group beside the control counts too. Disabled groups are
    // skipped, and a single refusal decides.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto* g : t->gameObject()->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

SelectionState Selectable::currentSelectionState() const {
    // The order of the tests is the precedence. Pressed needs both flags: dragging off a held
    // control ends it, and coming back restores it.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    if (selected_) return SelectionState::Selected;
    return SelectionState::Normal;
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::ApplyTint() {
    Graphic* g = graphic();
    if (!g) return;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            g->tint = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            g->tint = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            g->tint = colors.pressedColor;
            break;
        case SelectionState::Selected:
            g->tint = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            g->tint = colors.disabledColor;
            break;
    }
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != 0) return;
    // Only selection depends on IsInteractable. The flags are set regardless, so a control enabled
    // while held shows as pressed.
    if (IsInteractable()) EventSystem::SetSelectedGameObject(gameObject());
    pointerDown_ = true;
    // A finger is inside where it lands, even before any hover event.
    pointerInside_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != 0) return;
    pointerDown_ = false;
    if (e.pointerId >= 0) pointerInside_ = false;  // a lifted finger hovers nothing
    ApplyTint();
}

void Selectable::OnSelect() {
    selected_ = true;
    ApplyTint();
}

void Selectable::OnDeselect() {
    selected_ = false;
    ApplyTint();
}

void Selectable::Awake() {
    ApplyTint();
}

void Selectable::LateUpdate() {
    // interactable is a plain field: follow it every frame.
    ApplyTint();
}

void Selectable::OnDisable() {
    // selected_ is kept, since only OnSelect and OnDeselect change it.
    pointerInside_ = false;
    pointerDown_ = false;
    ApplyTint();
}

}  // namespace platform
