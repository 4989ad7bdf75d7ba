#include "battle/BattleTileLook.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "dungeon/MapTile.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"

namespace battle {

using dungeon::MapTile;
using platform::GameObject;
using platform::Resources;
using platform::Sprite;
using platform::SpriteRenderer;
using platform::Vec3;

uint32_t BattleTileLook::CellHash(int x, int y) {
    // A fixed hash of the cell: the look never draws from the game's random sequence.
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

int BattleTileLook::FloorVariant(int x, int y, int variants) {
    if (variants <= 1) return 0;
    const uint32_t h = CellHash(x, y);
    // Two common looks; the others (cracks, moss) now and then.
    const uint32_t roll = h % 10;
    if (roll < 4 || variants == 1) return 0;
    if (roll < 7 || variants == 2) return 1;
    return 2 + static_cast<int>(roll % static_cast<uint32_t>(variants - 2));
}

float BattleTileLook::WallTurn(int kind, bool* front) {
    *front = false;
    switch (kind) {
        case MapTile::kWallNorth:
        case MapTile::kCorridorWallNorth:
            *front = true;  // floor to the south
            return 0;
        case MapTile::kWallSouth:
        case MapTile::kCorridorWallSouth:
            return 180;  // floor to the north
        case MapTile::kWallEast:
        case MapTile::kCorridorWallEast:
            return -90;  // floor to the west
        case MapTile::kWallWest:
        case MapTile::kCorridorWallWest:
            return 90;  // floor to the east
        default:
            return 0;  // a wall standing in for a missing corner
    }
}

void BattleTileLook::AddUpper(const std::shared_ptr<Sprite>& top) {
    GameObject* up = GameObject::Create("Upper", &transform());
    Vec3 p = transform().position();
    up->transform().SetPosition({p.x, p.y + 1, p.z});
    up->transform().SetRotation(0);
    auto* r = up->AddComponent<SpriteRenderer>();
    r->sprite = top;
    if (view) r->sortingOrder = view->sortingOrder;
}

namespace {

// The sprites of one look (a sprite base in a theme's folder), found by name once
// per level instead of once per tile: a level has thousands of tiles and a dozen
// looks.
struct LookSprites {
    std::string base;  // in the theme's folder
    std::shared_ptr<Sprite> variant[8], shadow, front, top, corner;
    bool variantLoaded[8] = {}, shadowLoaded = false, frontLoaded = false, topLoaded = false,
         cornerLoaded = false;
};

struct LookKey {
    std::string spriteBase;
    const char* folder;  // a theme's folder name: one of a fixed list of literals
    bool operator==(const LookKey&) const = default;
};
struct LookKeyHash {
    size_t operator()(const LookKey& k) const {
        return std::hash<std::string>{}(k.spriteBase) ^ std::hash<const void*>{}(k.folder);
    }
};

// Cleared with the class state: sprites are made again after a reset.
std::unordered_map<LookKey, LookSprites, LookKeyHash>& LookCache() {
    static std::unordered_map<LookKey, LookSprites, LookKeyHash> cache;
    return cache;
}
const platform::ClassState::Registrar kReset("battle::BattleTileLook", [] { LookCache().clear(); });

const std::shared_ptr<Sprite>& Cached(std::shared_ptr<Sprite>& slot, bool& loaded,
                                      const std::string& name) {
    if (!loaded) {
        slot = Resources::Load<Sprite>(name);
        loaded = slot != nullptr;  // one not there yet is asked for again next time
    }
    return slot;
}

// "Dungeon/Plain/Wall" in the folder "Dirt": "Dungeon/Dirt/Wall".
std::string InFolder(const std::string& name, const char* folder) {
    const size_t last = name.rfind('/');
    const size_t first = last == std::string::npos ? last : name.rfind('/', last - 1);
    if (!folder || first == std::string::npos) return name;
    return name.substr(0, first + 1) + folder + name.substr(last);
}

}  // namespace

void BattleTileLook::Dress(const dungeon::Placement& p, bool underWallFace,
                           const char* themeFolder) {
    if (!view) return;
    auto [it, made] = LookCache().try_emplace(LookKey{spriteBase, themeFolder});
    LookSprites& look = it->second;
    if (made) look.base = InFolder(spriteBase, themeFolder);
    spriteBase = look.base;
    if (part == Part::Corner && themeFolder && !cornerSprite.empty()) {
        // A corner's own sprite is the same for every corner of the look.
        view->sprite = Cached(look.corner, look.cornerLoaded, InFolder(cornerSprite, themeFolder));
    }
    switch (part) {
        case Part::Floor: {
            const int v = FloorVariant(p.cellX, p.cellY, variants);
            if (underWallFace) {
                view->sprite = Cached(look.shadow, look.shadowLoaded, spriteBase + "Shadow");
            } else if (v < 8) {
                view->sprite =
                    Cached(look.variant[v], look.variantLoaded[v], spriteBase + std::to_string(v));
            } else {
                view->sprite = Resources::Load<Sprite>(spriteBase + std::to_string(v));
            }
            // A touch lighter or darker per cell, so the slabs do not read as a grid.
            const float shade =
                0.9f + 0.01f * static_cast<float>(CellHash(p.cellX + 101, p.cellY - 37) % 11);
            view->color = {shade, shade, shade, 1};
            break;
        }
        case Part::Wall: {
            bool front = false;
            const float turn = WallTurn(p.tileKind, &front);
            view->sprite = front ? Cached(look.front, look.frontLoaded, spriteBase + "Front")
                                 : Cached(look.top, look.topLoaded, spriteBase + "Top");
            view->transform().SetRotation(turn);
            if (front) AddUpper(Cached(look.top, look.topLoaded, spriteBase + "Top"));
            break;
        }
        case Part::Corner:
            // The north corners stand in the row of wall faces: they show a face too.
            if (p.tileKind == MapTile::kCornerNorthWest ||
                p.tileKind == MapTile::kCornerNorthEast) {
                view->sprite = Cached(look.front, look.frontLoaded, spriteBase + "Front");
                view->transform().SetRotation(0);
                AddUpper(Cached(look.top, look.topLoaded, spriteBase + "Top"));
            }
            break;
    }
}

}  // namespace battle
