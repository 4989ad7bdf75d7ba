/*
 * Turns a spawner into one goblin placement: the chooser supplies the template path, and an empty
 * one stops before Instantiate, since placements need a template.
 */
#include "dungeon/GoblinSpawn.h"

#include "dungeon/GoblinChoose.h"
#include "platform/engine/Log.h"

namespace dungeon {

void GoblinSpawn::Spawn(LevelInstancer& to, float x, float y, float z) const {
    if (!_goblinChoose) {
        platform::log::Warn("GoblinSpawn: no goblin chooser");
        return;
    }
    std::string name = _goblinChoose->ChooseCurGoblin();
    if (name.empty()) return;
    to.Instantiate(Placement::Goblin(std::move(name), x, y, z));
}

}  // namespace dungeon
