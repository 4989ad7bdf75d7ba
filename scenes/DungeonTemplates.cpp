/*
 * Registers the templates the dungeon is made of: tiles, doors, markers, the portal, goblins and
 * the hero. Small helpers hold what a family shares, and RegisterDungeonTemplates calls them with
 * a path and a sprite name for each look. Builders run later, when a template is used, so they
 * capture their settings by value. The same call also registers the dungeon objects and the combat
 * templates. Depth is the root's local z, and the values here keep characters in front of the
 * scenery and shadows just above the floor.
 */
#include "scenes/DungeonTemplates.h"

#include <string>
#include <vector>

#include "battle/BattleFrameLoop.h"
#include "battle/BattleGoblinSpawn.h"
#include "battle/BattleTileLook.h"
#include "battle/PortalScript.h"
#include "combat/Character.h"
#include "combat/CharacterRig.h"
#include "combat/CombatTemplates.h"
#include "dungeon/WallScript.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/DungeonObjectViews.h"

namespace scenes {

using namespace platform;

namespace {

// Characters stand nearer than everything they walk over or past (floors, walls,
// doors, chests, barrels, decorations, coins, the portal at -5) and behind what
// spells leave in the world (-6 and nearer); their shadows lie just over the floor.
constexpr float kCharacterDepth = combat::Character::kDepth;
constexpr float kShadowDepth = 0.5f;
constexpr int kCharacterOrder = 10;  // the hero over goblins at the same depth

SpriteRenderer* Draw(GameObject* g, const std::string& sprite, int order = 0) {
    auto* r = g->AddComponent<SpriteRenderer>();
    if (!sprite.empty()) r->sprite = Resources::Load<Sprite>(sprite);
    r->sortingOrder = order;
    return r;
}

GameObject* Root(const char* name, const char* tag, float depth) {
    GameObject* g = GameObject::Create(name);
    g->tag = tag;
    g->transform().localPosition.z = depth;
    return g;
}

using TileTemplate = battle::BattleTileLook::TileTemplate;

// A tile template: the level draws its tiles in its tile layers; the object
// template of the same look stays for whatever places one on its own.
void Tile(const std::string& path, const TileTemplate& def) {
    // One path is registered twice, as a tile definition and as an object builder, both from the
    // same def so that they cannot drift apart.
    battle::BattleTileLook::RegisterTileTemplate(path, def);
    // def is copied, because the one passed in is a temporary that ends with the Floor, Wall or
    // Corner call.
    Resources::RegisterTemplate(path, [def] {
        GameObject* g = Root(def.part == battle::BattleTileLook::Part::Floor  ? "Floor"
                             : def.part == battle::BattleTileLook::Part::Wall ? "Wall"
                                                                              : "Corner",
                             def.tag.c_str(), def.depth);
        // The box fills a whole 1 by 1 cell, so neighbouring solid tiles leave no gap between
        // them.
        if (def.solid) g->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {1, 1}});
        g->AddComponent<dungeon::WallScript>();
        auto* l = g->AddComponent<battle::BattleTileLook>();
        l->part = def.part;
        l->spriteBase = def.spriteBase;
        l->cornerSprite = def.cornerSprite;
        l->variants = def.variants;
        // A floor is drawn on the root itself; walls and corners get a "View" child, which can be
        // moved or turned without moving the collider. The first picture is only a start:
        // "Dungeon/Plain/Floor" shows Floor0 and "Dungeon/Plain/Wall" shows WallTop.
        switch (def.part) {
            case battle::BattleTileLook::Part::Floor:
                l->view = Draw(g, def.spriteBase + "0");
                break;
            case battle::BattleTileLook::Part::Wall:
                l->view = Draw(GameObject::Create("View", &g->transform()), def.spriteBase + "Top");
                break;
            case battle::BattleTileLook::Part::Corner:
                l->view = Draw(GameObject::Create("View", &g->transform()), def.cornerSprite);
                break;
        }
        return g;
    });
}

void Floor(const std::string& path, const std::string& look) {
    // The floor's pictures are numbered from 0, so spriteBase is a prefix and not a sprite's full
    // name.
    Tile(path, {.part = battle::BattleTileLook::Part::Floor,
                .spriteBase = look,
                .variants = 4,
                .tag = "Floor",
                .depth = dungeon::WallScript::kFloorDepth});
}

void Wall(const std::string& path, const std::string& look) {
    Tile(path, {.part = battle::BattleTileLook::Part::Wall,
                .spriteBase = look,
                .tag = "Wall",
                .depth = 0,
                .solid = true});
}

// Mind the order: look is the corner's own picture, while wallLook is the prefix of the matching
// wall's pictures and goes to spriteBase.
void Corner(const std::string& path, const std::string& look, const std::string& wallLook) {
    Tile(path, {.part = battle::BattleTileLook::Part::Corner,
                .spriteBase = wallLook,
                .cornerSprite = look,
                .tag = "Corner",
                .depth = dungeon::WallScript::kCornerDepth,
                .solid = true});
}

// A body shadow under a character, behind walls and objects and over the floor.
void Shadow(GameObject* g, float width) {
    GameObject* s = GameObject::Create("Shadow", &g->transform());
    // A child's depth is relative to its parent, so the character's own is taken off: 0.5 - (-5.5)
    // = 6, and -5.5 + 6 puts the shadow at 0.5 in the world.
    s->transform().localPosition = {0, -0.3f, kShadowDepth - kCharacterDepth};
    // Stretches the width only; the shadow keeps its height.
    s->transform().localScale = {width, 1};
    Draw(s, "Objects/Shadow");
}

// look is a sprite folder, not a sprite: "Goblin/Goblin1" gives "Goblin/Goblin1/DownIdle0" as the
// first picture.
void Goblin(const std::string& path, const std::string& look, int curClass) {
    Resources::RegisterTemplate(path, [look, curClass] {
        GameObject* g = Root("Goblin", "Enemy", kCharacterDepth);
        // Heavier than the hero and quick to settle: a shove does not send it sliding.
        g->AddComponent<Rigidbody2D>(
            Rigidbody2DDef{.bodyType = RigidbodyType2D::Dynamic, .mass = 2, .linearDamping = 12});
        // A circle 0.7 across, less than a cell, so a goblin fits through a gap one tile wide and
        // does not catch on corners as a box would.
        g->AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0.35f});
        auto* rig = g->AddComponent<combat::CharacterRig>();
        rig->body = Draw(g, look + "/DownIdle0", kCharacterOrder);
        Shadow(g, 1);
        // Dressed last, when the body, collider, rig and shadow are all in place.
        combat::DressEnemy(g, look, curClass, 1.5f);
        return g;
    });
}

}  // namespace

void RegisterDungeonTemplates() {
    const std::string D = "Prefab/Dungeon/";
    const std::string S = "Dungeon/";
    Floor(D + "Floor", S + "Plain/Floor");
    Floor(D + "FloorBlue", S + "Blue/Floor");
    Floor(D + "FloorStone", S + "Stone/Floor");
    Floor(D + "FloorGreen", S + "Green/Floor");

    Wall(D + "Wall", S + "Plain/Wall");
    Wall(D + "WallBlue", S + "Blue/Wall");
    Wall(D + "WallStone", S + "Stone/Wall");
    Wall(D + "WallWood", S + "Wood/Wall");
    Wall(D + "WallGreen", S + "Green/Wall");
    Wall(D + "WallDirt", S + "Dirt/Wall");
    // Corridor walls are ordinary wall tiles with other pictures: same tag, depth and collider.
    Wall(D + "CorridorWall", S + "Plain/CorridorWall");
    Wall(D + "CorridorWallBlue", S + "Blue/CorridorWall");
    Wall(D + "CorridorWallStone", S + "Stone/CorridorWall");
    Wall(D + "CorridorWallGreen", S + "Green/CorridorWall");

    // The third argument names the wall of the corner's own theme, so a corner's wall pictures
    // match those beside it.
    Corner(D + "Corner", S + "Plain/Corner", S + "Plain/Wall");
    Corner(D + "CornerBlue", S + "Blue/Corner", S + "Blue/Wall");
    Corner(D + "CornerStone", S + "Stone/Corner", S + "Stone/Wall");
    Corner(D + "CornerWood", S + "Wood/Corner", S + "Wood/Wall");
    Corner(D + "CornerGreen", S + "Green/Corner", S + "Green/Wall");

    Resources::RegisterTemplate(D + "Door", [] {
        GameObject* g = Root("Door", "Door", dungeon::WallScript::kDoorDepth);
        // No blocking shape: a small trigger that meets only a wall on its own cell.
        g->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = RigidbodyType2D::Kinematic});
        // The trigger reaches 0.2 from the cell's centre while a neighbour's wall starts at 0.5,
        // which leaves 0.3 between them. A box of a full cell would touch the walls on either
        // side.
        g->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {0.4f, 0.4f}, .isTrigger = true});
        g->AddComponent<dungeon::WallScript>();
        Draw(g, "Objects/Door");
        return g;
    });
    Resources::RegisterTemplate(D + "Start", [] {
        // At 0.9 the marker lies just over the floor at 1 and under the shadows at 0.5.
        GameObject* g = Root("Start", "Untagged", 0.9f);
        Draw(g, "Objects/Start");
        return g;
    });
    Resources::RegisterTemplate(D + "Portal", [] {
        // At -3 the portal is just in front of chests at -2.9 and still behind the characters at
        // -5.5.
        GameObject* g = Root("Portal", "Portal", -3);
        Draw(g, "Objects/Portal0");
        auto* loop = g->AddComponent<battle::BattleFrameLoop>();
        loop->frames = {"Objects/Portal0", "Objects/Portal1", "Objects/Portal2", "Objects/Portal3"};
        loop->fps = 8;
        // With the hero's radius of 0.35, contact begins when the two centres are 1.15 apart.
        g->AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0.8f, .isTrigger = true});
        g->AddComponent<battle::PortalScript>();
        return g;
    });

    RegisterDungeonObjectTemplates();
    Resources::RegisterTemplate(D + "Snow", [] {
        GameObject* g = Root("Snow", "Untagged", 0.9f);
        Draw(g, "Objects/Snow");
        return g;
    });
    Resources::RegisterTemplate(D + "GoblinGroup", [] {
        // No picture and no collider: the group is only a place that carries its spawn script.
        GameObject* g = Root("GoblinGroup", "Untagged", 0);
        g->AddComponent<battle::BattleGoblinSpawn>();
        return g;
    });

    // A club fighter, an archer and a shaman.
    Goblin("Prefab/Goblin/Goblin1", "Goblin/Goblin1", combat::kWarrior);
    Goblin("Prefab/Goblin/Goblin2", "Goblin/Goblin2", combat::kArcher);
    Goblin("Prefab/Goblin/Goblin3", "Goblin/Goblin3", combat::kMage);
    combat::RegisterCombatTemplates();

    Resources::RegisterTemplate(kHeroTemplate, [] {
        GameObject* g = Root("Hero", "Player", kCharacterDepth);
        // Without fixedRotation an off-centre push could turn the body, and the hero's picture
        // with it.
        g->AddComponent<Rigidbody2D>(
            Rigidbody2DDef{.bodyType = RigidbodyType2D::Dynamic, .fixedRotation = true});
        g->AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0.35f});
        auto* rig = g->AddComponent<combat::CharacterRig>();
        // The folder and frame counts must agree with the sprites present: two idle and four run
        // pictures.
        rig->spriteFolder = "Hero";
        rig->idleFrames = 2;
        rig->runFrames = 4;
        rig->body = Draw(g, "Hero/DownIdle0", kCharacterOrder + 1);
        Shadow(g, 1);
        combat::DressHero(g);
        return g;
    });
}

}  // namespace scenes
