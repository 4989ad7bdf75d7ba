#pragma once
// The hero's numbers at a glance: the four worn pieces, health, basic damage,
// the four stats, armour and dodge chance. Reads the stats and the equipment
// panel; changes nothing. The values are taken when the panel opens.

#include <array>
#include <string>

#include "platform/engine/Component.h"

namespace platform {
class Text;
class UIImage;
}  // namespace platform

namespace hub {

class PanelStats : public platform::Component {
  public:
    static platform::Ref<PanelStats> instance;

    struct Texts {
        std::string health, damage, strength, defense, agility, intelligence, armor, dodge;
    };
    // The eight lines for the current stats and hero class.
    static Texts Compute();
    static platform::GameObject* Build();

    platform::Ref<platform::GameObject> Panel;
    std::array<platform::Ref<platform::UIImage>, 4> icons;  // helmet, armour, shield, weapon
    std::array<platform::Ref<platform::Text>, 8> lines;
    float armor = 0, dodge = 0;

    void Awake() override;
    void OnDestroy() override;
    void OpenPanel();
    void ClosePanel();
};

}  // namespace hub
