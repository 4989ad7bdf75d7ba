#pragma once
// The small effects where blows land: GetSpellEffect places one hit effect at a
// point, a random one of the templates but the last while "Directed Anger" does not
// run, the empowered one (index 13) while it does. One per battle scene; the last
// woken is `instance`. Main thread only.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {
class GameObject;
}

namespace combat {

class SpellEffects : public platform::Component {
  public:
    static constexpr int kEmpowered = 13;
    std::vector<std::string> Spell;  // hit-effect templates; [13] the empowered blow
    static SpellEffects* instance;

    // The template index the next effect takes (a draw while not empowered).
    int NextIndex() const;
    platform::GameObject* GetSpellEffect(platform::Vec3 position);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace combat
