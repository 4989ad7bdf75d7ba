// The grid pass of the generator: rooms, tiles, corridors.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "dungeon/DungeonBuilder.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace dungeon {

using Dungeon = DungeonBuilder::Dungeon;

// Lays out the level as plain data in class-wide lists of rooms and tiles. Rooms are placed first,
// each grown from an earlier one; their floors, corners and walls are then appended to the map,
// and straight corridors are cut through it from parent to child. The corridor step looks tiles up
// by cell, either through a grid of index chains or by scanning the map, with the same outcome.
// While it runs, removed tiles are only flagged and new ones go to the end, so tile indices stay
// valid; DropRemoved compacts the map last. The steps must run in the order Generate gives them,
// since each reads what the one before it left.
std::vector<MapTile> Dungeon::map;
std::vector<Room> Dungeon::rooms;
int Dungeon::startRoom = -1;
int Dungeon::goalRoom = -1;

namespace {

const platform::ClassState::Registrar kReset("DungeonBuilder::Dungeon", [] {
    Dungeon::map.clear();
    Dungeon::rooms.clear();
    Dungeon::startRoom = -1;
    Dungeon::goalRoom = -1;
});

using platform::Random;

// Bounds 5 and 10 draw 5 to 9, and even values go up by one, leaving 5, 7 or 9. An odd size has a
// single middle cell.
int DrawOddSize(int minSize, int maxSize) {
    int s = Random::Range(minSize, maxSize);
    return s % 2 == 0 ? s + 1 : s;
}

bool IsRoomFloor(const MapTile& t) {
    return t.type == MapTile::kRoomFloor;
}
bool IsRoomWall(const MapTile& t) {
    return t.isWall();
}

MapTile RoomTile(int type, int x, int y, const Room& r, int index) {
    MapTile t;
    t.x = x;
    t.y = y;
    t.type = type;
    t.room = index;
    // The height comes from the gap draw that PlaceRooms stored in the room.
    t.z = t.tile_height = r.room_height;
    return t;
}

}  // namespace

void Dungeon::Generate() {
    PlaceRooms();
    LayTiles();
    MarkEnds();
    DigCorridors();
}

bool Dungeon::DoesCollide(const Room& r) {
    for (const Room& o : rooms) {
        // The comparisons include equality, so touching counts: a room at x 0 with width 5
        // collides with one at x 5, but not with one at x 6. At least one cell thus stays free
        // between two rooms for a wall.
        if (r.x + r.w >= o.x && r.x <= o.x + o.w && r.y + r.h >= o.y && r.y <= o.y + o.h)
            return true;
    }
    return false;
}

Level::Cell Dungeon::Position(const Room& p, Direction d, int w, int h, int gap) {
    // The new room shares the parent's south or west edge line rather than its centre. For a
    // parent at x 0 with width 5 and a gap of 2, growing east starts at x 7, leaving 5 and 6 free.
    // Growing west with width 7 starts at -9 and ends at -3.
    switch (d) {
        case Direction::Y:
            return {p.x + p.w + gap, p.y};
        case Direction::MinusY:
            return {p.x - w - gap, p.y};
        case Direction::X:
            return {p.x, p.y + p.h + gap};
        case Direction::MinusX:
            return {p.x, p.y - h - gap};
        case Direction::None:
            break;
    }
    return {p.x, p.y};
}

void Dungeon::PlaceRooms() {
    map.clear();
    rooms.clear();
    Direction current = Direction::None;
    Direction previous = Direction::None;
    // Counts collisions since the last dead end; a placement does not reset it.
    int collisions = 0;

    int j = 0;
    // Only a placed room advances j. A collision comes round again with a new size, so the number
    // of draws depends on how often rooms collide.
    while (j < maximumRoomCount) {
        Room room;
        room.w = DrawOddSize(min_size, max_size);
        room.h = DrawOddSize(min_size, max_size);

        int parent = -1;
        if (!rooms.empty()) {
            // Growth continues from the newest room that is not a dead end, so the rooms form a
            // chain until one gets stuck and an earlier one branches.
            parent = static_cast<int>(rooms.size()) - 1;
            while (parent >= 0 && rooms[parent].dead_end) --parent;
            if (parent < 0) {
                platform::log::Warn("Dungeon: every room is a dead end; keeping " +
                                    std::to_string(rooms.size()) + " of " +
                                    std::to_string(maximumRoomCount) + " rooms");
                break;
            }
            // After a placement the draw excludes the direction just used, and after a collision
            // the one that just failed. For the first growth previous is None, so all four are
            // open. A direction kept from a dead end skips the draw.
            if (current == Direction::None) {
                do {
                    current = kDirections[Random::Range(0, 4)];
                } while (current == previous);
            }
            roomMarginTemp = Random::Range(0, roomMargin - 1);
            // A roomMargin of 3 draws 0 or 1, so with no fixed margin the gap is 2 or 3. The
            // constant 2 leaves a cell for the wall of each room.
            int gap = roomMarginTemp + minimumRoomMargin + 2;
            Level::Cell at = Position(rooms[parent], current, room.w, room.h, gap);
            room.x = at.x;
            room.y = at.y;
            room.connectedTo = parent;
            room.room_height = roomMarginTemp;
        }

        if (DoesCollide(room)) {
            ++collisions;
            // Three collisions each lead to a new direction; the fourth gives up the parent. The
            // first room has nothing to collide with, so parent is a valid index whenever this is
            // reached.
            if (collisions < 4) {
                previous = current;
                current = Direction::None;
            } else {
                // Keep both directions: the next try grows the same way from an earlier room.
                rooms[parent].dead_end = true;
                collisions = 0;
            }
            continue;
        }
        // Since j counts placed rooms only, the id equals the room's index in the list.
        room.room_id = j;
        rooms.push_back(room);
        previous = current;
        current = Direction::None;
        ++j;
    }
}

void Dungeon::LayTiles() {
    // A 5 x 5 room takes 25 floors, 20 walls and 4 corners, 49 tiles in all.
    size_t tiles = map.size();
    for (const Room& r : rooms)
        tiles += static_cast<size_t>(r.w) * static_cast<size_t>(r.h) + 2 * (r.w + r.h) + 4;
    // And room for the corridors' tiles to come.
    map.reserve(tiles + tiles / 4);
    for (int index = 0; index < static_cast<int>(rooms.size()); ++index) {
        const Room& r = rooms[index];
        auto tile = [&](int type, int x, int y) { return RoomTile(type, x, y, r, index); };
        // Cells go column by column from the west, each from south to north. This order decides
        // the floor numbers and the order of instancing, so changing it changes the level seen by
        // a seeded run.
        for (int x = r.x; x < r.x + r.w; ++x) {
            for (int y = r.y; y < r.y + r.h; ++y) {
                MapTile floor = tile(MapTile::kRoomFloor, x, y);
                // Later marks win: a corner cell ends as "w" or "e".
                char edge = 0;
                if (y == r.y + r.h - 1) edge = 'n';
                if (y == r.y) edge = 's';
                if (x == r.x) edge = 'w';
                if (x == r.x + r.w - 1) edge = 'e';
                if (edge) floor.edgeLocation.assign(1, edge);
                floor.isEdge = edge != 0;

                const int right = r.x + r.w - 1, top = r.y + r.h - 1;
                // The corner piece lies diagonally outside the room and enters the map just before
                // the floor cell it belongs to.
                if (x == r.x && y == r.y)
                    map.push_back(tile(MapTile::kCornerSouthWest, r.x - 1, r.y - 1));
                if (x == r.x && y == top)
                    map.push_back(tile(MapTile::kCornerNorthWest, r.x - 1, r.y + r.h));
                if (x == right && y == r.y)
                    map.push_back(tile(MapTile::kCornerSouthEast, r.x + r.w, r.y - 1));
                if (x == right && y == top)
                    map.push_back(tile(MapTile::kCornerNorthEast, r.x + r.w, r.y + r.h));
                map.push_back(std::move(floor));
            }
        }
        // The four runs leave out the corners, which are already in the map. Where rooms lie one
        // cell apart, both put a wall on the same cell, so a cell can hold several tiles.
        for (int k = 0; k < r.h; ++k) map.push_back(tile(MapTile::kWallWest, r.x - 1, r.y + k));
        for (int k = 0; k < r.w; ++k) map.push_back(tile(MapTile::kWallSouth, r.x + k, r.y - 1));
        for (int k = 0; k < r.h; ++k) map.push_back(tile(MapTile::kWallEast, r.x + r.w, r.y + k));
        for (int k = 0; k < r.w; ++k) map.push_back(tile(MapTile::kWallNorth, r.x + k, r.y + r.h));
    }
}

void Dungeon::MarkEnds() {
    // The goal is the room placed last. With a single room, start and goal are the same.
    goalRoom = rooms.empty() ? -1 : static_cast<int>(rooms.size()) - 1;
    startRoom = rooms.empty() ? -1 : 0;
}

void Dungeon::DigCorridors() {
    IndexTiles();
    for (const Room& r : rooms) {
        if (r.connectedTo < 0) continue;
        DigCorridor(r, rooms[r.connectedTo]);
    }
    DropRemoved();
}

void Dungeon::DigCorridor(const Room& r, const Room& p) {
    int ax = r.CenterX(), ay = r.CenterY();
    int bx = p.CenterX(), by = p.CenterY();
    // The corridor follows the centre line of the smaller room; on equal size, of r.
    const bool eastWest = std::abs(ax - bx) > std::abs(ay - by);
    // One coordinate is made equal on both sides, so the walk below is a straight line. For rooms
    // side by side with heights 5 and 9, the row through the centre of the height-5 room is used.
    if (eastWest) {
        if (r.h > p.h)
            ay = by;
        else
            by = ay;
    } else {
        if (r.w > p.w)
            ax = bx;
        else
            bx = ax;
    }

    // Holds the index of the room floor or side wall found on the last step, or -1. doorOpen says
    // that a wall was opened and the room floor behind it has not been reached yet.
    int remembered = -1;
    bool doorOpen = false;
    for (;;) {
        // The walk starts at the parent's centre (b) and moves towards the child's (a), one cell
        // each round. It steps before looking, so the starting cell itself is not examined.
        if (bx == ax && by == ay) break;
        int direction;
        if (bx != ax) {
            // 2 is a step west and 4 east; below, 1 is south and 3 north. PlaceDoors turns the
            // door by this number.
            direction = ax < bx ? 2 : 4;
            bx += ax < bx ? -1 : 1;
        } else {
            direction = ay < by ? 1 : 3;
            by += ay < by ? -1 : 1;
        }

        // This has to be read before the walls are removed, as it decides whether the cell becomes
        // a door.
        const bool wall = FirstAt(bx, by, IsRoomWall) >= 0;
        RemoveWallsAt(bx, by);
        // When the walk leaves a room through its wall, the floor cell just before the opening is
        // marked, and Scatter then keeps it clear.
        if (remembered >= 0 && wall) map[remembered].byCorridor = true;

        remembered = FirstAt(bx, by, IsRoomFloor);
        // The first floor cell behind an opened wall is marked in the same way, so both sides of a
        // doorway stay free.
        if (remembered >= 0 && doorOpen) {
            map[remembered].byCorridor = true;
            doorOpen = false;
            continue;
        }
        if (remembered >= 0) continue;  // crossing a room floor

        MapTile floor;
        floor.x = bx;
        floor.y = by;
        floor.type = MapTile::kCorridorFloor;
        // The walls of parent and child are both opened like this, so a corridor normally gets a
        // door at each end. With a gap of 2 the two doors lie next to each other.
        if (wall) {
            floor.isDoor = true;
            floor.doorDirection = direction;
            doorOpen = true;
        }
        AppendTile(std::move(floor));

        // Corridor walls go only where no room wall stands.
        const int sideX = eastWest ? 0 : 1, sideY = eastWest ? 1 : 0;
        // Beside a door the room's own wall runs on, so no corridor wall is added there. An
        // east-west corridor gets its north side first, then its south; a north-south one its east
        // side, then its west.
        if (FirstAt(bx + sideX, by + sideY, IsRoomWall) < 0) {
            MapTile side;
            side.x = bx + sideX;
            side.y = by + sideY;
            side.type = eastWest ? MapTile::kCorridorWallNorth : MapTile::kCorridorWallEast;
            AppendTile(std::move(side));
        }
        const int other = FirstAt(bx - sideX, by - sideY, IsRoomWall);
        if (other >= 0) {
            remembered = other;
            continue;
        }
        MapTile side;
        side.x = bx - sideX;
        side.y = by - sideY;
        side.type = eastWest ? MapTile::kCorridorWallSouth : MapTile::kCorridorWallWest;
        AppendTile(std::move(side));
        remembered = -1;
    }
}

void Dungeon::IndexTiles() {
    // Both lookup modes read these flags, and BuildGrid does too, so they are set up before the
    // early return.
    removed_.assign(map.size(), 0);
    cells_.clear();
    w_ = h_ = 0;
    next_.clear();
    if (lookup != TileLookup::Indexed || map.empty()) return;
    BuildGrid(map.front().x, map.front().y, 1);
}

void Dungeon::BuildGrid(int x, int y, int margin) {
    int x0 = x, y0 = y, x1 = x, y1 = y;
    for (size_t i = 0; i < map.size(); ++i) {
        if (removed_[i]) continue;
        x0 = std::min(x0, map[i].x);
        y0 = std::min(y0, map[i].y);
        x1 = std::max(x1, map[i].x);
        y1 = std::max(y1, map[i].y);
    }
    // A margin: corridor walls beside the outermost cells fit without a rebuild, and
    // a corridor that leaves the bounds widens them a stretch at a time.
    x0_ = x0 - margin;
    y0_ = y0 - margin;
    // Tiles from x -1 to 5 with a margin of 1 give a width of 9, starting at -2.
    w_ = x1 - x0 + 1 + 2 * margin;
    h_ = y1 - y0 + 1 + 2 * margin;
    cells_.assign(static_cast<size_t>(w_) * static_cast<size_t>(h_), Chain{});
    next_.reserve(map.size() * 5 / 4);  // the corridors' tiles to come
    // All links are dropped and the live tiles linked again in index order, which puts every chain
    // back in map order. The new bounds hold every live tile, so Link cannot start another rebuild
    // from here.
    next_.assign(map.size(), -1);
    for (int i = 0; i < static_cast<int>(map.size()); ++i)
        if (!removed_[i]) Link(i);
}

Dungeon::Chain* Dungeon::CellAt(int x, int y) {
    return const_cast<Chain*>(std::as_const(*this).CellAt(x, y));
}

const Dungeon::Chain* Dungeon::CellAt(int x, int y) const {
    const int cx = x - x0_, cy = y - y0_;
    // Before a grid is built, width and height are 0 and every cell counts as outside.
    if (cx < 0 || cy < 0 || cx >= w_ || cy >= h_) return nullptr;
    return &cells_[static_cast<size_t>(cy) * static_cast<size_t>(w_) + static_cast<size_t>(cx)];
}

void Dungeon::Link(int tile) {
    if (next_.size() <= static_cast<size_t>(tile)) next_.resize(static_cast<size_t>(tile) + 1, -1);
    Chain* c = CellAt(map[tile].x, map[tile].y);
    if (!c) {
        // The return matters: linking the tile a second time would make it its own successor, and
        // walks along the chain would not end.
        BuildGrid(map[tile].x, map[tile].y, 16);  // links this tile too
        return;
    }
    next_[tile] = -1;
    if (c->tail < 0)
        c->head = tile;
    else
        next_[c->tail] = tile;
    c->tail = tile;
}

void Dungeon::AppendTile(MapTile t) {
    map.push_back(std::move(t));
    // The flag must exist before Link runs, because Link may rebuild the grid, which reads a flag
    // for every tile.
    removed_.push_back(0);
    if (lookup == TileLookup::Indexed) Link(static_cast<int>(map.size()) - 1);
}

template <class Pred>
int Dungeon::FirstAt(int x, int y, Pred pred) const {
    // Chains run in map order and hold live tiles only, so this finds the same lowest index as the
    // scan below without checking the flags.
    if (lookup == TileLookup::Indexed) {
        const Chain* c = CellAt(x, y);
        if (!c) return -1;
        for (int i = c->head; i >= 0; i = next_[i])
            if (pred(map[i])) return i;
        return -1;
    }
    for (int i = 0; i < static_cast<int>(map.size()); ++i)
        if (!removed_[i] && map[i].x == x && map[i].y == y && pred(map[i])) return i;
    return -1;
}

void Dungeon::RemoveWallsAt(int x, int y) {
    if (lookup == TileLookup::Indexed) {
        Chain* found = CellAt(x, y);
        if (!found) return;
        Chain& c = *found;
        int prev = -1;
        // Takes all walls of the cell out of the chain in one walk: with 4, 9, 12 and 9 a wall, 4
        // then points to 12. prev stays on the last tile kept, and tail falls back to it. If
        // nothing is left, head and tail are both -1, which Link takes as an empty cell.
        for (int i = c.head; i >= 0;) {
            const int after = next_[i];
            if (map[i].isWall()) {
                removed_[i] = 1;
                if (prev < 0)
                    c.head = after;
                else
                    next_[prev] = after;
                if (c.tail == i) c.tail = prev;
            } else {
                prev = i;
            }
            i = after;
        }
        return;
    }
    for (size_t i = 0; i < map.size(); ++i)
        if (!removed_[i] && map[i].x == x && map[i].y == y && map[i].isWall()) removed_[i] = 1;
}

void Dungeon::DropRemoved() {
    size_t out = 0;
    for (size_t i = 0; i < map.size(); ++i) {
        if (removed_[i]) continue;
        // out never passes i, so no tile is overwritten before it has moved. The test avoids
        // moving a tile onto itself, which could lose its text.
        if (out != i) map[out] = std::move(map[i]);
        ++out;
    }
    map.resize(out);
    // The flags and chains refer to positions before the compaction and would now point at the
    // wrong tiles.
    removed_.clear();
    cells_.clear();
    w_ = h_ = 0;
    next_.clear();
}

}  // namespace dungeon
