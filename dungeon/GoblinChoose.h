#pragma once
// Picks the goblin type for the boss, group spawners and barrel surprises.

#include <string>
#include <vector>

namespace dungeon {

class GoblinChoose {
  public:
    // Template paths of the goblin types (scene data; these are the battle scene's).
    std::vector<std::string> goblinTemplates = {
        "Prefab/Goblin/Goblin1",
        "Prefab/Goblin/Goblin2",
        "Prefab/Goblin/Goblin3",
    };

    // A uniformly drawn entry. With no entry: empty, no draw, and a log line.
    std::string ChooseCurGoblin() const;
};

}  // namespace dungeon
