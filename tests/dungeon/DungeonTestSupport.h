#pragma once
// Shared pieces of the dungeon tests: a recording instancer and a run-setup level
// generated the way the battle scene generates it.

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "dungeon/DungeonBuilder.h"
#include "dungeon/GoblinChoose.h"
#include "dungeon/LevelInstancer.h"
#include "dungeon/LevelReport.h"
#include "dungeon/dungeonBuilderStarter.h"
#include "platform/engine/Random.h"

namespace dungeontest {

// Records every instance and clear, in order.
class RecordingInstancer : public dungeon::LevelInstancer {
  public:
    struct Clear {
        bool immediate;
        size_t afterInstances;  // how many instances had been made when it came
    };
    std::vector<dungeon::Placement> made;
    std::vector<Clear> clears;

    void Instantiate(const dungeon::Placement& p) override { made.push_back(p); }
    void ClearAll(bool immediate) override { clears.push_back({immediate, made.size()}); }
};

struct RunSetup {
    int level = 1;
    uint64_t seed = 1;
    bool arena = false;
    bool testMode = false;
};

// The battle scene's generator, goblin chooser and run setup, wired together.
struct BattleDungeon {
    dungeon::DungeonBuilder builder;
    dungeon::GoblinChoose goblins;
    dungeon::dungeonBuilderStarter starter;

    explicit BattleDungeon(const RunSetup& s) {
        platform::Random::Seed(s.seed);
        core::GameManager::lvlGeneral = s.level;
        core::GameManager::arena = s.arena;
        core::GameManager::testMode = s.testMode;
        builder.generate_on_load = false;
        starter.dungeonBuilder = &builder;
        starter._goblinChoose = &goblins;
    }
    const dungeon::Level& Generate() {
        starter.dungeonStarter();
        return builder.level();
    }
    nlohmann::ordered_json Json() const {
        return dungeon::LevelReport::ToJson(builder.level(),
                                            dungeon::LevelReport::FromStarter(starter));
    }
    // Scattered objects by short name.
    int CountScattered(const std::string& label) const {
        int n = 0;
        for (const auto& p : builder.level().placements)
            if (p.role == dungeon::Placement::Role::Scattered &&
                starter.SpawnLabel(p.templateName) == label)
                ++n;
        return n;
    }
};

}  // namespace dungeontest
