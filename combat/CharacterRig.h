#pragma once
// The four-direction character rig: which way a character faces and which of its
// animation states plays, shown as sprite frames on its body renderer.
//
// Frames are sprites named <spriteFolder>/<Down|Up|Side><Idle|Run><n>, n from 0.
// Side frames are drawn facing right; facing left mirrors them. A rig with
// `fourFacings` off always shows its Down frames (characters that only face the
// viewer). Main thread only.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/SpriteRenderer.h"

namespace platform {
class Sprite;
}

namespace combat {

// The order of the hero's shot points: 0 down, 1 up, 2 left, 3 right.
enum class Facing { Down = 0, Up = 1, Left = 2, Right = 3 };

class CharacterRig : public platform::Component {
  public:
    static constexpr int kIdle = 0;
    static constexpr int kRun = 3;

    std::string spriteFolder;  // e.g. "Hero"
    bool fourFacings = true;
    int idleFrames = 2, runFrames = 4;
    float idleFps = 3, runFps = 10;  // frames per second
    platform::Ref<platform::SpriteRenderer> body;

    CharacterRig() = default;
    CharacterRig(const CharacterRig& o);

    // Animation state: kIdle or kRun; others show as idle.
    void SetState(int state);
    int state() const { return state_; }
    void SetFacing(Facing f) { facing_ = f; }
    Facing facing() const { return facing_; }

    // The sprite the rig shows now (for tests and tools).
    const platform::Sprite* currentFrame() const;

    void Start() override;
    void Update() override;

  private:
    using Frames = std::vector<std::shared_ptr<platform::Sprite>>;
    // [Down, Up, Side][idle, run]
    std::array<std::array<Frames, 2>, 3> frames_;
    bool loaded_ = false;
    int state_ = kIdle;
    Facing facing_ = Facing::Down;
    float time_ = 0;  // seconds in the current state
    const platform::Sprite* shown_ = nullptr;

    void Load();
    void Show();
};

}  // namespace combat
