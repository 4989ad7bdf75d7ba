#pragma once
// The dungeon generator. It places a chain of rooms on a square grid, lays floor,
// wall and corner tiles around each, digs straight corridors from each room to the
// room it grew from, then places the start and exit objects, scatters objects on
// free floor cells by the spawn options, and puts doors on opened walls.
//
// Sections: TileLookup - DungeonBuilder::Dungeon (the grid pass) - DungeonBuilder.
//
// Calling rules:
// - Main thread only. Every draw comes from platform::Random, in a fixed order, so a
//   seeded run lays the same level.
// - Generation is data first: Generate() fills level() and the class-wide results,
//   and hands each instance to `instancer` (if set) at the moment the level places
//   it, so objects that draw random numbers when created see the same sequence as
//   in a generator that instanced as it went. InstanceLevel() replays a finished
//   level into another instancer.
// - Each Generate() adds instances; call ClearOldDungeon() first.
//
// Grid cells: x grows to the east, y to the north.

#include <cstdint>
#include <string>
#include <vector>

#include "dungeon/CustomRoom.h"
#include "dungeon/Level.h"
#include "dungeon/LevelInstancer.h"
#include "dungeon/MapTile.h"
#include "dungeon/Room.h"
#include "dungeon/SpawnOption.h"

namespace dungeon {

// How the corridor pass finds the tiles of a cell. Both give the same level; the
// linear scan is kept to measure the index against.
enum class TileLookup { Indexed, LinearScan };

class DungeonBuilder {
  public:
    // ---- the grid pass ----------------------------------------------------------
    class Dungeon {
      public:
        // Growth directions. Note the names: "x" grows north, "y" east.
        enum class Direction { None, X, Y, MinusY, MinusX };
        // The draw picks from this list, in this order.
        static constexpr Direction kDirections[4] = {Direction::X, Direction::Y, Direction::MinusY,
                                                     Direction::MinusX};

        int min_size = 5;  // size draw bounds, cells: R(min_size, max_size), raised to odd
        int max_size = 10;
        int maximumRoomCount = 10;
        int minimumRoomMargin = 0;  // fixed part of the gap between a room and its parent
        int roomMargin = 3;         // gap's random part: R(0, roomMargin - 1)
        int roomMarginTemp = 0;     // the last gap draw
        TileLookup lookup = TileLookup::Indexed;

        // Class-wide results of the latest pass.
        static std::vector<MapTile> map;
        static std::vector<Room> rooms;
        static int startRoom;  // index into rooms; -1 none
        static int goalRoom;

        // The whole pass: PlaceRooms, LayTiles, MarkEnds, DigCorridors.
        void Generate();
        // Fills `rooms` (clears `map` and `rooms` first). Stops early, with a log line,
        // when every room laid so far has become a dead end.
        void PlaceRooms();
        // Appends the floor, corner and wall tiles of every room to `map`.
        static void LayTiles();
        static void MarkEnds();
        // Digs a corridor from every room with a parent to that parent.
        void DigCorridors();

        // True when r touches or overlaps a room of `rooms`.
        static bool DoesCollide(const Room& r);
        // South-west cell of a w x h room grown from `parent` in direction d with `gap`
        // free cells between them.
        static Level::Cell Position(const Room& parent, Direction d, int w, int h, int gap);

      private:
        // Tiles removed during the corridor pass stay in `map` until it ends, so that
        // indices held by the walk stay valid; the map keeps its order when they go.
        std::vector<uint8_t> removed_;
        // Cell -> its live tiles in map order, as a chain through next_. The cells
        // form a grid over the map's bounds (x0_, y0_, w_ x h_); the corridors
        // stay inside them, and a tile outside widens the grid.
        struct Chain {
            int head = -1, tail = -1;
        };
        std::vector<Chain> cells_;
        int x0_ = 0, y0_ = 0, w_ = 0, h_ = 0;
        std::vector<int> next_;  // per tile: the next live tile of its cell, -1 at the end

        // The chain of (x, y); null outside the grid.
        Chain* CellAt(int x, int y);
        const Chain* CellAt(int x, int y) const;
        // A grid over the live tiles' bounds and (x, y) with margin cells around, the
        // tiles linked again.
        void BuildGrid(int x, int y, int margin);

        void DigCorridor(const Room& r, const Room& p);
        void IndexTiles();
        void Link(int tile);
        void AppendTile(MapTile t);
        // First live tile at (x, y) passing `pred`, -1 if none.
        template <class Pred>
        int FirstAt(int x, int y, Pred pred) const;
        void RemoveWallsAt(int x, int y);
        void DropRemoved();
    };

    // ---- the component ------------------------------------------------------------
    // Settings: values on construction; the scene and the run setup override them.
    std::string startTemplate, exitTemplate;
    std::string floorTemplate, wallTemplate, cornerTemplate, doorTemplate;
    std::string corridorFloorTemplate, corridorWallTemplate;  // optional
    bool cornerRotation = false;                              // turn corner instances by kind
    int maximumRoomCount = 10;
    int minimumRoomMargin = 0;
    int roomMargin = 3;
    bool generate_on_load = true;
    int minRoomSize = 5;
    int maxRoomSize = 10;
    float tileScaling = 1.0f;               // world units per cell
    std::vector<SpawnOption> spawnOptions;  // processed in order
    std::vector<CustomRoom> customRooms;
    bool makeIt3d = false;  // lay the grid on the ground plane instead of the view plane
    TileLookup tileLookup = TileLookup::Indexed;
    // Receives the instances; none: the level is data only. Not owned; must outlive
    // the generation.
    LevelInstancer* instancer = nullptr;

    // Room floors numbered by the latest generation.
    static int numFloor;

    // At creation (its owner calls it when it wakes): when generate_on_load is set,
    // gives the first three spawn options fresh counts, clears the old dungeon and
    // generates.
    void GenerateOnLoad();
    // One full generation: grid pass, instances, scattering, doors.
    void Generate();
    // Destroys every instance of the instancer; at once when `immediate`.
    void ClearOldDungeon(bool immediate);
    // The latest generation.
    const Level& level() const { return level_; }

    // Hands every placement of `level` to `to`, in order.
    static void InstanceLevel(const Level& level, LevelInstancer& to);

  private:
    Level level_;

    void Emit(const Placement& p);
    Placement At(Placement::Role role, TemplatePath templ, int cx, int cy) const;
    const CustomRoom* CustomFor(int roomIndex) const;
    void InstanceTiles();
    void PlaceStartAndExit();
    void CollectCandidates();
    void ShuffleCandidates();
    void Scatter();
    void PlaceDoors();
    void FindPortalPoint();
};

}  // namespace dungeon
