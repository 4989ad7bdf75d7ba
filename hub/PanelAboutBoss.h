#pragma once
// The boss panel: what the chosen level's boss resists (PanelSelectDiff's idBoss
// and valueBoss). Main thread only.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace platform {
class Text;
}

namespace hub {

class PanelAboutBoss : public platform::Component {
  public:
    static platform::Ref<PanelAboutBoss> instance;

    platform::Ref<platform::GameObject> Panel;
    platform::Ref<platform::Text> textInfo;
    platform::Ref<platform::Text> textHint;  // what the ability means in a fight

    // "Magic Damage Resistance by <color=#FF4E4E>20</color> %" and its siblings;
    // "" for a boss without ability.
    static std::string GetAbilityDesc();

    void OpenPanel();
    void ClosePanel();
    bool isOpen() const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace hub
