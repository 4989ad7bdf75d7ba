/*
 * Turns a generated level into two views: an ordered JSON object, which Format lays out line by
 * line for diffing, and a character map. Both read the same Level and Run, and both shorten
 * scattered templates through the run's label callback. The map is drawn by ranked overpainting:
 * tiles first, then scattered objects, then portal, start and exit.
 */
#include "dungeon/LevelReport.h"

#include <algorithm>
#include <climits>
#include <map>
#include <utility>
#include <vector>

#include "core/GameManager.h"
#include "dungeon/dungeonBuilderStarter.h"

namespace dungeon {

namespace {

using Json = nlohmann::ordered_json;

Json Point(const std::optional<Level::Cell>& c) {
    if (!c) return nullptr;
    Json j;
    j["x"] = c->x;
    j["y"] = c->y;
    return j;
}

std::string Label(const LevelReport::Run& run, const std::string& templ) {
    return run.label ? run.label(templ) : templ;
}

// Later, higher ranks cover lower ones on a shared cell.
enum Rank { kEmpty, kCorridorFloor, kRoomFloor, kCorridorWall, kWall, kCorner, kDoor, kObject };

struct Glyph {
    char c;
    Rank rank;
};

// The door test comes first because a door cell is also a corridor cell and would otherwise print
// by its kind, as ',' for a corridor floor. An unlisted kind prints '?' at the lowest tile rank,
// so a later tile on the same cell replaces it.
Glyph TileGlyph(const MapTile& t) {
    if (t.isDoor) return {'D', kDoor};
    if (t.type == MapTile::kRoomFloor) return {'.', kRoomFloor};
    if (t.type == MapTile::kCorridorFloor) return {',', kCorridorFloor};
    if (t.isWall()) return {'#', kWall};
    if (MapTile::IsCorner(t.type)) return {'+', kCorner};
    if (MapTile::IsCorridorWall(t.type)) return {'=', kCorridorWall};
    return {'?', kCorridorFloor};
}

// Names of the tile kinds, for the JSON's legend.
constexpr std::pair<int, const char*> kKindNames[] = {
    {MapTile::kRoomFloor, "room floor"},
    {MapTile::kCorridorFloor, "corridor floor"},
    {MapTile::kCornerSouthWest, "corner south-west"},
    {MapTile::kCornerNorthWest, "corner north-west"},
    {MapTile::kCornerNorthEast, "corner north-east"},
    {MapTile::kCornerSouthEast, "corner south-east"},
    {MapTile::kWallNorth, "wall north"},
    {MapTile::kWallEast, "wall east"},
    {MapTile::kWallSouth, "wall south"},
    {MapTile::kWallWest, "wall west"},
    {MapTile::kCorridorWallNorth, "corridor wall north"},
    {MapTile::kCorridorWallEast, "corridor wall east"},
    {MapTile::kCorridorWallSouth, "corridor wall south"},
    {MapTile::kCorridorWallWest, "corridor wall west"},
};

// Matches the short label exactly. Without a label callback the full template path arrives here,
// so scattered objects normally print as 'o'.
char ObjectGlyph(const std::string& label) {
    static const std::map<std::string, char> kGlyphs = {
        {"chest", 'C'}, {"barrel", 'B'}, {"crystal", '*'},
        {"coin", '$'},  {"goblin", 'g'}, {"snow", '~'},
    };
    auto it = kGlyphs.find(label);
    return it == kGlyphs.end() ? 'o' : it->second;
}

}  // namespace

LevelReport::Run LevelReport::FromStarter(const dungeonBuilderStarter& starter) {
    Run run;
    run.level = core::GameManager::lvlGeneral;
    run.arena = core::GameManager::arena;
    run.theme = starter.theme;
    run.roomCount = starter.roomCount;
    // Holds a reference to the starter, not a copy: the label must not be called after the starter
    // is gone.
    run.label = [&starter](const std::string& t) { return starter.SpawnLabel(t); };
    return run;
}

Json LevelReport::ToJson(const Level& level, const Run& run) {
    Json j;
    j["level"] = run.level;
    j["arena"] = run.arena;
    j["theme"] = run.theme;
    j["roomCount"] = run.roomCount;
    // Made an array up front: a default Json is null, so a level without rooms would otherwise
    // print null instead of [].
    Json rooms = Json::array();
    for (const Room& r : level.rooms) {
        Json e;
        e["id"] = r.room_id;
        e["x"] = r.x;
        e["y"] = r.y;
        e["w"] = r.w;
        e["h"] = r.h;
        e["connectedTo"] = r.connectedTo;
        rooms.push_back(std::move(e));
    }
    j["rooms"] = std::move(rooms);
    Json kinds = Json::object();
    for (const auto& [kind, name] : kKindNames) kinds[std::to_string(kind)] = name;
    j["tileKinds"] = std::move(kinds);
    Json tiles = Json::array();
    Json doors = Json::array();
    for (const MapTile& t : level.map) {
        Json e;
        e["x"] = t.x;
        e["y"] = t.y;
        e["kind"] = t.type;
        tiles.push_back(std::move(e));
        if (t.isDoor) {
            Json d;
            d["x"] = t.x;
            d["y"] = t.y;
            d["direction"] = t.doorDirection;
            doors.push_back(std::move(d));
        }
    }
    j["tiles"] = std::move(tiles);
    j["doors"] = std::move(doors);
    Json spawns = Json::array();
    for (const Placement& p : level.placements) {
        // Tiles and doors are already listed from the map, and start and exit have their own
        // members, so only scattered objects belong here.
        if (p.role != Placement::Role::Scattered) continue;
        Json e;
        e["template"] = Label(run, p.templateName);
        e["x"] = p.cellX;
        e["y"] = p.cellY;
        spawns.push_back(std::move(e));
    }
    j["spawns"] = std::move(spawns);
    j["start"] = Point(level.start);
    j["exit"] = Point(level.exit);
    j["portalPoint"] = Point(level.portalPoint);
    return j;
}

std::string LevelReport::ToAscii(const Level& level, const Run& run) {
    std::string out = "level " + std::to_string(run.level) + (run.arena ? " (arena)" : "") +
                      ", theme " + std::to_string(run.theme) + ", " +
                      std::to_string(level.rooms.size()) + " of " + std::to_string(run.roomCount) +
                      " rooms\n";
    out +=
        "legend: . room floor  , corridor floor  # wall  = corridor wall  + corner  D door  "
        "S start  E exit  P portal  C chest  B barrel  * crystal  $ coin  g goblin  ~ snow  "
        "o other\n";
    // Without tiles the bounds below would keep their INT_MAX and INT_MIN starting values, and the
    // size arithmetic would overflow.
    if (level.map.empty()) return out;

    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (const MapTile& t : level.map) {
        minX = std::min(minX, t.x);
        maxX = std::max(maxX, t.x);
        minY = std::min(minY, t.y);
        maxY = std::max(maxY, t.y);
    }
    // Both ends count: x from -2 to 3 gives 3 - (-2) + 1 = 6 columns.
    const int width = maxX - minX + 1, height = maxY - minY + 1;
    std::vector<Glyph> grid(static_cast<size_t>(width) * height, Glyph{' ', kEmpty});
    auto put = [&](int x, int y, Glyph g) {
        // Points outside the tiles' bounding box are dropped; they never widen the map.
        if (x < minX || x > maxX || y < minY || y > maxY) return;
        Glyph& cell = grid[static_cast<size_t>(y - minY) * width + (x - minX)];
        // A wall (rank 4) stays when a corridor floor (rank 1) arrives. Equal ranks let the later
        // write win, so on a shared cell the portal covers a scattered object, the start covers
        // the portal and the exit covers them all.
        if (g.rank >= cell.rank) cell = g;
    };
    for (const MapTile& t : level.map) put(t.x, t.y, TileGlyph(t));
    for (const Placement& p : level.placements)
        if (p.role == Placement::Role::Scattered)
            put(p.cellX, p.cellY, {ObjectGlyph(Label(run, p.templateName)), kObject});
    if (level.portalPoint) put(level.portalPoint->x, level.portalPoint->y, {'P', kObject});
    if (level.start) put(level.start->x, level.start->y, {'S', kObject});
    if (level.exit) put(level.exit->x, level.exit->y, {'E', kObject});

    for (int y = maxY; y >= minY; --y) {
        std::string row;
        for (int x = minX; x <= maxX; ++x)
            row += grid[static_cast<size_t>(y - minY) * width + (x - minX)].c;
        // Trims trailing blanks: ' ## ' has its last mark at index 2, so erasing starts at 3. An
        // all-blank row gives npos, and npos + 1 wraps to 0, which empties it.
        row.erase(row.find_last_not_of(' ') + 1);
        out += row + "\n";
    }
    return out;
}

std::string LevelReport::Format(const Json& j) {
    // Anything but an object comes back compact, with no final newline.
    if (!j.is_object()) return j.dump();
    std::string out = "{\n";
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        // Passing the key through Json quotes and escapes it.
        out += "  " + Json(it.key()).dump() + ": ";
        if (it->is_array() && !it->empty()) {
            out += "[\n";
            for (size_t k = 0; k < it->size(); ++k)
                out += "    " + (*it)[k].dump() + (k + 1 < it->size() ? ",\n" : "\n");
            out += "  ]";
        } else {
            out += it->dump();
        }
        out += i + 1 < j.size() ? ",\n" : "\n";
    }
    return out + "}\n";
}

}  // namespace dungeon
