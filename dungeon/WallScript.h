#pragma once
// The tile script on floor, wall, corner and door tiles: layers the tile by its
// tag, lets the goal room's centre floor publish where the portal opens, and turns
// a door laid over a wall into a free passage.
//
// Calling rules: the generator's instancer sets `num` on room floors before the
// tile wakes. A door meets the wall under it only through its own trigger, so the
// door template carries a small trigger on a kinematic body (two static shapes
// never touch). Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/Collider2D.h"

namespace dungeon {

class WallScript : public platform::Component {
  public:
    // Depths by tag (a smaller depth is nearer the viewer). Other tags keep theirs.
    static constexpr float kFloorDepth = 1;
    static constexpr float kCornerDepth = 0.33f;
    static constexpr float kDoorDepth = -2.62f;
    // With 13 x 13 rooms the goal room's centre floor is this many floors before the
    // last; the one before it stands in when the centre's x is exactly 0.
    static constexpr int kCentreFromLast = 84;

    int num = 0;  // room floor number in instancing order; 0 for other tiles
    platform::Ref<platform::Collider2D> _coll;

    static platform::Vec3 posCenter;  // where the portal opens: the goal room's centre

    // The tag of what a door opens when laid over it.
    static constexpr const char* kOpenedTag = "Wall";

    // The goal room's centre rule, for the room floor numbered num of total: the
    // floor (total - 84) publishes its position; so does the one before it while
    // posCenter.x is still exactly 0. Floors call it in the order they start.
    static void PublishCentre(int num, int total, platform::Vec3 position);
    // Whether this tile opens the walls it is laid over (a door).
    bool OpensWalls() const;
    // A door over a wall: the wall's box (if given) and the door's own collider are
    // disabled, so the cell becomes a free passage.
    void Open(platform::BoxCollider2D* wall);

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D* other) override;
};

}  // namespace dungeon
