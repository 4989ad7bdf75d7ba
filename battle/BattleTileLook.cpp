#include "battle/BattleTileLook.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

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

// The sprites of one look (a sprite base in a theme's folder), each found by name
// the first time a tile asks for it.
struct BattleTileLook::Look {
    std::string base;  // in the theme's folder
    std::vector<std::shared_ptr<Sprite>> variant;
    std::vector<char> variantLoaded;
    std::shared_ptr<Sprite> shadow, front, top, corner;
    bool shadowLoaded = false, frontLoaded = false, topLoaded = false, cornerLoaded = false;
};

namespace {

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

// Cleared with the class state: sprites are made again after a reset. Its
// entries stay where they are while it grows.
std::unordered_map<LookKey, BattleTileLook::Look, LookKeyHash>& LookCache() {
    static std::unordered_map<LookKey, BattleTileLook::Look, LookKeyHash> cache;
    return cache;
}
const platform::ClassState::Registrar kReset("battle::BattleTileLook", [] { LookCache().clear(); });

// The slot's sprite, loaded by the name `name()` makes while it is not there yet
// (one missing is asked for again next time).
template <class Name>
const std::shared_ptr<Sprite>* Cached(std::shared_ptr<Sprite>& slot, bool& loaded, Name&& name) {
    if (!loaded) {
        slot = Resources::Load<Sprite>(name());
        loaded = slot != nullptr;
    }
    return &slot;
}

// "Dungeon/Plain/Wall" in the folder "Dirt": "Dungeon/Dirt/Wall".
std::string InFolder(const std::string& name, const char* folder) {
    const size_t last = name.rfind('/');
    const size_t first = last == std::string::npos ? last : name.rfind('/', last - 1);
    if (!folder || first == std::string::npos) return name;
    return name.substr(0, first + 1) + folder + name.substr(last);
}

}  // namespace

BattleTileLook::Look& BattleTileLook::LookFor(const std::string& spriteBase,
                                              const char* themeFolder) {
    auto [it, made] = LookCache().try_emplace(LookKey{spriteBase, themeFolder});
    if (made) it->second.base = InFolder(spriteBase, themeFolder);
    return it->second;
}

BattleTileLook::Choice BattleTileLook::Choose(Look& look, Part part,
                                              const std::string& cornerSprite, int variants,
                                              const dungeon::Placement& p, bool underWallFace,
                                              const char* themeFolder) {
    const std::string& base = look.base;
    Choice c;
    if (part == Part::Corner && !cornerSprite.empty()) {
        // A corner's own sprite is the same for every corner of the look.
        c.sprite = Cached(look.corner, look.cornerLoaded,
                          [&] { return InFolder(cornerSprite, themeFolder); });
    }
    switch (part) {
        case Part::Floor: {
            const int v = FloorVariant(p.cellX, p.cellY, variants);
            if (underWallFace) {
                c.sprite = Cached(look.shadow, look.shadowLoaded, [&] { return base + "Shadow"; });
            } else {
                if (look.variant.size() <= static_cast<size_t>(v)) {
                    look.variant.resize(v + 1);
                    look.variantLoaded.resize(v + 1);
                }
                bool loaded = look.variantLoaded[v];
                c.sprite =
                    Cached(look.variant[v], loaded, [&] { return base + std::to_string(v); });
                look.variantLoaded[v] = loaded;
            }
            // A touch lighter or darker per cell, so the slabs do not read as a grid.
            const float shade =
                0.9f + 0.01f * static_cast<float>(CellHash(p.cellX + 101, p.cellY - 37) % 11);
            c.tint = true;
            c.color = {shade, shade, shade, 1};
            break;
        }
        case Part::Wall: {
            bool front = false;
            c.turn = true;
            c.rotation = WallTurn(p.tileKind, &front);
            c.sprite = front ? Cached(look.front, look.frontLoaded, [&] { return base + "Front"; })
                             : Cached(look.top, look.topLoaded, [&] { return base + "Top"; });
            if (front) c.top = Cached(look.top, look.topLoaded, [&] { return base + "Top"; });
            break;
        }
        case Part::Corner:
            // The north corners stand in the row of wall faces: they show a face too.
            if (p.tileKind == MapTile::kCornerNorthWest ||
                p.tileKind == MapTile::kCornerNorthEast) {
                c.sprite = Cached(look.front, look.frontLoaded, [&] { return base + "Front"; });
                c.turn = true;
                c.rotation = 0;
                c.top = Cached(look.top, look.topLoaded, [&] { return base + "Top"; });
            }
            break;
    }
    return c;
}

void BattleTileLook::Dress(const dungeon::Placement& p, bool underWallFace,
                           const char* themeFolder) {
    if (!view) return;
    Look& look = LookFor(spriteBase, themeFolder);
    const Choice c = Choose(look, part, cornerSprite, variants, p, underWallFace, themeFolder);
    spriteBase = look.base;
    if (c.sprite) view->sprite = *c.sprite;
    if (c.turn) view->transform().SetRotation(c.rotation);
    if (c.tint) view->color = c.color;
    if (c.top) AddUpper(*c.top);
}

namespace {

struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct TileTemplates {
    std::unordered_map<std::string, BattleTileLook::TileTemplate, PathHash, std::equal_to<>> byPath;
};

// Like the templates themselves, they belong to the process.
TileTemplates& Registered() {
    static TileTemplates t;
    return t;
}

}  // namespace

void BattleTileLook::RegisterTileTemplate(std::string path, TileTemplate t) {
    Registered().byPath.insert_or_assign(std::move(path), std::move(t));
}

const BattleTileLook::TileTemplate* BattleTileLook::FindTileTemplate(std::string_view path) {
    auto& m = Registered().byPath;
    auto it = m.find(path);
    return it == m.end() ? nullptr : &it->second;
}

}  // namespace battle
