#include "dungeon/WallScript.h"

#include "dungeon/DungeonBuilder.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"

namespace dungeon {

platform::Vec3 WallScript::posCenter;

namespace {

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

void WallScript::Start() {
    if (num <= 0) return;  // not a room floor
    const int total = DungeonBuilder::numFloor;
    if (num == total - kCentreFromLast) posCenter = transform().position();
    if (posCenter.x == 0 && num == total - kCentreFromLast - 1) posCenter = transform().position();
}

void WallScript::OnTriggerEnter2D(platform::Collider2D* other) {
    if (!other || !gameObject()->CompareTag("Door") || !other->CompareTag("Wall")) return;
    if (auto* box = other->GetComponent<platform::BoxCollider2D>()) box->SetEnabled(false);
    if (_coll) _coll->SetEnabled(false);
}

}  // namespace dungeon
