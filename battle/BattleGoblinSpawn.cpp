/*
 * Runs the dungeon's goblin spawner once at wake, lending it the battle's shared chooser and
 * instancer.
 */
#include "battle/BattleGoblinSpawn.h"

#include "battle/BattleStarter.h"
#include "dungeon/GoblinSpawn.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace battle {

void BattleGoblinSpawn::Awake() {
    // Set by the starter's Awake, so the starter must wake before this component.
    BattleStarter* s = BattleStarter::instance;
    if (!s) {
        platform::log::Warn("BattleGoblinSpawn: no battle starter; no goblin here");
        return;
    }
    dungeon::GoblinSpawn spawn;
    spawn._goblinChoose = &s->goblinChoose;
    const platform::Vec3 p = transform().position();
    spawn.Spawn(s->instancer, p.x, p.y, p.z);
}

}  // namespace battle
