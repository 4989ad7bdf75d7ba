/*
 * Sets a piece's depth by tag on waking, publishes the level's centre from numbered floors at
 * start, and lets a door piece disable the wall collider it touches along with its own.
 */
#include "dungeon/WallScript.h"

#include "dungeon/DungeonBuilder.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"

namespace dungeon {

platform::Vec3 WallScript::posCenter;

namespace {

// Back to zero, which PublishCentre reads as not yet set.
const platform::ClassState::Registrar kReset("WallScript", [] { WallScript::posCenter = {}; });

}  // namespace

void WallScript::Awake() {
    platform::GameObject* g = gameObject();
    platform::Vec3 p = transform().position();
    if (g->CompareTag("Floor"))
        p.z = kFloorDepth;
    else if (g->CompareTag("Corner"))
        p.z = kCornerDepth;
    else if (g->CompareTag("Door"))
        p.z = kDoorDepth;
    transform().SetPosition(p);
    _coll = GetComponent<platform::Collider2D>();
}

void WallScript::PublishCentre(int num, int total, platform::Vec3 position) {
    if (num <= 0) return;  // not a room floor
    if (num == total - kCentreFromLast) posCenter = position;
    // Fallback from the floor numbered one lower, taken while x is still 0; the exact floor, if it
    // starts later, overwrites it.
    if (posCenter.x == 0 && num == total - kCentreFromLast - 1) posCenter = position;
}

void WallScript::Start() {
    // The total must be final by now, since the target number is counted back from it.
    PublishCentre(num, DungeonBuilder::numFloor, transform().position());
}

bool WallScript::OpensWalls() const {
    return gameObject()->CompareTag("Door");
}

void WallScript::Open(platform::BoxCollider2D* wall) {
    if (wall) wall->SetEnabled(false);
    if (_coll) _coll->SetEnabled(false);
}

void WallScript::OnTriggerEnter2D(platform::Collider2D* other) {
    if (!other || !OpensWalls() || !other->CompareTag(kOpenedTag)) return;
    Open(other->GetComponent<platform::BoxCollider2D>());
}

}  // namespace dungeon
