#pragma once
// A scattered object that looks different in each theme (the decorations: ice
// in the blue caves, amethysts in the stone halls, mushrooms in the dirt ...).
// Dressed by the instancer before it wakes: its renderer and its frame loop
// then draw Objects/<theme folder>/<frame> for each of `frames` (or, on a
// decoration with an EnvScript, those are its looks). Outside a
// themed level it keeps the template's own sprites. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/SpriteRenderer.h"

namespace battle {

class BattleThemeLook : public platform::Component {
  public:
    std::vector<std::string> frames;  // names inside a theme folder, in play order: "Crystal0"
    platform::Ref<platform::SpriteRenderer> view;

    void Dress(std::string_view themeFolder);
};

}  // namespace battle
