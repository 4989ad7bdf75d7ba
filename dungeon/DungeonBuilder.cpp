// The generator's instancing side: tiles to templates, start and exit, scattering, doors.

#include "dungeon/DungeonBuilder.h"

#include <string>
#include <utility>

#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace dungeon {

// Turns the tile map of the grid pass into placements, the records of which template stands where
// and how it is turned. Generate drives it all: the results of the pass are copied into level_,
// then tiles, start and exit, scattered objects and doors are placed in turn. Each step goes
// through At, which fixes the position, and Emit, which stores the placement and passes it to the
// instancer at once. Scatter and PlaceDoors share the candidate list, so it must be collected and
// shuffled before either runs. The floor count made while tiles are placed must be stored before
// the portal point is looked up.
int DungeonBuilder::numFloor = 0;

namespace {

const platform::ClassState::Registrar kReset("DungeonBuilder",
                                             [] { DungeonBuilder::numFloor = 0; });

using platform::Random;

// A count whose bounds were given the wrong way round is drawn between them, both
// included, rather than pinned to the minimum.
int DrawCount(const SpawnOption& o) {
    // The upper bound of Range is exclusive. A minimum of 8 and a maximum of 3 become Range(3, 9),
    // which draws 3 to 8.
    if (o.minSpawnCount > o.maxSpawnCount)
        return Random::Range(o.maxSpawnCount, o.minSpawnCount + 1);
    // In the usual order the maximum itself is not drawn: 3 and 8 give 3 to 7.
    return Random::Range(o.minSpawnCount, o.maxSpawnCount);
}

}  // namespace

void DungeonBuilder::GenerateOnLoad() {
    if (!generate_on_load) return;
    if (spawnOptions.size() < 3)
        platform::log::Warn("DungeonBuilder: " + std::to_string(spawnOptions.size()) +
                            " spawn options at creation, expected at least 3");
    // The minimum becomes 3 to 7 and the maximum 8 to 11, so these options never have reversed
    // bounds. With fewer than three options only the existing ones are drawn for, and the seeded
    // sequence shifts by two draws for each one missing.
    for (size_t i = 0; i < spawnOptions.size() && i < 3; ++i) {
        spawnOptions[i].minSpawnCount = Random::Range(3, 8);
        spawnOptions[i].maxSpawnCount = Random::Range(8, 12);
    }
    ClearOldDungeon(false);
    Generate();
}

void DungeonBuilder::ClearOldDungeon(bool immediate) {
    if (instancer) instancer->ClearAll(immediate);
}

void DungeonBuilder::InstanceLevel(const Level& level, LevelInstancer& to) {
    // Placements with an empty template were dropped by Emit and are not in the list, so the
    // replay hands over just what the first instancing did.
    for (const Placement& p : level.placements) to.Instantiate(p);
    to.Finish();
}

void DungeonBuilder::Generate() {
    // InstanceTiles counts up from this value; without the reset, floor numbers would continue
    // from the previous level.
    numFloor = 0;
    level_ = Level{};

    Dungeon pass;
    pass.min_size = minRoomSize;
    pass.max_size = maxRoomSize;
    pass.maximumRoomCount = maximumRoomCount;
    pass.minimumRoomMargin = minimumRoomMargin;
    pass.roomMargin = roomMargin;
    pass.lookup = tileLookup;
    pass.Generate();
    // The pass leaves its results in class-wide lists that the next pass clears, whichever builder
    // runs it. The copies keep this level intact, and the later steps read only them.
    level_.rooms = Dungeon::rooms;
    level_.map = Dungeon::map;
    level_.startRoom = Dungeon::startRoom;
    level_.goalRoom = Dungeon::goalRoom;
    // Every tile, and room for what is placed after them.
    level_.placements.reserve(level_.map.size() + 256);

    InstanceTiles();
    PlaceStartAndExit();
    CollectCandidates();
    ShuffleCandidates();
    Scatter();
    PlaceDoors();
    level_.floorCount = numFloor;
    FindPortalPoint();
    if (instancer) instancer->Finish();
}

Placement DungeonBuilder::At(Placement::Role role, TemplatePath templ, int cx, int cy) const {
    Placement p;
    p.role = role;
    p.templateName = templ;
    p.cellX = cx;
    p.cellY = cy;
    // With a scaling of 2, cell (4, 7) lands at x 8 and z 14 on the ground plane, or at x 8 and y
    // 14 in the view plane.
    p.x = tileScaling * static_cast<float>(cx);
    if (makeIt3d) {
        p.z = tileScaling * static_cast<float>(cy);
    } else {
        p.y = tileScaling * static_cast<float>(cy);
    }
    p.aboutVertical = makeIt3d;
    return p;
}

void DungeonBuilder::Emit(const Placement& p) {
    // An unset template places nothing; the level's data keeps the cell anyway.
    if (p.templateName.empty()) return;
    level_.placements.push_back(p);
    // The instancer receives a reference to the stored copy. It holds only for the call, since a
    // later push_back beyond the reserved space moves the list.
    if (instancer) instancer->Instantiate(level_.placements.back());
}

const CustomRoom* DungeonBuilder::CustomFor(int roomIndex) const {
    if (roomIndex < 0) return nullptr;
    const int id = level_.rooms[roomIndex].room_id;
    // When two entries name the same room id, the first one wins.
    for (const CustomRoom& c : customRooms)
        if (c.roomId == id) return &c;
    return nullptr;
}

void DungeonBuilder::InstanceTiles() {
    // Each setting's path once, not once per tile.
    struct Paths {
        TemplatePath floor, wall, corner;
    };
    const Paths defaults{floorTemplate, wallTemplate, cornerTemplate};
    const TemplatePath corridorWall(corridorWallTemplate);
    const TemplatePath corridorFloor(corridorFloorTemplate.empty() ? floorTemplate
                                                                   : corridorFloorTemplate);
    // A custom room's template replaces the default only where it sets one.
    std::vector<Paths> custom;
    // The resolved paths stand in the same order as customRooms, because the tile loop below turns
    // a pointer into customRooms into an index into this list.
    for (const CustomRoom& c : customRooms) {
        auto pick = [](const TemplatePath& def, const std::string& over) {
            return over.empty() ? def : TemplatePath(over);
        };
        custom.push_back({pick(defaults.floor, c.floorTemplate),
                          pick(defaults.wall, c.wallTemplate),
                          pick(defaults.corner, c.cornerTemplate)});
    }
    for (int i = 0; i < static_cast<int>(level_.map.size()); ++i) {
        const MapTile& t = level_.map[i];
        const CustomRoom* room = CustomFor(t.room);
        const Paths& paths =
            room ? custom[static_cast<size_t>(room - customRooms.data())] : defaults;
        Placement p = At(Placement::Role::Tile, {}, t.x, t.y);
        p.tile = i;
        p.tileKind = t.type;
        const float kindTurn = static_cast<float>(t.type) * 90.0f;

        if (t.type == MapTile::kRoomFloor) {
            p.templateName = paths.floor;
            // Numbers start at 1 and follow map order. A floor counts even when its template is
            // empty and Emit drops it, which keeps the numbering in step with FindPortalPoint.
            p.floorNumber = ++numFloor;
        } else if (t.isWall()) {
            p.templateName = paths.wall;
            p.rotation = kindTurn - 360.0f;
        } else if (MapTile::IsCorridorWall(t.type)) {
            if (corridorWall.empty()) {
                p.templateName = paths.wall;
                p.rotation = kindTurn - 360.0f;
            } else {
                p.templateName = corridorWall;
                // On the ground plane a kind turn of 270 becomes -90; in the view plane it is
                // mirrored to 90.
                p.rotation = makeIt3d ? kindTurn - 360.0f : 360.0f - kindTurn;
            }
        } else if (t.type == MapTile::kCorridorFloor) {
            p.templateName = corridorFloor;
        } else if (MapTile::IsCorner(t.type)) {
            if (!paths.corner.empty()) {
                p.templateName = paths.corner;
                if (cornerRotation) p.rotation = 360.0f - kindTurn;
            } else {
                // A corner without a template is filled with the default wall piece, unturned;
                // cornerRotation has no effect here.
                p.templateName = defaults.wall;
            }
        }
        Emit(p);
    }
}

void DungeonBuilder::PlaceStartAndExit() {
    // MarkEnds sets both ends or neither, so testing the goal covers the start too. Without rooms,
    // exit and start stay unset.
    if (level_.goalRoom < 0) return;
    const Room& goal = level_.rooms[level_.goalRoom];
    const Room& start = level_.rooms[level_.startRoom];
    // The ground plane uses the centre cells, the view plane the south-west floor cell of each
    // room.
    if (makeIt3d) {
        level_.exit = Level::Cell{goal.CenterX(), goal.CenterY()};
        level_.start = Level::Cell{start.CenterX(), start.CenterY()};
    } else {
        level_.exit = Level::Cell{goal.x, goal.y};
        level_.start = Level::Cell{start.x, start.y};
    }
    Placement exit = At(Placement::Role::Exit, exitTemplate, level_.exit->x, level_.exit->y);
    exit.isBoss = !makeIt3d;
    Emit(exit);
    Emit(At(Placement::Role::Start, startTemplate, level_.start->x, level_.start->y));
}

void DungeonBuilder::CollectCandidates() {
    auto isCentre = [&](int roomIndex, int x, int y) {
        if (roomIndex < 0) return false;
        const Room& r = level_.rooms[roomIndex];
        return x == r.CenterX() && y == r.CenterY();
    };
    level_.candidates.reserve(level_.map.size());  // room floors and doors, at most
    for (const MapTile& t : level_.map) {
        if (t.type == MapTile::kRoomFloor) {
            // On the ground plane the start and exit objects stand on these two cells, so nothing
            // may be scattered there.
            if (isCentre(level_.startRoom, t.x, t.y) || isCentre(level_.goalRoom, t.x, t.y))
                continue;
            const Room& r = level_.rooms[t.room];
            SpawnList c;
            c.x = t.x;
            c.y = t.y;
            c.byWall = t.isEdge;
            c.wallLocation = t.edgeLocation;
            c.byCorridor = t.byCorridor;
            c.room = t.room;
            // The middle is the cell one step north-east of the centre: centre (7, 7) marks (8,
            // 8). The start and goal rooms therefore have one too, although their centres are left
            // out.
            c.inTheMiddle = t.x == r.CenterX() + 1 && t.y == r.CenterY() + 1;
            level_.candidates.push_back(std::move(c));
        } else if (t.type == MapTile::kCorridorFloor && t.isDoor) {
            SpawnList c;
            c.x = t.x;
            c.y = t.y;
            // This keeps Scatter off the door cell; the entry is in the list for PlaceDoors, which
            // finds it by asDoor.
            c.byCorridor = true;
            c.asDoor = t.doorDirection;
            level_.candidates.push_back(std::move(c));
        }
    }
}

void DungeonBuilder::ShuffleCandidates() {
    auto& c = level_.candidates;
    const int n = static_cast<int>(c.size());
    // Each position swaps with itself or a later one. The last draw can only pick itself, but
    // removing it would shift every later draw of a seeded run.
    for (int i = 0; i < n; ++i) std::swap(c[i], c[Random::Range(i, n)]);
}

void DungeonBuilder::Scatter() {
    for (int k = 0; k < static_cast<int>(spawnOptions.size()); ++k) {
        SpawnOption& o = spawnOptions[k];
        const int count = DrawCount(o);
        for (int rep = 0; rep < count; ++rep) {
            // A room id above the limit is changed to 0, meaning any room, and the change stays in
            // the option for later generations.
            if (o.spawnRoom > maximumRoomCount) o.spawnRoom = 0;
            // A named room is checked first, and then only the wall wish counts. For any room, the
            // wall wish takes precedence over the middle.
            auto fits = [&](const SpawnList& c) {
                if (c.spawnedObject || c.byCorridor) return false;
                if (o.spawnRoom != 0) {
                    if (c.room < 0 || level_.rooms[c.room].room_id != o.spawnRoom) return false;
                    return !o.spawnByWall || c.byWall;
                }
                if (o.spawnByWall) return c.byWall;
                if (o.spawmInTheMiddle) return c.inTheMiddle;
                return true;
            };
            SpawnList* spot = nullptr;
            // The list is already shuffled, so taking the first fitting cell is a random choice
            // without a further draw.
            for (SpawnList& c : level_.candidates)
                if (fits(c)) {
                    spot = &c;
                    break;
                }
            // Nothing has changed for the next repetition, so once no cell fits, the rest of this
            // option's count is skipped as well.
            if (!spot) continue;

            Placement p = At(Placement::Role::Scattered, o.gameObject, spot->x, spot->y);
            p.spawnOption = k;
            if (makeIt3d) {
                p.y = o.heightFix;
                // This depends on the cell, not on the option: an object that lands by a wall by
                // chance is turned by that wall too, and uses no draw. "w" falls through to 0.
                if (spot->byWall) {
                    const std::string& w = spot->wallLocation;
                    p.rotation = w == "s" ? 270.0f : w == "n" ? 90.0f : w == "e" ? 180.0f : 0.0f;
                } else if (o.spawnRotated) {
                    p.rotation = static_cast<float>(Random::Range(0, 360));
                } else {
                    p.rotation = static_cast<float>(Random::Range(0, 2) * 90);
                }
            }
            // The cell is used up even if the option has no template and Emit drops the placement.
            spot->spawnedObject = true;
            Emit(p);
        }
    }
}

void DungeonBuilder::PlaceDoors() {
    if (doorTemplate.empty()) return;
    for (SpawnList& c : level_.candidates) {
        if (c.asDoor <= 0) continue;
        Placement p = At(Placement::Role::Door, doorTemplate, c.x, c.y);
        // Directions 1 to 4 (south, west, north, east, as DigCorridor walks) give 0, -90, -180 and
        // -270 degrees.
        p.rotation = 90.0f - static_cast<float>(c.asDoor) * 90.0f;
        c.spawnedObject = true;
        Emit(p);
    }
}

void DungeonBuilder::FindPortalPoint() {
    // The floor scripts start in instancing order: floor (total - 85) writes first
    // while the point is still 0, floor (total - 84) last, so the latter decides.
    const int wanted = level_.floorCount - 84;
    // With 100 floors the 16th is wanted; with 84 or fewer there is none, and portalPoint stays
    // unset.
    if (wanted < 1) return;
    int n = 0;
    // This must count in the same order as InstanceTiles, or the cell found would belong to
    // another floor number.
    for (const MapTile& t : level_.map) {
        if (t.type != MapTile::kRoomFloor) continue;
        if (++n == wanted) {
            level_.portalPoint = Level::Cell{t.x, t.y};
            return;
        }
    }
}

}  // namespace dungeon
