/*
 * Clears, regenerates and pauses in an unbounded coroutine loop; the generator pointer is tested
 * once, so it must stay valid throughout.
 */
#include "dungeon/DungeonBuilderLoop.h"

#include "dungeon/DungeonBuilder.h"
#include "platform/engine/Log.h"

namespace dungeon {

platform::Routine DungeonBuilderLoop::Loop() {
    if (!dungeonBuilder) {
        platform::log::Warn("DungeonBuilderLoop: no generator");
        co_return;
    }
    for (;;) {
        dungeonBuilder->ClearOldDungeon(false);
        dungeonBuilder->Generate();
        co_await platform::WaitForSeconds(0.3f);
    }
}

}  // namespace dungeon
