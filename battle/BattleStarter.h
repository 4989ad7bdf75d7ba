#pragma once
// The battle scene's dungeon object: holds the generator, the run setup, the goblin
// chooser and the instancer, dresses and generates the level when it wakes (the
// equipment panel will take that call over), puts the hero in the start room, and
// keeps the portal point on the goal room's centre.
//
// Calling rules: one per battle scene; set `hero` and `portalPoint` before it
// wakes. Main thread only.

#include "battle/BattleInstancer.h"
#include "dungeon/DungeonBuilder.h"
#include "dungeon/GoblinChoose.h"
#include "dungeon/dungeonBuilderStarter.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace battle {

class BattleStarter : public platform::Component {
  public:
    dungeon::DungeonBuilder builder;
    dungeon::dungeonBuilderStarter starter;
    dungeon::GoblinChoose goblinChoose;
    BattleInstancer instancer;
    platform::Ref<platform::GameObject> hero;
    platform::Ref<platform::GameObject> portalPoint;

    static BattleStarter* instance;

    BattleStarter();
    BattleStarter(const BattleStarter&) = delete;
    BattleStarter& operator=(const BattleStarter&) = delete;

    // Where the hero starts: the start room's centre cell, which the generator keeps
    // free of scattered objects (the start object's own cell may hold one).
    platform::Vec2 HeroStart() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace battle
