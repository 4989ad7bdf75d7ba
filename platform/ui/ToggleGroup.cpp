/*
 * Keeps the list of joined toggles and switches them off through their own setters, raising
 * allowSwitchOff meanwhile because Toggle::Set checks it before the last one may go off.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace platform {

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& t : *toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    allowSwitchOff = true;
    // Walks a copy, because a listener called by SetIsOn may make toggles join or leave and so
    // change the list.
    for (auto& t : std::vector<Ref<Toggle>>(*toggles_))
        if (t) notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
    allowSwitchOff = keep;
}

void ToggleGroup::Register(Toggle* t) {
    if (std::none_of(toggles_->begin(), toggles_->end(),
                     [&](const Ref<Toggle>& r) { return r == t; }))
        toggles_->emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    // References that have become empty are swept out on the same pass.
    std::erase_if(*toggles_, [&](const Ref<Toggle>& r) { return !r || r == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    bool keep = allowSwitchOff;
    allowSwitchOff = true;  // switching the others off is always allowed here
    // Toggle::Set has already marked the new toggle as on, so it is skipped here by its pointer.
    for (auto& t : std::vector<Ref<Toggle>>(*toggles_))
        if (t && t.get() != on && t->isOn())
            notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
    allowSwitchOff = keep;
}

}  // namespace platform
