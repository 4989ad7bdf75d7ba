/*
 * Sets a decoration's depth by its tag and, unless it is a wall, gives it a random sprite.
 */
#include "battle/EnvScript.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/render/SpriteRenderer.h"

namespace battle {

void EnvScript::Start() {
    if (gameObject()->CompareTag("Wall")) {
        transform().localPosition.z = kWallDepth;
        return;
    }
    numSprite = platform::Random::Range(0, static_cast<int>(sprites.size()));
    // With no sprites the bounds test fails and the renderer keeps the look it had.
    if (auto* r = GetComponent<platform::SpriteRenderer>();
        r && numSprite < static_cast<int>(sprites.size()) &&
        sprites[static_cast<size_t>(numSprite)])
        r->sprite = sprites[static_cast<size_t>(numSprite)];
    transform().localPosition.z = kDepth;
}

}  // namespace battle
