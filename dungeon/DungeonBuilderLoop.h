#pragma once
// Regenerates a dungeon endlessly, for a decorative scene.

#include "platform/engine/Routine.h"

namespace dungeon {

class DungeonBuilder;

class DungeonBuilderLoop {
  public:
    DungeonBuilder* dungeonBuilder = nullptr;  // not owned

    // Clear the old dungeon (end of frame), generate, wait 0.3 s of game time; again.
    // Start it at the owner's start; it ends with the owner. Ends at once without a
    // generator.
    platform::Routine Loop();
};

}  // namespace dungeon
