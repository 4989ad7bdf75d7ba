#include "battle/BattleInstancer.h"

#include <cmath>

#include "battle/BattleTheme.h"
#include "battle/BattleThemeLook.h"
#include "battle/BattleTileLook.h"
#include "combat/Character.h"
#include "dungeon/Level.h"
#include "dungeon/WallScript.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace battle {

using dungeon::Placement;

platform::GameObject* BattleInstancer::LevelRoot() {
    if (!levelRoot_)
        levelRoot_ = platform::GameObject::Create("Level", root ? &root->transform() : nullptr);
    return levelRoot_.get();
}

void BattleInstancer::Instantiate(const Placement& p) {
    if (p.aboutVertical) {
        if (!warned3d_) platform::log::Warn("BattleInstancer: 3D placements are not shown");
        warned3d_ = true;
        return;
    }
    // The first tile of a level: the map is new.
    if (p.role == Placement::Role::Tile && p.tile == 0) shadeBuilt_ = false;
    if (p.role == Placement::Role::Tile && tileLayers && DrawTile(p)) return;
    platform::GameObject* level = LevelRoot();
    platform::GameObject* g = nullptr;
    {
        // The instance wakes when this scope ends, placed and dressed.
        platform::Engine::ConstructionScope scope;
        g = platform::Resources::Instantiate(p.templateName, &level->transform());
        if (!g) return;
        platform::Transform& t = g->transform();
        // Characters keep the depth of their template, so a goblin from a barrel
        // stands in front of it like every other character.
        const bool character = p.role == Placement::Role::Goblin || p.isBoss;
        const bool clearObject =
            p.role == Placement::Role::FinalChest || p.role == Placement::Role::Portal;
        t.localPosition = {p.x, p.y, clearObject ? p.z : t.localPosition.z + (character ? 0 : p.z)};
        t.localRotation = std::fmod(p.rotation, 360.0f);
        if (p.isBoss) {
            t.localScale = {kBossScale, kBossScale};
            // The character rolls the boss' strength and look when it starts.
            if (auto* c = g->GetComponent<combat::Character>()) c->isBoss = true;
        }
        if (p.isSpawn)
            if (auto* c = g->GetComponent<combat::Character>()) c->isSpawn = true;
        // The chest's own script takes over from here: it falls to where the last
        // enemy died and opens once grounded.
        if (p.role == Placement::Role::FinalChest) {
            g->name = kFinalChestName;
            finalChest_ = g;
        }
        if (p.role == Placement::Role::Portal) portal_ = g;
        if (auto* tile = g->GetComponent<dungeon::WallScript>()) {
            tile->num = p.floorNumber;
            if (p.role == Placement::Role::Door) doors_.emplace_back(tile);
        }
        const char* folder = setup ? ThemeFolder(setup->theme) : nullptr;
        if (auto* look = g->GetComponent<BattleTileLook>())
            look->Dress(p, p.role == Placement::Role::Tile && UnderWallFace(p.cellX, p.cellY),
                        folder);
        if (auto* look = g->GetComponent<BattleThemeLook>(); look && folder) look->Dress(folder);
        made_.emplace_back(g);
    }
}

void BattleInstancer::ClearAll(bool immediate) {
    const auto destroy = [immediate](platform::GameObject* g) {
        if (immediate)
            platform::DestroyImmediate(g);
        else
            platform::Destroy(g);
    };
    // The whole level at once, then what was moved out of it since, last first.
    const platform::Ref<platform::GameObject> level = levelRoot_;
    if (level) destroy(level.get());
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
        platform::GameObject* g = it->get();
        if (g && !(level && g->transform().IsChildOf(&level->transform()))) destroy(g);
    }
    levelRoot_.reset();
    finalChest_.reset();
    portal_.reset();
    made_.clear();
    layers_.clear();
    layerDepths_.clear();
    solidTags_.clear();
    solids_.clear();
    doors_.clear();
    floors_.clear();
    drawn_.clear();
    tilesDrawn_ = 0;
    knownTiles_.clear();
    shadeBuilt_ = false;
    warned3d_ = false;
}

}  // namespace battle
