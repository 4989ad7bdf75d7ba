/*
 * Draws one template path at random; passing the size as upper bound relies on Range leaving that
 * bound out.
 */
#include "dungeon/GoblinChoose.h"

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace dungeon {

std::string GoblinChoose::ChooseCurGoblin() const {
    if (goblinTemplates.empty()) {
        platform::log::Warn("GoblinChoose: no goblin templates");
        return {};
    }
    return goblinTemplates[platform::Random::Range(0, static_cast<int>(goblinTemplates.size()))];
}

}  // namespace dungeon
