// The instancer's tiles: the level's tile layers, its solid boxes, and what the
// tile scripts of its floors and doors would have done.

#include <algorithm>
#include <cmath>
#include <utility>

#include "battle/BattleInstancer.h"
#include "battle/BattleTheme.h"
#include "battle/BattleTileLook.h"
#include "dungeon/DungeonBuilder.h"
#include "dungeon/Level.h"
#include "dungeon/MapTile.h"
#include "dungeon/WallScript.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider2D.h"

namespace battle {

using dungeon::MapTile;
using dungeon::Placement;
using platform::TileMapRenderer;

bool BattleInstancer::UnderWallFace(int x, int y) {
    if (!level) return false;
    if (!shadeBuilt_) {
        shadeBuilt_ = true;
        shade_.clear();
        shadeW_ = shadeH_ = 0;
        if (level->map.empty()) return false;
        int x0 = level->map.front().x, x1 = x0, y0 = level->map.front().y, y1 = y0;
        for (const MapTile& t : level->map) {
            x0 = std::min(x0, t.x);
            x1 = std::max(x1, t.x);
            y0 = std::min(y0, t.y);
            y1 = std::max(y1, t.y);
        }
        shadeX0_ = x0;
        shadeY0_ = y0 - 1;
        shadeW_ = x1 - x0 + 1;
        shadeH_ = y1 - y0 + 2;
        shade_.assign(static_cast<size_t>(shadeW_) * static_cast<size_t>(shadeH_), 0);
        for (const MapTile& t : level->map)
            if (t.type == MapTile::kWallNorth || t.type == MapTile::kCorridorWallNorth ||
                t.type == MapTile::kCornerNorthWest || t.type == MapTile::kCornerNorthEast)
                shade_[static_cast<size_t>(t.y - 1 - shadeY0_) * shadeW_ + (t.x - shadeX0_)] = 1;
    }
    x -= shadeX0_;
    y -= shadeY0_;
    if (x < 0 || y < 0 || x >= shadeW_ || y >= shadeH_) return false;
    return shade_[static_cast<size_t>(y) * shadeW_ + x] != 0;
}

size_t BattleInstancer::LayerAt(float depth, const std::string& tag) {
    // One layer per depth keeps the order of tiles at one depth as they come.
    for (size_t i = 0; i < layerDepths_.size(); ++i)
        if (layerDepths_[i] == depth) return i;
    platform::Engine::ConstructionScope scope;
    platform::GameObject* g = platform::GameObject::Create("Tiles", &LevelRoot()->transform());
    g->tag = tag;
    g->transform().localPosition = {0, 0, depth};
    auto* layer = g->AddComponent<TileMapRenderer>();
    layer->cellSize = tileScaling;
    if (level) layer->Reserve(level->map.size());
    layers_.emplace_back(layer);
    layerDepths_.push_back(depth);
    return layers_.size() - 1;
}

bool BattleInstancer::DrawTile(const Placement& p) {
    const char* folder = setup ? ThemeFolder(setup->theme) : nullptr;
    // A level's first tile: its theme may be another (and looks found before a
    // class-state reset are gone).
    if (p.tile == 0) knownTiles_.clear();
    const KnownTile* known = nullptr;
    for (const KnownTile& k : knownTiles_)
        if (k.path == p.templateName) known = &k;
    if (!known) {
        KnownTile k{.path = p.templateName,
                    .tile = BattleTileLook::FindTileTemplate(p.templateName)};
        if (k.tile) k.look = &BattleTileLook::LookFor(k.tile->spriteBase, folder);
        known = &knownTiles_.emplace_back(k);
    }
    const BattleTileLook::TileTemplate* def = known->tile;
    // Only what lies on its cell can be drawn from the cell.
    if (!def || p.tile < 0 || p.x != static_cast<float>(p.cellX) * tileScaling ||
        p.y != static_cast<float>(p.cellY) * tileScaling)
        return false;

    const BattleTileLook::Choice c =
        BattleTileLook::Choose(*known->look, def->part, def->cornerSprite, def->variants, p,
                               UnderWallFace(p.cellX, p.cellY), folder);
    const size_t layerIndex = LayerAt(def->depth, def->tag);
    TileMapRenderer* layer = layers_[layerIndex].get();
    if (!layer) return false;
    const int first = static_cast<int>(layer->tiles().size());
    if (c.sprite && *c.sprite) {
        // As its object would stand: turned with its tile unless the look turns it.
        const float turn = c.turn
                               ? c.rotation
                               : levelRoot_->transform().rotation() + std::fmod(p.rotation, 360.0f);
        layer->Add({.x = p.cellX,
                    .y = p.cellY,
                    .rotation = turn,
                    .sprite = layer->SpriteIndex(*c.sprite),
                    .color = c.tint ? layer->ColorIndex(c.color) : uint16_t{0}});
    }
    if (c.top && *c.top)
        layer->Add({.x = p.cellX, .y = p.cellY + 1, .sprite = layer->SpriteIndex(*c.top)});

    if (drawn_.size() <= static_cast<size_t>(p.tile)) drawn_.resize(p.tile + 1);
    drawn_[p.tile] = {static_cast<int16_t>(layerIndex),
                      static_cast<uint8_t>(layer->tiles().size() - first), first};
    ++tilesDrawn_;

    if (def->solid) {
        auto it = std::find_if(solidTags_.begin(), solidTags_.end(),
                               [&](const SolidTag& s) { return s.tag == def->tag; });
        if (it == solidTags_.end()) {
            solidTags_.push_back({def->tag, def->depth, {}});
            it = solidTags_.end() - 1;
        }
        it->cells.push_back({p.cellX, p.cellY});
    }
    if (p.floorNumber > 0) {
        if (floors_.size() < static_cast<size_t>(p.floorNumber)) floors_.resize(p.floorNumber);
        floors_[p.floorNumber - 1] = layer->CellPosition(p.cellX, p.cellY);
    }
    return true;
}

BattleInstancer::DrawnTile BattleInstancer::drawnTile(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= drawn_.size() || drawn_[i].layer < 0) return {};
    const Drawn& d = drawn_[i];
    return {layers_[d.layer].get(), d.first, d.count};
}

void BattleInstancer::Finish() {
    // The floors drawn here start in no script: publish the goal room's centre as
    // their scripts would, in the order they would start.
    for (size_t i = 0; i < floors_.size(); ++i)
        dungeon::WallScript::PublishCentre(static_cast<int>(i) + 1,
                                           dungeon::DungeonBuilder::numFloor, floors_[i]);
    // A door over a wall opens it: that wall's cell is left out of the boxes.
    for (const auto& door : doors_) {
        if (!door || !door->OpensWalls()) continue;
        const platform::Vec3 at = door->transform().position();
        const Cell cell{static_cast<int>(std::lround(at.x / tileScaling)),
                        static_cast<int>(std::lround(at.y / tileScaling))};
        bool opened = false;
        for (SolidTag& s : solidTags_) {
            if (s.tag != dungeon::WallScript::kOpenedTag) continue;
            opened |= std::erase(s.cells, cell) > 0;
        }
        if (opened) door->Open(nullptr);
    }
    MakeSolids();
    // What was waiting for the level's end is done.
    for (SolidTag& s : solidTags_) s.cells.clear();
    doors_.clear();
    floors_.clear();
}

void BattleInstancer::MakeSolids() {
    platform::Engine::ConstructionScope scope;
    for (SolidTag& s : solidTags_) {
        // Row by row, left to right; a cell twice (two corridors' walls) counts once.
        std::sort(s.cells.begin(), s.cells.end(),
                  [](const Cell& a, const Cell& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        s.cells.erase(std::unique(s.cells.begin(), s.cells.end()), s.cells.end());
        // Runs of cells in a row; a run continues the box of the row below when it
        // spans the same columns.
        struct Box {
            int x0, x1, y0, y1;
        };
        struct Run {
            int x0, x1;
            size_t box;
        };
        std::vector<Box> boxes;
        std::vector<Run> below, here;  // the runs of the row below and of this one, by x
        int belowY = 0;
        for (size_t i = 0; i < s.cells.size();) {
            const int y = s.cells[i].y;
            if (i == 0 || belowY + 1 != y) below.clear();
            here.clear();
            size_t k = 0;
            while (i < s.cells.size() && s.cells[i].y == y) {
                size_t j = i;
                while (j + 1 < s.cells.size() && s.cells[j + 1].y == y &&
                       s.cells[j + 1].x == s.cells[j].x + 1)
                    ++j;
                const int x0 = s.cells[i].x, x1 = s.cells[j].x;
                while (k < below.size() && below[k].x0 < x0) ++k;
                if (k < below.size() && below[k].x0 == x0 && below[k].x1 == x1) {
                    boxes[below[k].box].y1 = y;
                    here.push_back({x0, x1, below[k].box});
                } else {
                    boxes.push_back({x0, x1, y, y});
                    here.push_back({x0, x1, boxes.size() - 1});
                }
                i = j + 1;
            }
            below.swap(here);
            belowY = y;
        }
        for (const Box& b : boxes) {
            platform::GameObject* g =
                platform::GameObject::Create(s.tag, &LevelRoot()->transform());
            g->tag = s.tag;
            g->transform().localPosition = {static_cast<float>(b.x0 + b.x1) * 0.5f * tileScaling,
                                            static_cast<float>(b.y0 + b.y1) * 0.5f * tileScaling,
                                            s.depth};
            g->AddComponent<platform::BoxCollider2D>(platform::BoxCollider2DDef{
                .size = {static_cast<float>(b.x1 - b.x0 + 1) * tileScaling,
                         static_cast<float>(b.y1 - b.y0 + 1) * tileScaling}});
            solids_.emplace_back(g);
        }
    }
}

}  // namespace battle
