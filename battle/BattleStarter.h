#pragma once
// The battle scene's dungeon object: holds the generator, the run setup, the goblin
// chooser and the instancer; generates the level when the scene's equipment panel
// is created (Generate, through items::InventoryShop::onCreatedInBattle, which
// battle::GameManager::Connect registers), puts the hero in the start room, keeps
// the portal point on the goal room's centre, and at the level's clear drops the
// final chest and opens the portal.
//
// Calling rules: one per battle scene, made before the scene's equipment panel
// (their Awakes run in that order); set `hero` and `portalPoint` before it wakes.
// Generate runs once per battle; later calls do nothing. Main thread only.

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
    // Where the final chest lands: the last counted enemy's death point (the
    // battle controller writes it as enemies die).
    static platform::Vec3 finalChestCoord;
    static constexpr float kChestDepth = -2.9f;  // every chest's, the final one's too

    BattleStarter();
    BattleStarter(const BattleStarter&) = delete;
    BattleStarter& operator=(const BattleStarter&) = delete;

    // Where the hero starts: the start room's centre cell, which the generator keeps
    // free of scattered objects (the start object's own cell may hold one).
    platform::Vec2 HeroStart() const;

    // Dresses and generates the level, then puts the hero in the start room.
    void Generate();
    bool generated() const { return generated_; }
    // The level's clear: the final chest over finalChestCoord (sound 8), and the
    // portal at the portal point.
    void SpawnChest();
    void SetPortal();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    bool generated_ = false;
};

}  // namespace battle
