#pragma once
// One rectangle of floor cells of a generated level.

namespace dungeon {

struct Room {
    int x = 0, y = 0;  // south-west floor cell
    int w = 0, h = 0;  // size in cells (always odd when laid by the generator)
    // Index into the room list of the room this one grew from; -1 for the first room.
    int connectedTo = -1;
    // No further rooms may be attached to it.
    bool dead_end = false;
    // Its index in the room list (0 for the first).
    int room_id = 0;
    // The margin draw made when it was placed; its tiles carry it as height (3D mode only).
    int room_height = 0;

    int CenterX() const { return x + w / 2; }
    int CenterY() const { return y + h / 2; }
    bool operator==(const Room&) const = default;
};

}  // namespace dungeon
