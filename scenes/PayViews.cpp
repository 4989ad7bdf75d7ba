#include "scenes/PayViews.h"

#include "core/SceneNames.h"
#include "pay/PayPages.h"
#include "platform/engine/GameObject.h"
#include "scenes/CoreScenes.h"

namespace scenes {
namespace {

void BuildHubPayButtons() {
    platform::GameObject* canvas = platform::GameObject::Find("HubCanvas");
    if (!canvas) return;
    pay::BuildGemButton(canvas);
    pay::BuildMailButton(canvas);
}

}  // namespace

void RegisterPayViews() {
    pay::RegisterPayPages();
    static const bool kAdded = [] {
        AddToScene(core::kHubScene, BuildHubPayButtons);
        return true;
    }();
    (void)kAdded;
}

}  // namespace scenes
