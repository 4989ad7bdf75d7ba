#include "combat/CharacterRig.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"

namespace combat {

using platform::AnimationClip;
using platform::AnimatorController;

std::shared_ptr<AnimatorController> CharacterRig::MakeController(int idleFrames, int runFrames,
                                                                 float idleFps, float runFps) {
    auto frames = [](const char* what, int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(what + std::to_string(i));
        return out;
    };
    AnimationClip idle{
        .name = "Idle", .length = idleFps > 0 ? idleFrames / idleFps : 0, .loop = true};
    idle.sprites = frames("Idle", idleFrames);
    idle.frameRate = idleFps;
    AnimationClip run{.name = "Run", .loop = true};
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
    c->transitions = {
        {.from = "Idle", .to = "Run", .conditions = {{ConditionMode::Equals, "State", kRun}}},
        {.from = "Run", .to = "Idle", .conditions = {{ConditionMode::NotEqual, "State", kRun}}},
    };
    return c;
}

void CharacterRig::Awake() {
    if (!body) body = GetComponent<platform::SpriteRenderer>();
    // Always this object's own animator (a copied rig must not drive the original's).
    animator_ = GetComponent<platform::Animator>();
    if (!animator_)
        animator_ = gameObject()->AddComponent<platform::Animator>(
            MakeController(idleFrames, runFrames, idleFps, runFps));
    animator_->SetInteger("State", state_);
    // Neighbours should not breathe in step: start the loop at a phase of the cell.
    const platform::Vec3 p = transform().position();
    const float phase = std::fabs(std::fmod(p.x * 0.37f + p.y * 0.61f, 1.0f));
    animator_->Play(state_ == kRun ? "Run" : "Idle", phase);
    platform::Ref<CharacterRig> self(this);
    animator_->SetSpriteTarget([self](const std::string& frame) {
        if (!self) return;
        self->frame_ = frame;
        self->Show();
    });
}

void CharacterRig::SetState(int state) {
    if (state != kRun) state = kIdle;
    state_ = state;
    if (animator_) animator_->SetInteger("State", state);
}

void CharacterRig::SetFacing(Facing f) {
    if (f == facing_) return;
    facing_ = f;
    Show();
}

void CharacterRig::Show() {
    if (frame_.empty() || spriteFolder.empty()) return;
    const bool side = fourFacings && (facing_ == Facing::Left || facing_ == Facing::Right);
    const char* dir = !fourFacings ? "Down" : facing_ == Facing::Up ? "Up" : side ? "Side" : "Down";
    shown_ = platform::Resources::Load<platform::Sprite>(spriteFolder + "/" + dir + frame_);
    if (body) {
        body->sprite = shown_;
        body->flipX = side && facing_ == Facing::Left;
    }
    ShowWorn();
}

namespace {
// Drawn over the body in this order: armour, helmet, shield, then what is in the hand.
constexpr int kWornOrder[kWornParts] = {1, 2, 3, 4, 4};
constexpr const char* kWornNames[kWornParts] = {"WornArmor", "WornHelmet", "WornShield",
                                                "WornWeapon", "WornBow"};
}  // namespace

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

void CharacterRig::Equip(WornPart part, const std::string& id) {
    const int i = static_cast<int>(part);
    worn_[i] = id;
    // One hand: a bow and a sword are never held together.
    if (!id.empty() && part == WornPart::Bow) worn_[static_cast<int>(WornPart::Weapon)].clear();
    if (!id.empty() && part == WornPart::Weapon) worn_[static_cast<int>(WornPart::Bow)].clear();
    ShowWorn();
}

void CharacterRig::ShowWorn() {
    const bool side = fourFacings && (facing_ == Facing::Left || facing_ == Facing::Right);
    const char* dir = !fourFacings ? "Down" : facing_ == Facing::Up ? "Up" : side ? "Side" : "Down";
    for (int i = 0; i < kWornParts; ++i) {
        if (worn_[i].empty() && !wornViews_[i]) continue;
        platform::SpriteRenderer* r = WornView(static_cast<WornPart>(i));
        if (worn_[i].empty()) {
            r->sprite.reset();
            continue;
        }
        r->sprite = platform::Resources::Load<platform::Sprite>("Gear/" + worn_[i] + "/" + dir);
        r->flipX = side && facing_ == Facing::Left;
        r->sortingOrder = (body ? body->sortingOrder : 0) + kWornOrder[i];
    }
}

}  // namespace combat
