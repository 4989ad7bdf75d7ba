/*
 * Builds the three core scenes in code. A scene's builder creates the root components, then runs
 * the extra builders registered under that scene's name. AddToScene fills the table of extras and
 * the builders read it while a scene is being built, so an extra added later waits for the scene's
 * next build.
 */
#include "scenes/CoreScenes.h"

#include <map>
#include <string>
#include <vector>

#include "account/UserLoginObj.h"
#include "core/GameGPSLoader.h"
#include "core/GameLoadManager.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "core/TimeManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "scenes/HubScene.h"
#include "scenes/SceneViews.h"

namespace scenes {
namespace {

// Function-local, so the table is ready even for an AddToScene made during another file's static
// initialisation.
std::map<std::string, std::vector<void (*)()>>& Extras() {
    static std::map<std::string, std::vector<void (*)()>> extras;
    return extras;
}

// A scene without extras gets an empty list and the loop does nothing. A builder must not add to
// the scene being built: the push could reallocate the list under this loop.
void BuildExtras(const std::string& scene) {
    for (auto* b : Extras()[scene]) b();
}

void BuildInit() {
    using namespace platform;
    // The clock first: the loader starts its offline-time count while it wakes.
    auto* clock = GameObject::Create("TimeManager")->AddComponent<core::TimeManager>();
    auto* loaderObj = GameObject::Create("GameGPSLoader");
    auto* loader = loaderObj->AddComponent<core::GameGPSLoader>();
    loader->_TimeManager = Ref<core::TimeManager>(clock);
    Ref<core::GameGPSLoader> self(loader);
    // The callback holds a Ref, tested before use, because the loader may be gone when it fires.
    loader->complete.push_back([self] {
        if (self) self->OnComplete();
    });
    // The account shell's root boots the framework and signs the last account in.
    GameObject::Create("UserLoginObj")->AddComponent<account::UserLoginObj>();
    BuildExtras(core::kInitScene);
}

void BuildLoading() {
    platform::GameObject::Create("GameLoadManager")->AddComponent<core::GameLoadManager>();
    BuildLoadingView();
    BuildExtras(core::kLoadingScene);
}

void BuildHub() {
    platform::GameObject::Create("GameManager")->AddComponent<core::GameManager>();
    BuildHubScreen();
    BuildExtras(core::kHubScene);
    // Last, so that the extras' objects are already in the hub.
    FinishHub();
}

}  // namespace

void AddToScene(const char* sceneName, void (*builder)()) {
    Extras()[sceneName].push_back(builder);
}

void RegisterCoreScenes() {
    platform::SceneManager::RegisterScene(core::kInitScene, BuildInit);
    platform::SceneManager::RegisterScene(core::kLoadingScene, BuildLoading);
    platform::SceneManager::RegisterScene(core::kHubScene, BuildHub);
}

}  // namespace scenes
