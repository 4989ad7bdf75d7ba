#pragma once
// A goblin-group spawner: scattered by the run setup, it becomes one goblin of a
// chosen type where it stands.

#include "dungeon/LevelInstancer.h"

namespace dungeon {

class GoblinChoose;

class GoblinSpawn {
  public:
    const GoblinChoose* _goblinChoose = nullptr;  // not owned

    // At the spawner's own world position (its component calls it when it wakes):
    // one goblin, unrotated. Nothing without a chooser or a goblin type.
    void Spawn(LevelInstancer& to, float x, float y, float z) const;
};

}  // namespace dungeon
