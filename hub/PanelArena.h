#pragma once
// The arena panel of the hub: an arena run starts a few stages below the best
// stage reached (startLvl = recordLvlArena - 3, at least 1). Locked until level 6
// is unlocked: opening it earlier only says so. Main thread only.

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace platform {
class Text;
}

namespace hub {

class PanelArena : public platform::Component {
  public:
    static constexpr const char* kLockedAlert = "Unlocked at level 6";
    static constexpr int kUnlockLevel = 6;

    static platform::Ref<PanelArena> instance;
    static int startLvl;  // the first arena stage of the next run
    // The short message of the hub (the HUD's alert).
    static std::function<void(const std::string&)> alert;

    // The first stage for a best stage reached, and the dungeon level of a stage.
    static int StartStage(int recordLvlArena);
    static int LevelOfStage(int stage) { return 3 * stage + 1; }

    platform::Ref<platform::GameObject> Panel;
    platform::Ref<platform::Text> txtLvl;

    void OpenPanel();
    void ClosePanel();
    bool isOpen() const;
    void Fight();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace hub
