#pragma once
// The battle scene's run setup: dresses the generator for the current level
// (theme, room count, sizes, boss, spawn options) and generates.
// Main thread only; reads GameManager's level state and whether the battle tutorial
// is finished (core::TutorialFlags).

#include <string>

namespace dungeon {

class DungeonBuilder;
class GoblinChoose;

class dungeonBuilderStarter {
  public:
    // Themes, by the draw R(0, 6).
    enum Theme { kPlain = 0, kBlue, kStone, kWood, kDirt, kGreen, kThemeCount };

    static dungeonBuilderStarter* instance;  // the battle scene's, set at creation

    dungeonBuilderStarter() = default;
    ~dungeonBuilderStarter();
    dungeonBuilderStarter(const dungeonBuilderStarter&) = delete;
    dungeonBuilderStarter& operator=(const dungeonBuilderStarter&) = delete;

    DungeonBuilder* dungeonBuilder = nullptr;  // not owned
    GoblinChoose* _goblinChoose = nullptr;     // not owned

    // Template paths (the battle scene's).
    std::string chest = "Prefab/Dungeon/Chest";
    std::string portal = "Prefab/Dungeon/Portal";
    std::string crystal = "Prefab/Dungeon/Crystal";
    std::string animBarrel = "Prefab/Dungeon/Barrel";
    std::string coin = "Prefab/Dungeon/Coin";
    std::string snow = "Prefab/Dungeon/Snow";
    std::string goblinObj = "Prefab/Dungeon/GoblinGroup";  // a GoblinSpawn
    // Per theme: floor (also corridor floor), room wall, corridor wall, corner.
    std::string tile = "Prefab/Dungeon/Floor";
    std::string wall = "Prefab/Dungeon/Wall";
    std::string wall1 = "Prefab/Dungeon/CorridorWall";
    std::string corner = "Prefab/Dungeon/Corner";
    std::string tileBlue = "Prefab/Dungeon/FloorBlue";
    std::string wallBlue = "Prefab/Dungeon/WallBlue";
    std::string wall1Blue = "Prefab/Dungeon/CorridorWallBlue";
    std::string cornerBlue = "Prefab/Dungeon/CornerBlue";
    std::string tileStone = "Prefab/Dungeon/FloorStone";
    std::string wallStone = "Prefab/Dungeon/WallStone";
    std::string wall1Stone = "Prefab/Dungeon/CorridorWallStone";
    std::string cornerStone = "Prefab/Dungeon/CornerStone";
    std::string wallWood = "Prefab/Dungeon/WallWood";
    std::string cornerWood = "Prefab/Dungeon/CornerWood";
    std::string wallDirt = "Prefab/Dungeon/WallDirt";
    std::string tileGreen = "Prefab/Dungeon/FloorGreen";
    std::string wallGreen = "Prefab/Dungeon/WallGreen";
    std::string wall1Green = "Prefab/Dungeon/CorridorWallGreen";
    std::string cornerGreen = "Prefab/Dungeon/CornerGreen";

    // What the latest dungeonStarter() chose.
    int theme = -1;
    int roomCount = 0;

    // At creation (its owner calls it when it wakes): becomes the instance.
    void BecomeInstance();
    // Configures the generator for GameManager's level and generates. Adds its spawn
    // options after those the generator already holds. Nothing without a generator.
    void dungeonStarter();
    // A goblin of a chosen type at (x, y, z), unrotated, marked as spawned (it does
    // not count towards level clear). Goes to the generator's instancer.
    void SpawnGoblin(float x, float y, float z);
    // The level's clear: the final chest `kChestDrop` above where it will land
    // (`landing`, the last enemy's death point), at the chest's own depth, for the
    // chest to fall from; and the portal at `at`, depth kPortalDepth. Both go to
    // the generator's instancer, so they leave with the level.
    void SpawnChest(float landingX, float landingY, float chestDepth);
    void SetPortal(float x, float y);
    static constexpr float kChestDrop = 10;
    static constexpr float kPortalDepth = -3;
    // The short name of a scattered template: "chest", "barrel", "crystal", "coin",
    // "goblin", "snow"; other templates as they are.
    std::string SpawnLabel(const std::string& templ) const;
};

}  // namespace dungeon
