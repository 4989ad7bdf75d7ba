/*
 * Connects the save table's loading to the move into the hub. Awake starts GameGPS with two
 * callbacks, the text callback runs the handlers in complete, and OnComplete starts the coroutine
 * that changes scene.
 */
#include "core/GameGPSLoader.h"

#include "core/GameGPS.h"
#include "core/GameLoadManager.h"
#include "core/SceneNames.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"

namespace core {

bool GameGPSLoader::isComplete = false;

namespace {
const platform::ClassState::Registrar kReset("core::GameGPSLoader",
                                             [] { GameGPSLoader::isComplete = false; });
}

void GameGPSLoader::Awake() {
    platform::DontDestroyOnLoad(gameObject());
    // Both callbacks test this reference first, so one that arrives after the component is gone
    // does nothing.
    platform::Ref<GameGPSLoader> self(this);
    GameGPS::Initialize(
        false,
        [self](const std::string& text) {
            if (self) self->OnLoaded(text);
        },
        [self](const std::vector<std::string>& list) {
            if (self) self->OnAchievements(list);
        });
}

void GameGPSLoader::OnLoaded(const std::string& text) {
    // Iterates over a copy, so a handler may change complete during the loop.
    auto handlers = complete;
    for (auto& h : handlers)
        if (h) h();
    platform::log::Info(text);
}

void GameGPSLoader::OnAchievements(const std::vector<std::string>&) {}

void GameGPSLoader::OnComplete() {
    StartCoroutine(GoToHub());
}

platform::Routine GameGPSLoader::GoToHub() {
    TimeManager::StartSetTime();
    // Must be set before the loading scene starts, since GameLoadManager reads it there.
    GameLoadManager::NameScene = kHubScene;
    platform::SceneManager::LoadScene(kLoadingScene);
    co_return;
}

}  // namespace core
