/*
 * Animates a battle character from single pictures and dresses it in its gear. The animator plays
 * clips made of frame names such as "Run3"; the callback set in Awake passes each name to Show,
 * which picks the picture for the current facing from a table shared by rigs of the same look,
 * then updates the trail and the worn parts. The State number chooses between idle, run and death,
 * while attacks and hits are started by clip name and fall back to Idle. Awake has to run before
 * an attack can play, since it provides the animator. Once the state is death, later state changes
 * and attacks are refused.
 */
#include "combat/CharacterRig.h"

#include <cmath>

#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/render/Sprite.h"

namespace combat {

using platform::AnimationClip;
using platform::AnimatorController;

// The clips hold frame names without a folder, so one controller can serve rigs with different
// looks. Idle and Run are made first, each extra clip gets a state of its own name, and the
// transitions are added around them.
std::shared_ptr<AnimatorController> CharacterRig::MakeController(
    int idleFrames, int runFrames, float idleFps, float runFps, const std::vector<RigClip>& extra) {
    auto frames = [](const std::string& what, int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(what + std::to_string(i));
        return out;
    };
    // Eight frames at 10 a second last 0.8 s; a rate of 0 gives length 0 instead of a division by
    // zero.
    AnimationClip idle{
        .name = "Idle", .length = idleFps > 0 ? idleFrames / idleFps : 0, .loop = true};
    idle.sprites = frames("Idle", idleFrames);
    idle.frameRate = idleFps;
    AnimationClip run{.name = "Run", .loop = true};
    // A rig without run pictures still gets a Run state, which shows the idle frames, so the State
    // transitions need no special case.
    if (runFrames > 0) {
        run.sprites = frames("Run", runFrames);
        run.frameRate = runFps;
        run.length = runFps > 0 ? runFrames / runFps : 0;
    } else {
        run.sprites = idle.sprites;
        run.frameRate = idle.frameRate;
        run.length = idle.length;
    }
    auto c = std::make_shared<AnimatorController>();
    c->name = "CharacterRig";
    c->clips = {idle, run};
    c->states = {{.name = "Idle", .clip = "Idle"}, {.name = "Run", .clip = "Run"}};
    c->defaultState = "Idle";
    c->parameters = {{.name = "State", .type = platform::ParameterType::Int}};
    using platform::ConditionMode;
    bool hasDeath = false;
    for (const RigClip& x : extra) {
        if (x.name.empty() || x.frames <= 0) continue;
        AnimationClip clip{.name = x.name, .loop = false};
        clip.sprites = frames(x.name, x.frames);
        clip.frameRate = x.fps > 0 ? x.fps : 12;
        clip.length = static_cast<float>(x.frames) / clip.frameRate;
        // A negative strike means that the clip deals no blow. The event time is capped at the
        // clip's end: a strike at 0.8 s in a clip of 6 frames at 12 a second fires at 0.5 s.
        if (x.strike >= 0)
            clip.events.push_back(
                {.time = std::min(x.strike, clip.length), .function = "UseSpellGeneral"});
        c->clips.push_back(clip);
        c->states.push_back({.name = x.name, .clip = x.name});
        // Death gets no transition back to Idle, so the body stays down.
        if (x.name == "Death") {
            hasDeath = true;
        } else {
            // An attack or a hit plays through, then back to idle (and on to run).
            c->transitions.push_back({.from = x.name, .to = "Idle", .hasExitTime = true});
        }
    }
    // Dying wins over everything, and holds (a clip-less state keeps the last frame).
    if (!hasDeath) c->states.push_back({.name = "Death"});
    c->transitions.insert(
        c->transitions.begin(),
        {.from = platform::kAnyState,
         .to = "Death",
         .conditions = {{ConditionMode::Equals, "State", static_cast<float>(kDeath)}}});
    // Run is reached from Idle, not straight from an attack: a run requested in mid-swing shows
    // after the clip has returned to Idle.
    c->transitions.push_back(
        {.from = "Idle", .to = "Run", .conditions = {{ConditionMode::Equals, "State", kRun}}});
    c->transitions.push_back(
        {.from = "Run", .to = "Idle", .conditions = {{ConditionMode::NotEqual, "State", kRun}}});
    return c;
}

void CharacterRig::Awake() {
    if (!body) body = GetComponent<platform::SpriteRenderer>();
    FindFrames();
    // Always this object's own animator (a copied rig must not drive the original's).
    animator_ = GetComponent<platform::Animator>();
    if (!animator_) animator_ = gameObject()->AddComponent<platform::Animator>(SharedController());
    // SetState may have been called before there was an animator; the state it kept is handed over
    // here.
    animator_->SetInteger("State", state_);
    // Neighbours should not breathe in step: start the loop at a phase of the cell.
    const platform::Vec3 p = transform().position();
    // The phase is the fraction of a mix of both coordinates: at (2, 1) it is 0.74 + 0.61 = 1.35,
    // so 0.35. fmod keeps the sign, hence fabs for negative positions.
    const float phase = std::fabs(std::fmod(p.x * 0.37f + p.y * 0.61f, 1.0f));
    animator_->Play(state_ == kRun ? "Run" : "Idle", phase);
    // The animator keeps this callback, so it holds a Ref, which reads null once the rig is
    // destroyed.
    platform::Ref<CharacterRig> self(this);
    animator_->SetSpriteTarget([self](const std::string& frame) {
        if (!self) return;
        self->frame_ = frame;
        self->Show();
    });
}

void CharacterRig::SetState(int state) {
    if (state_ == kDeath) return;  // a dead rig stays dead
    // Any number other than run or death counts as idle, so callers can pass no state that the
    // transitions do not know.
    if (state != kRun && state != kDeath) state = kIdle;
    state_ = state;
    if (animator_) animator_->SetInteger("State", state);
    // Death is taken in the animator's next update, from whatever plays.
}

void CharacterRig::SetLook(const std::string& folder) {
    if (folder == spriteFolder) return;
    spriteFolder = folder;
    // FindFrames returns early while a table is held, so the old one has to go first. Show then
    // redraws the current frame in the new look at once.
    frames_.reset();
    FindFrames();
    Show();
}

// A clip without frames counts as missing, just as MakeController makes no state for it. Callers
// therefore do not ask the animator for a state that is not there.
const RigClip* CharacterRig::Clip(std::string_view name) const {
    for (const RigClip& c : clips)
        if (c.name == name && c.frames > 0) return &c;
    return nullptr;
}

const RigClip* CharacterRig::CurrentClip() const {
    return animator_ ? Clip(animator_->currentStateName()) : nullptr;
}

bool CharacterRig::HasClip(std::string_view clip) const {
    return Clip(clip) != nullptr;
}

float CharacterRig::ClipLength(std::string_view clip) const {
    const RigClip* c = Clip(clip);
    return c && c->fps > 0 ? static_cast<float>(c->frames) / c->fps : 0;
}

// An attack is a clip with a strike time, whatever its name. This stays true after the blow, until
// the animator leaves the clip.
bool CharacterRig::InAttack() const {
    const RigClip* c = CurrentClip();
    return c && c->strike >= 0;
}

// Falls back to "Attack" when the requested clip is missing or has no strike, since such a clip
// would play without dealing its blow. False means that nothing was started, so no strike event
// will follow from this call.
bool CharacterRig::PlayAttack(std::string_view clip) {
    if (state_ == kDeath || !animator_) return false;
    const RigClip* c = Clip(clip);
    if (!c || c->strike < 0) c = Clip("Attack");
    if (!c || c->strike < 0) return false;
    animator_->Play(c->name);
    return true;
}

void CharacterRig::PlayHit() {
    flash_ = 0.14f;
    if (body) body->color = hitFlash;
    if (state_ == kDeath || !animator_ || !HasClip("Hit")) return;
    // The hit clip starts from Idle or Run alone. Breaking into an attack would cut it off before
    // its strike event; the colour flash still shows then.
    if (animator_->IsInState("Idle") || animator_->IsInState("Run")) animator_->Play("Hit");
}

void CharacterRig::Update() {
    if (flash_ <= 0) return;
    flash_ -= platform::Time::deltaTime();
    // The flash ends in the first frame that uses up its 0.14 s: at 0.05 s a frame, the third. The
    // body goes back to white, not to a colour remembered from before.
    if (flash_ <= 0 && body) body->color = platform::Color::White();
}

void CharacterRig::SetFacing(Facing f) {
    if (f == facing_) return;
    facing_ = f;
    // Redraws the current frame for the new direction without waiting for the animator's next one.
    Show();
}

// Frame tables by look. Clearing the map on a class-state reset does not pull a table from under a
// live rig, which shares ownership of it.
std::map<std::string, std::shared_ptr<CharacterRig::FrameTable>, std::less<>>&
CharacterRig::Looks() {
    static std::map<std::string, std::shared_ptr<FrameTable>, std::less<>> looks;
    static const platform::ClassState::Registrar kReset("combat::CharacterRig",
                                                        [] { looks.clear(); });
    return looks;
}

// Rigs with equal frame counts, rates and clips share one controller. The sprite folder is not
// compared because the controller does not depend on it.
std::shared_ptr<const AnimatorController> CharacterRig::SharedController() const {
    struct SetUp {
        int idleFrames, runFrames;
        float idleFps, runFps;
        std::vector<RigClip> clips;
    };
    using Made = std::pair<SetUp, std::shared_ptr<const AnimatorController>>;
    // Kept for the process: a controller is made from the set-up alone (no class
    // state), and the game has a handful of set-ups.
    static std::vector<Made> made;
    for (const Made& m : made) {
        const SetUp& k = m.first;
        if (k.idleFrames == idleFrames && k.runFrames == runFrames && k.idleFps == idleFps &&
            k.runFps == runFps && k.clips == clips)
            return m.second;
    }
    made.emplace_back(SetUp{idleFrames, runFrames, idleFps, runFps, clips},
                      MakeController(idleFrames, runFrames, idleFps, runFps, clips));
    return made.back().second;
}

void CharacterRig::FindFrames() {
    if (frames_ || spriteFolder.empty()) return;
    // One folder can be used with and without facings. The "|1" keeps the tables apart, because
    // without facings all three slots hold the Down picture.
    const std::string key = fourFacings ? spriteFolder : spriteFolder + "|1";
    auto& looks = Looks();
    if (auto it = looks.find(key); it != looks.end()) {
        frames_ = it->second;
        return;
    }
    // The table is set before it is filled: FramesFor calls FindFrames again, which now returns at
    // once instead of starting over.
    frames_ = looks.emplace(key, std::make_shared<FrameTable>()).first->second;
    // Every frame of every clip now, while the rig is made, not as each first shows.
    auto fill = [this](const std::string& clip, int n) {
        for (int i = 0; i < n; ++i) FramesFor(clip + std::to_string(i));
    };
    fill("Idle", idleFrames);
    fill("Run", runFrames);
    for (const RigClip& c : clips) fill(c.name, c.frames);
}

// Drops the trailing digits, so "Attack12" finds the clip "Attack". Null when clips has no entry
// of that name.
const RigClip* CharacterRig::ClipOf(std::string_view frame) const {
    size_t cut = frame.size();
    while (cut > 0 && frame[cut - 1] >= '0' && frame[cut - 1] <= '9') --cut;
    return Clip(frame.substr(0, cut));
}

// Returns the pictures of one frame for the three directions, loading what is still lacking. A
// known frame is returned as it is unless this rig's clip has a trail that the shared entry has
// not loaded; then the trail alone is added and the body pictures stay.
const CharacterRig::Frames& CharacterRig::FramesFor(const std::string& frame) {
    FindFrames();
    static const Frames kNone;
    if (!frames_) return kNone;
    auto it = frames_->frames.find(frame);
    if (it != frames_->frames.end() && it->second.fxLoaded) return it->second;
    const RigClip* clip = ClipOf(frame);
    // Trails are loaded for the first rig whose clip has one (the table is shared).
    const bool fx = clip && clip->fx;
    if (it != frames_->frames.end() && !fx) return it->second;
    const bool fresh = it == frames_->frames.end();
    if (fresh) it = frames_->frames.emplace(frame, Frames{}).first;
    Frames& f = it->second;
    static const char* const kDirs[3] = {"Down", "Up", "Side"};
    const size_t cut = clip ? clip->name.size() : frame.size();
    std::string name;  // <folder>/<Dir>, then the frame's name after it
    for (int d = 0; d < 3; ++d) {
        // Direction 0 is loaded first, so a rig without facings can copy it into the other slots.
        if (d > 0 && !fourFacings) {
            f.set[d] = f.set[0];
            f.fx[d] = f.fx[0];
            continue;
        }
        name.assign(spriteFolder).append("/").append(kDirs[d]);
        const size_t base = name.size();
        if (fresh) f.set[d] = platform::Resources::Load<platform::Sprite>(name.append(frame));
        if (fx) {
            name.resize(base);
            // The "Fx" goes between clip name and number: for folder "Hero" and frame "Attack3"
            // the side picture is "Hero/SideAttack3" and its trail "Hero/SideAttackFx3".
            name.append(frame, 0, cut).append("Fx").append(frame, cut);
            f.fx[d] = platform::Resources::Load<platform::Sprite>(name);
        }
    }
    // Set even when no trail picture was found, so a missing one is not looked up again on each
    // showing.
    f.fxLoaded = fx;
    return f;
}

void CharacterRig::Show() {
    if (frame_.empty() || spriteFolder.empty()) return;
    const bool side = fourFacings && (facing_ == Facing::Left || facing_ == Facing::Right);
    // Slot 0 is down, 1 up and 2 side. Left and right share the side pictures, and left is
    // mirrored by flipX.
    const int set = !fourFacings ? 0 : facing_ == Facing::Up ? 1 : side ? 2 : 0;
    const Frames& f = FramesFor(frame_);
    shown_ = f.set[set];
    if (body) {
        body->sprite = shown_;
        body->flipX = side && facing_ == Facing::Left;
    }
    // The table is shared: its trails show only on rigs whose clip has one.
    const RigClip* clip = ClipOf(frame_);
    static const std::shared_ptr<platform::Sprite> kNoTrail;
    const std::shared_ptr<platform::Sprite>& fx = clip && clip->fx ? f.fx[set] : kNoTrail;
    // The trail object is made when the first trail is due. After that this also runs for frames
    // without one, to clear the last trail.
    if (fx || fxView_) {
        if (!fxView_) {
            auto* g = platform::GameObject::Create("Trail", &transform());
            // Over the body and its gear; facing up the blade passes behind the head.
            fxView_ = g->AddComponent<platform::SpriteRenderer>();
        }
        fxView_->sprite = fx;
        fxView_->flipX = body && body->flipX;
        // With the body at order 10 the gear lies at 11 to 14 and the trail at 16, or at 9 when
        // facing up.
        fxView_->sortingOrder = (body ? body->sortingOrder : 0) + (facing_ == Facing::Up ? -1 : 6);
    }
    // Comes after the trail, because ShowWorn hides the held weapon according to the trail's
    // current sprite.
    ShowWorn();
}

namespace {
// Drawn over the body in this order: armour, helmet, shield, then what is in the hand.
constexpr int kWornOrder[kWornParts] = {1, 2, 3, 4, 4};
// Indexed by WornPart, so the order must match that enum. WornView also uses these names to find
// the children again.
constexpr const char* kWornNames[kWornParts] = {"WornArmor", "WornHelmet", "WornShield",
                                                "WornWeapon", "WornBow"};
}  // namespace

// Const for its callers, yet it fills the cache of views: first from a child of the right name,
// otherwise with a new one.
platform::SpriteRenderer* CharacterRig::WornView(WornPart part) const {
    const int i = static_cast<int>(part);
    if (!wornViews_[i]) {
        auto* self = const_cast<CharacterRig*>(this);
        // A copied rig finds the looks copied with its hierarchy.
        for (platform::Transform* t : transform().children())
            if (t->gameObject()->name == kWornNames[i])
                self->wornViews_[i] = t->gameObject()->GetComponent<platform::SpriteRenderer>();
        if (!wornViews_[i]) {
            auto* g = platform::GameObject::Create(kWornNames[i], &transform());
            self->wornViews_[i] = g->AddComponent<platform::SpriteRenderer>();
        }
    }
    return wornViews_[i].get();
}

// An empty id takes the part off and leaves the other hand slot alone. Putting on a bow clears the
// weapon, and the other way round.
void CharacterRig::Equip(WornPart part, const std::string& id) {
    const int i = static_cast<int>(part);
    worn_[i] = id;
    // One hand: a bow and a sword are never held together.
    if (!id.empty() && part == WornPart::Bow) worn_[static_cast<int>(WornPart::Weapon)].clear();
    if (!id.empty() && part == WornPart::Weapon) worn_[static_cast<int>(WornPart::Bow)].clear();
    // Forgets which gear pictures are loaded; ShowWorn fetches them again, each when its direction
    // is first shown.
    for (auto& sets : wornLoaded_)
        for (bool& loaded : sets) loaded = false;
    ShowWorn();
}

void CharacterRig::ShowWorn() {
    const bool side = fourFacings && (facing_ == Facing::Left || facing_ == Facing::Right);
    static const char* const kDirs[3] = {"Down", "Up", "Side"};
    const int dir = !fourFacings ? 0 : facing_ == Facing::Up ? 1 : side ? 2 : 0;
    for (int i = 0; i < kWornParts; ++i) {
        // A part that was never worn gets no object. One that was taken off keeps its object and
        // just loses its picture.
        if (worn_[i].empty() && !wornViews_[i]) continue;
        platform::SpriteRenderer* r = WornView(static_cast<WornPart>(i));
        if (worn_[i].empty()) {
            r->sprite.reset();
            continue;
        }
        // A fallen body lies without its gear; the blade's trail stands in for the
        // held weapon while it swings.
        if (state_ == kDeath) {
            r->sprite.reset();
            continue;
        }
        const bool hand =
            i == static_cast<int>(WornPart::Weapon) || i == static_cast<int>(WornPart::Bow);
        // Applies to the weapon and the bow; armour, helmet and shield stay visible during a
        // swing.
        if (hand && fxView_ && fxView_->sprite) {
            r->sprite.reset();
            continue;
        }
        // The flag is kept apart from the picture, so gear without a picture for this direction is
        // looked up once, not at every frame.
        if (!wornLoaded_[i][dir]) {
            wornLooks_[i][dir] =
                platform::Resources::Load<platform::Sprite>("Gear/" + worn_[i] + "/" + kDirs[dir]);
            wornLoaded_[i][dir] = true;
        }
        r->sprite = wornLooks_[i][dir];
        r->flipX = side && facing_ == Facing::Left;
        r->sortingOrder = (body ? body->sortingOrder : 0) + kWornOrder[i];
    }
}

}  // namespace combat
