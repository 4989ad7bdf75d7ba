#pragma once
// The four-direction character rig: which way a character faces and which of its
// animation states plays. The states run on the object's Animator (made from the
// frame counts below when the object has none): an int parameter "State" picks
// "Idle" (kIdle) or "Run" (kRun), whose clips step through sprite frames.
//
// Frames are sprites named <spriteFolder>/<Down|Up|Side><Clip><n>, n from 0, for
// the clips Idle and Run and the extra clips of `clips` (attacks, hit, death).
// Side frames are drawn facing right; facing left mirrors them. A rig with
// `fourFacings` off always shows its Down frames (characters that only face the
// viewer); one without run frames runs on its idle frames.
//
// Extra clips: an attack ("Slash", "Heavy", "Stab", "Shot", or an enemy's
// "Attack") plays once through PlayAttack and fires the event "UseSpellGeneral"
// at its strike time, then the rig goes back to idle or run. "Hit" plays over
// idle or run (never cutting an attack short) and the body flashes red; "Death"
// plays when the state becomes kDeath and holds its last frame: a dead rig stays
// dead. A clip with `fx` also shows <folder>/<Dir><Clip>Fx<n> over the body (a
// blade's trail), and the worn weapon is hidden while it plays.
//
// Worn looks: Equip(part, id) dresses the rig with the look of an item, drawn
// over the body in every facing from the sprites Gear/<id>/<Down|Up|Side> (side
// looks are drawn facing right, like the body). A bow and a sword share the
// hand: putting one on takes the other off. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// One extra clip of a rig.
struct RigClip {
    std::string name{};  // "Slash", "Heavy", "Stab", "Shot", "Attack", "Hit", "Death"
    int frames = 1;
    float fps = 12;     // frames per second
    float strike = -1;  // seconds into the clip of "UseSpellGeneral"; < 0: none
    bool fx = false;    // has a trail drawn over the body

    bool operator==(const RigClip&) const = default;
};

class CharacterRig : public platform::Component {
  public:
    static constexpr int kIdle = 0;
    static constexpr int kRun = 3;
    static constexpr int kDeath = 9;

    std::string spriteFolder;  // e.g. "Hero"
    bool fourFacings = true;
    int idleFrames = 2, runFrames = 4;
    float idleFps = 3, runFps = 10;  // frames per second
    std::vector<RigClip> clips;      // extra clips
    platform::Ref<platform::SpriteRenderer> body;
    platform::Color hitFlash = {1, 0.45f, 0.45f, 1};  // tint of a struck body

    // Shows another set of pictures (a boss' look), same clips.
    void SetLook(const std::string& folder);
    // Animation state: kIdle, kRun or kDeath (for good); others show as idle.
    void SetState(int state);
    // Plays an attack clip once ("Attack" stands in for a missing one); false when
    // the rig has neither or is dead (the caller strikes at once).
    bool PlayAttack(std::string_view clip);
    // A blow landed: the hit clip over idle or run, and a red flash.
    void PlayHit();
    bool InAttack() const;
    bool HasClip(std::string_view clip) const;
    // Seconds of a clip; 0 when absent.
    float ClipLength(std::string_view clip) const;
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
    static std::shared_ptr<platform::AnimatorController> MakeController(
        int idleFrames, int runFrames, float idleFps, float runFps,
        const std::vector<RigClip>& clips = {});

    void Awake() override;
    void Update() override;

  private:
    int state_ = kIdle;
    Facing facing_ = Facing::Down;
    std::string frame_;  // the clip's frame name, e.g. "Run2"
    float flash_ = 0;    // seconds of red left
    platform::Ref<platform::SpriteRenderer> fxView_;
    std::shared_ptr<platform::Sprite> shown_;
    platform::Ref<platform::Animator> animator_;
    std::string worn_[kWornParts];
    // Frame sprites by frame name, for the three picture sets (down, up, side).
    // One table per look (picture folder and facings), shared by every rig that
    // wears it and filled with all its clips' frames when the first of them wakes:
    // a new rig of a known look loads nothing, and a frame change looks a name up.
    struct Frames {
        std::shared_ptr<platform::Sprite> set[3];
        std::shared_ptr<platform::Sprite> fx[3];
        bool fxLoaded = false;
    };
    struct FrameTable {
        std::map<std::string, Frames, std::less<>> frames;
    };
    std::shared_ptr<FrameTable> frames_;
    // The tables of the looks shown so far, by folder ("|1" after it: down frames only).
    static std::map<std::string, std::shared_ptr<FrameTable>, std::less<>>& Looks();
    // The animator set-up of this rig's frame counts and clips. Made once per set-up
    // and shared by every rig of it (an animator only reads its controller): a level's
    // goblins of one kind play one controller.
    std::shared_ptr<const platform::AnimatorController> SharedController() const;
    const Frames& FramesFor(const std::string& frame);
    // This look's table, its frames loaded when it is new.
    void FindFrames();
    // The clip a frame belongs to ("Slash" for "Slash3"); nullptr for idle and run.
    const RigClip* ClipOf(std::string_view frame) const;
    platform::Ref<platform::SpriteRenderer> wornViews_[kWornParts];
    // Each part's look in the three picture sets (down, up, side), loaded on first
    // show after the part is dressed: a frame change finds it without building its name.
    std::shared_ptr<platform::Sprite> wornLooks_[kWornParts][3];
    bool wornLoaded_[kWornParts][3] = {};

    void Show();
    void ShowWorn();
    const RigClip* Clip(std::string_view name) const;
    const RigClip* CurrentClip() const;
};

}  // namespace combat
