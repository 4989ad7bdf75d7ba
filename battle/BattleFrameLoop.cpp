/*
 * Turns accumulated time into an index into the sprites loaded at Start, wrapping it when looping.
 */
#include "battle/BattleFrameLoop.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace battle {

void BattleFrameLoop::Start() {
    for (const std::string& f : frames)
        loaded_->push_back(platform::Resources::Load<platform::Sprite>(f));
    renderer_ = GetComponent<platform::SpriteRenderer>();
    const platform::Vec3 p = transform().position();
    const int phase = std::abs(static_cast<int>(std::lround(p.x * 3 + p.y * 7)));
    // A cell at (2, 1) gives phase 13: at 8 fps time starts at 1.625 s, frame 13, which three
    // sprites wrap to index 1.
    if (fps > 0 && !once) time_ = static_cast<float>(phase % 16) / fps;
    Update();
}

void BattleFrameLoop::Update() {
    if (!renderer_ || loaded_->empty()) return;
    time_ += platform::Time::deltaTime();
    // Clamped at zero because converting a negative float to size_t is undefined.
    const size_t frame = static_cast<size_t>(std::max(0.0f, time_ * fps));
    if (once && frame >= loaded_->size()) {
        renderer_->sprite = nullptr;
        return;
    }
    renderer_->sprite = (*loaded_)[frame % loaded_->size()];
}

}  // namespace battle
