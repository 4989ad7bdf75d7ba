#pragma once
// Where a generated level's instances go. The generator is data only; the scene
// plugs in an implementation that makes engine objects, tests a recording fake.

#include "dungeon/Placement.h"

namespace dungeon {

class LevelInstancer {
  public:
    virtual ~LevelInstancer() = default;
    // Makes one instance of p.templateName at p's position and rotation as a child of
    // the dungeon. Called in the level's instancing order; the floor script of a room
    // floor takes p.floorNumber, the exit's character the boss flag.
    virtual void Instantiate(const Placement& p) = 0;
    // Called once the level's last placement is made.
    virtual void Finish() {}
    // Destroys every instance made so far: at once when `immediate`, else at the end
    // of the frame.
    virtual void ClearAll(bool immediate) = 0;
};

}  // namespace dungeon
