#pragma once
// The first scene's loader: loads the save table at creation, then (OnComplete,
// wired by the scene to the completion event) starts the offline-time count and
// goes through "Loading" to "Hub".

#include <functional>
#include <string>
#include <vector>

#include "core/TimeManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace core {

class GameGPSLoader : public platform::Component {
  public:
    static bool isComplete;  // not used

    bool googleSavedGames = true;                 // not used
    std::vector<std::function<void()>> complete;  // completion event, wired by the scene
    platform::Ref<TimeManager> _TimeManager;

    void Awake() override;
    void OnLoaded(const std::string& text);
    void OnAchievements(const std::vector<std::string>& list);
    void OnComplete();

  private:
    platform::Routine GoToHub();
};

}  // namespace core
