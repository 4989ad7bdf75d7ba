#include "combat/CharacterRig.h"

#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/render/Sprite.h"

namespace combat {

CharacterRig::CharacterRig(const CharacterRig& o)
    : Component(o),
      spriteFolder(o.spriteFolder),
      fourFacings(o.fourFacings),
      idleFrames(o.idleFrames),
      runFrames(o.runFrames),
      idleFps(o.idleFps),
      runFps(o.runFps),
      state_(o.state_),
      facing_(o.facing_) {}

void CharacterRig::SetState(int state) {
    if (state != kRun) state = kIdle;
    if (state == state_) return;
    state_ = state;
    time_ = 0;
}

void CharacterRig::Load() {
    static const char* const kDirs[3] = {"Down", "Up", "Side"};
    const int dirs = fourFacings ? 3 : 1;
    for (int d = 0; d < dirs; ++d)
        for (int s = 0; s < 2; ++s) {
            const int n = s == 0 ? idleFrames : runFrames;
            const char* what = s == 0 ? "Idle" : "Run";
            for (int i = 0; i < n; ++i)
                frames_[d][s].push_back(platform::Resources::Load<platform::Sprite>(
                    spriteFolder + "/" + kDirs[d] + what + std::to_string(i)));
        }
    loaded_ = true;
}

void CharacterRig::Start() {
    if (!body) body = GetComponent<platform::SpriteRenderer>();
    Show();
}

void CharacterRig::Update() {
    time_ += platform::Time::deltaTime();
    Show();
}

void CharacterRig::Show() {
    if (!loaded_) Load();
    const bool side = fourFacings && (facing_ == Facing::Left || facing_ == Facing::Right);
    const int d = !fourFacings ? 0 : facing_ == Facing::Up ? 1 : side ? 2 : 0;
    const int s = state_ == kRun ? 1 : 0;
    const Frames& f = frames_[d][s].empty() ? frames_[d][0] : frames_[d][s];
    if (f.empty()) return;
    const float fps = s == 1 ? runFps : idleFps;
    const size_t i = static_cast<size_t>(time_ * fps) % f.size();
    shown_ = f[i].get();
    if (body) {
        body->sprite = f[i];
        body->flipX = side && facing_ == Facing::Left;
    }
}

const platform::Sprite* CharacterRig::currentFrame() const {
    return shown_;
}

}  // namespace combat
