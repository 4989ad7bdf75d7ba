#pragma once
// The map button's label says what a press does: "Map" over the battle, "Back"
// in the map view. Key M switches the view too, so the label follows the
// camera's view rather than the presses. Main thread only.

#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

namespace combat {

class MapButtonLabel : public platform::Component {
  public:
    platform::Ref<platform::Text> label;
    std::string mapText = "Map";    // the battle view: a press opens the map
    std::string backText = "Back";  // the map view: a press goes back to the battle

    // After every Update, so a switch this frame shows this frame.
    void LateUpdate() override;
};

}  // namespace combat
