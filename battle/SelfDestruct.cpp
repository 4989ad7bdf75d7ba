/*
 * Schedules its object's destruction at Start, when the delay is read once.
 */
#include "battle/SelfDestruct.h"

#include "platform/engine/GameObject.h"

namespace battle {

void SelfDestruct::Start() {
    if (selfdestruct_in == 0) return;
    Invoke(
        "SelfDestruct", [this] { platform::Destroy(gameObject()); }, selfdestruct_in);
}

}  // namespace battle
