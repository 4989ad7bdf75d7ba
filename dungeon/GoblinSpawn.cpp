#include "dungeon/GoblinSpawn.h"

#include "dungeon/GoblinChoose.h"
#include "platform/engine/Log.h"

namespace dungeon {

void GoblinSpawn::Awake(LevelInstancer& to, float x, float y, float z) const {
    if (!_goblinChoose) {
        platform::log::Warn("GoblinSpawn: no goblin chooser");
        return;
    }
    Placement p;
    p.role = Placement::Role::Goblin;
    p.templateName = _goblinChoose->ChooseCurGoblin();
    if (p.templateName.empty()) return;
    p.x = x;
    p.y = y;
    p.z = z;
    to.Instantiate(p);
}

}  // namespace dungeon
