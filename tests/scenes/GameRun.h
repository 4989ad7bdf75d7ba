#pragma once
// The game as the program starts it (scenes, templates, the SDK's boot hooks) on a
// settings store in a folder, with a player's pointer: for tests that play through
// scenes and start the game again on the same files.

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "core/GameGPS.h"
#include "core/SceneNames.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "scenes/BattleScene.h"
#include "scenes/CoreScenes.h"
#include "scenes/DialogTemplates.h"
#include "scenes/PresentationViews.h"
#include "sdk/SdkBoot.h"

namespace gamerun {

using namespace platform;

// Starts the game at "Init" on the store in `dir` (a fresh process state).
inline void Start(const std::filesystem::path& dir) {
    Paths::SetDataDir(dir);
    PlayerPrefs::Open(dir / "settings.db");
    scenes::RegisterCoreScenes();
    scenes::RegisterDialogTemplates();
    scenes::RegisterGuidePage();
    scenes::RegisterBattleScene();
    sdk::ConnectToBoot();
    SceneManager::LoadScene(core::kInitScene);
}

// Ends the run the way a killed process does: nothing more is written, and what the
// next run sees is what reached the file.
inline void Kill() {
    ClassState::ResetAll();
}

inline void Frames(int n, bool realTime = false) {
    for (int i = 0; i < n; ++i) {
        Engine::Step(1.0f / 60);
        if (realTime) std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
}

// Runs frames until the scene is active (at most `limit` frames).
inline bool RunUntilScene(const std::string& name, int limit = 600, bool realTime = false) {
    for (int i = 0; i < limit; ++i) {
        if (SceneManager::GetActiveSceneName() == name) return true;
        Frames(1, realTime);
    }
    return SceneManager::GetActiveSceneName() == name;
}

// Where a player touches an object: the centre of its rectangle, or a point at
// fraction `along` of its width.
inline Vec2 Point(const std::string& path, float along = 0.5f) {
    GameObject* g = GameObject::Find(path);
    if (!g) return {-1, -1};
    Rect r = g->GetComponent<RectTransform>()->screenRect();
    return {r.x + r.width * along, r.y + r.height / 2};
}

inline void Tap(Vec2 p) {
    Input::FeedPointer(p, 0, true);
    Frames(1);
    Input::FeedPointer(p, 0, false);
    Frames(1);
}

}  // namespace gamerun
