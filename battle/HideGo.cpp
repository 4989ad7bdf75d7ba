/*
 * Switches a list of scene objects off and on around dialogs, through a scene hider and a close
 * listener that Awake installs and OnDestroy takes back.
 */
#include "battle/HideGo.h"

#include <typeindex>

#include "core/SDialogManager.h"
#include "platform/engine/ClassState.h"

namespace battle {

HideGo* HideGo::Instance = nullptr;

namespace {

const platform::ClassState::Registrar kReset("HideGo", [] { HideGo::Instance = nullptr; });

}  // namespace

void HideGo::Awake() {
    Instance = this;
    core::SDialogManager::SetSceneHider([] {
        // Instance is looked up at each call, so the hider follows whichever component woke last.
        if (HideGo::Instance) HideGo::Instance->Hide();
    });
    if (showOnDialogClose) {
        platform::Ref<HideGo> self(this);
        core::SDialogManager::instance().listener().OnDialogClose(this, [self](std::type_index) {
            if (self) self->Show();
        });
    }
}

void HideGo::OnDestroy() {
    if (showOnDialogClose) core::SDialogManager::instance().listener().Remove(this);
    // A component that a later one replaced must leave the newer one's hider in place.
    if (Instance != this) return;
    Instance = nullptr;
    core::SDialogManager::SetSceneHider({});
}

void HideGo::Hide() {
    for (auto& g : list)
        if (g) g->SetActive(false);
}

void HideGo::Show() {
    for (auto& g : list)
        if (g) g->SetActive(true);
}

}  // namespace battle
