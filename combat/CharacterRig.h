#pragma once
// The four-direction character rig: which way a character faces and which of its
// animation states plays. The states run on the object's Animator (made from the
// frame counts below when the object has none): an int parameter "State" picks
// "Idle" (kIdle) or "Run" (kRun), whose clips step through sprite frames.
//
// Frames are sprites named <spriteFolder>/<Down|Up|Side><Idle|Run><n>, n from 0.
// Side frames are drawn facing right; facing left mirrors them. A rig with
// `fourFacings` off always shows its Down frames (characters that only face the
// viewer); one without run frames runs on its idle frames.
//
// Worn looks: Equip(part, id) dresses the rig with the look of an item, drawn
// over the body in every facing from the sprites Gear/<id>/<Down|Up|Side> (side
// looks are drawn facing right, like the body). A bow and a sword share the
// hand: putting one on takes the other off. Main thread only.

#include <memory>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/render/SpriteRenderer.h"

namespace platform {
class Sprite;
}

namespace combat {

// The order of the hero's shot points: 0 down, 1 up, 2 left, 3 right.
enum class Facing { Down = 0, Up = 1, Left = 2, Right = 3 };

// The parts of the rig that can wear an item.
enum class WornPart { Armor = 0, Helmet = 1, Shield = 2, Weapon = 3, Bow = 4 };
inline constexpr int kWornParts = 5;

class CharacterRig : public platform::Component {
  public:
    static constexpr int kIdle = 0;
    static constexpr int kRun = 3;

    std::string spriteFolder;  // e.g. "Hero"
    bool fourFacings = true;
    int idleFrames = 2, runFrames = 4;
    float idleFps = 3, runFps = 10;  // frames per second
    platform::Ref<platform::SpriteRenderer> body;

    // Animation state: kIdle or kRun; others show as idle.
    void SetState(int state);
    int state() const { return state_; }
    void SetFacing(Facing f);
    Facing facing() const { return facing_; }

    // Dresses a part with an item's look; an empty id takes it off.
    void Equip(WornPart part, const std::string& id);
    void UnEquip(WornPart part) { Equip(part, ""); }
    // The id a part wears; "" when bare.
    const std::string& Worn(WornPart part) const { return worn_[static_cast<int>(part)]; }
    // The renderer of a part's look (made on first use); for tests and effects.
    platform::SpriteRenderer* WornView(WornPart part) const;

    // The sprite the rig shows now; nullptr before the first frame.
    const platform::Sprite* currentFrame() const { return shown_.get(); }
    platform::Animator* animator() const { return animator_.get(); }

    // An animator set-up for these frame counts: states "Idle" and "Run" on "State".
    static std::shared_ptr<platform::AnimatorController> MakeController(int idleFrames,
                                                                        int runFrames,
                                                                        float idleFps,
                                                                        float runFps);

    void Awake() override;

  private:
    int state_ = kIdle;
    Facing facing_ = Facing::Down;
    std::string frame_;  // the clip's frame name, e.g. "Run2"
    std::shared_ptr<platform::Sprite> shown_;
    platform::Ref<platform::Animator> animator_;
    std::string worn_[kWornParts];
    platform::Ref<platform::SpriteRenderer> wornViews_[kWornParts];

    void Show();
    void ShowWorn();
};

}  // namespace combat
