#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"

namespace platform {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    // The last toggle on in a group that must keep one stays on.
    ToggleGroup* g = group();
    if (!on && g && !g->allowSwitchOff && g->ActiveToggles().size() <= 1) return;
    isOn_ = on;
    ShowGraphic();
    if (on && (g = group())) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->gameObject()->SetActive(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (this->group() == group) return;
    if (ToggleGroup* old = this->group()) old->Unregister(this);
    group_ = group;
    if (group) {
        group->Register(this);
        if (isOn_) group->NotifyToggleOn(this, false);
    }
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Awake() {
    Selectable::Awake();
    // A copied toggle keeps its group (the copied group, when copied with it).
    if (ToggleGroup* g = group()) {
        g->Register(this);
        if (isOn_) g->NotifyToggleOn(this, false);
    }
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group()) g->Unregister(this);
}

}  // namespace platform
