/*
 * Runs the five attack buttons, whose dials hold the cooldown state as a fill from 0 to 1.
 * CastFrom empties a dial, Update refills it over the spell's cooldown and enables the button once
 * it is full, and a click asks the scene's caster to start the cast. Two separate switches bar a
 * button: enabled follows the dial, interactable follows whether an open slot has a spell.
 * SetColorSkillButton marks open slots by alpha and GetIcon reads that alpha back, so the colours
 * must be set before the icons.
 */
#include "combat/AttackButtons.h"

#include <cmath>
#include <string>

#include "combat/ActiveSpellManager.h"
#include "combat/Character.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/render/ProceduralSprite.h"
#include "platform/render/Sprite.h"

namespace combat {

using platform::Color;
using platform::Sprite;
using platform::UIImage;

bool AttackButtons::isLerpBG = false;
AttackButtons* AttackButtons::instance = nullptr;

namespace {

const platform::ClassState::Registrar kReset("combat::AttackButtons", [] {
    AttackButtons::isLerpBG = false;
    AttackButtons::instance = nullptr;
});

// Blanks an icon without touching its alpha, which GetIcon reads as the sign of an open slot.
const std::shared_ptr<Sprite>& Invisible() {
    static const std::shared_ptr<Sprite> s = platform::ProceduralSprite::Solid(Color::Clear());
    return s;
}

void SetAlpha(UIImage* img, float a) {
    if (img) img->color = {1, 1, 1, a};
}

float PingPong(double t, float length) {
    const double m = std::fmod(t, 2.0 * length);
    return static_cast<float>(m <= length ? m : 2.0 * length - m);
}

}  // namespace

// The class matters only for spell 0, which has two pictures. Ids outside 0..10 get the clear
// sprite, and a load that gives nothing is tried again on the next call.
std::shared_ptr<Sprite> AttackButtons::IconFor(int spell, int heroClass) {
    static std::array<std::shared_ptr<Sprite>, kSpellCount + 1> cache;
    if (spell < 0 || spell >= kSpellCount) return Invisible();
    // Slot 0 of the cache is the warrior's slash, kSpellCount the archer's shot.
    const size_t i = spell == 0 && heroClass == kArcher ? kSpellCount : static_cast<size_t>(spell);
    if (!cache[i]) {
        const std::string name = i == kSpellCount ? "Spells/IconShot"
                                 : i == 0         ? "Spells/IconSlash"
                                                  : "Spells/Icon" + std::to_string(spell);
        cache[i] = platform::Resources::Load<Sprite>(name);
    }
    return cache[i];
}

std::shared_ptr<Sprite> AttackButtons::LockSprite() {
    static std::shared_ptr<Sprite> s;
    if (!s) s = platform::Resources::Load<Sprite>("Spells/Lock");
    return s;
}

// Button 0 and numbers outside 1..4 count as never locked. A slot opens when lvlMax equals its
// level, not one above it.
bool AttackButtons::SlotLocked(int slot, int lvlMax) {
    if (slot < 1 || slot > 4) return false;
    return lvlMax < lvlOpen[static_cast<size_t>(slot - 1)];
}

// specialAttack and BGLerp hold only the special slots, so button 1 is at index 0. imageSkill,
// shade and cooldownText are indexed by the button number itself.
UIImage* AttackButtons::CooldownImage(int button) const {
    if (button == 0) return defaultAttackBG.get();
    if (button >= 1 && button <= 4) return specialAttack[static_cast<size_t>(button - 1)].get();
    return nullptr;
}

platform::Button* AttackButtons::ButtonOf(int button) const {
    UIImage* img = CooldownImage(button);
    return img ? img->GetComponent<platform::Button>() : nullptr;
}

void AttackButtons::Awake() {
    instance = this;
    for (auto& h : BGLerp)
        if (h) h->gameObject()->SetActive(false);
    // The listener looks the caster up at the press, not now, so it may be created later or be
    // replaced; without one the press does nothing.
    for (int i = 0; i < kButtonCount; ++i)
        if (platform::Button* b = ButtonOf(i))
            b->onClick.AddListener([i] {
                if (ActiveSpellManager* m = ActiveSpellManager::instance) m->StartAnim(i);
            });
}

void AttackButtons::OnDestroy() {
    // Another component may have taken over instance already, and that one must stay.
    if (instance == this) instance = nullptr;
}

void AttackButtons::Start() {
    if (!Character) Character = combat::Character::Hero();
    if (defaultAttackBG) defaultAttackBG->fillAmount = 1;
    SetColorSkillButton();
}

void AttackButtons::CastFrom(int button) {
    if (UIImage* img = CooldownImage(button)) img->fillAmount = 0;
}

// Sets the lock look only. An opened slot gets its alpha back here, while its lock picture is
// replaced by the next GetIcon.
void AttackButtons::SetColorSkillButton() {
    for (int slot = 1; slot <= 4; ++slot) {
        UIImage* img = specialAttack[static_cast<size_t>(slot - 1)].get();
        UIImage* icon = imageSkill[static_cast<size_t>(slot)].get();
        if (SlotLocked(slot, core::GameManager::lvlMax)) {
            SetAlpha(img, 0.35f);
            SetAlpha(icon, 0.35f);
            if (icon) icon->sprite = LockSprite();
        } else {
            SetAlpha(img, 1);
            SetAlpha(icon, 1);
        }
    }
}

void AttackButtons::GetIcon() {
    const int cls = ActiveSpellManager::heroClass;
    if (UIImage* icon = imageSkill[0].get())
        icon->sprite = IconFor(ActiveSpellManager::skillId[0], cls);
    for (int slot = 1; slot <= 4; ++slot) {
        UIImage* icon = imageSkill[static_cast<size_t>(slot)].get();
        platform::Button* b = ButtonOf(slot);
        const int spell = ActiveSpellManager::skillId[static_cast<size_t>(slot)];
        const bool open = icon && icon->color.a >= 1;
        // Spell 0 belongs to the basic button, so in a special slot it means empty.
        if (open && spell != 0) {
            icon->sprite = IconFor(spell, cls);
            if (b) b->interactable = true;
        } else {
            // A locked slot keeps showing its lock; an empty one shows nothing.
            if (icon && (open || !SlotLocked(slot, core::GameManager::lvlMax)))
                icon->sprite = Invisible();
            if (b) b->interactable = false;
        }
    }
}

void AttackButtons::LerpBG(int mode) {
    if (mode == 1) {
        isLerpBG = true;
        for (int slot = 1; slot <= 4; ++slot) {
            UIImage* h = BGLerp[static_cast<size_t>(slot - 1)].get();
            platform::Button* b = ButtonOf(slot);
            // enabled is the cooldown switch set in Update, so a slot still cooling gets no
            // highlight. interactable is not asked, so an open slot without a spell is highlighted
            // too. The choice is made once per call and not renewed while the highlight runs.
            const bool usable = !SlotLocked(slot, core::GameManager::lvlMax) && b && b->enabled();
            if (h) h->gameObject()->SetActive(usable);
        }
        for (auto& p : basicParts)
            if (p) p->color.a = 0.25f;
    } else if (mode == 0) {
        isLerpBG = false;
        for (auto& h : BGLerp)
            if (h) h->gameObject()->SetActive(false);
        for (auto& p : basicParts)
            if (p) p->color.a = 1;
    } else {
        platform::log::Warn("LerpBG: no mode " + std::to_string(mode));
    }
}

void AttackButtons::Update() {
    const float dt = platform::Time::deltaTime();
    if (isLerpBG) {
        // The highlight goes from white to full red and back every two seconds.
        const float w = PingPong(platform::Time::time(), 1);
        for (auto& h : BGLerp)
            if (h) h->color = {1, 1 - w, 1 - w, 1};
    }
    for (int i = 0; i < kButtonCount; ++i) {
        UIImage* img = CooldownImage(i);
        if (!img) continue;
        // The switch is set before the dial grows, so a button opens on the frame after its dial
        // becomes full.
        if (platform::Button* b = img->GetComponent<platform::Button>())
            b->SetEnabled(img->fillAmount >= 1);
        // Button 0 runs on spell 0's cooldown whatever skillId[0] holds. An id out of range also
        // falls back to that cooldown.
        const int spell = i == 0 ? 0 : ActiveSpellManager::skillId[static_cast<size_t>(i)];
        const float cd = ActiveSpellManager::specialCD[static_cast<size_t>(
            spell >= 0 && spell < kSpellCount ? spell : 0)];
        // With a cooldown of 8 s and a frame of 0.02 s the dial gains 0.0025, so it is full after
        // 400 frames. A cooldown of 0 fills it at once and avoids the division. A full dial
        // overshoots here and the next line brings it back to 1.
        if (img->fillAmount <= 1) img->fillAmount = cd > 0 ? img->fillAmount + dt / cd : 1;
        if (img->fillAmount > 1) img->fillAmount = 1;
        if (UIImage* sh = shade[static_cast<size_t>(i)].get()) {
            sh->fillAmount = 1 - img->fillAmount;
            if (sh->gameObject()->activeSelf() != (img->fillAmount < 1))
                sh->gameObject()->SetActive(img->fillAmount < 1);
        }
        // Whole seconds left over the dial, rebuilt only when the number changes.
        if (platform::Text* t = cooldownText[static_cast<size_t>(i)].get()) {
            const ActiveSpellManager* m = ActiveSpellManager::instance;
            const float left = m && spell >= 0 && spell < kSpellCount
                                   ? m->specialTimer[static_cast<size_t>(spell)]
                                   : 0;
            // Rounded up: 2.3 s left shows 3, and under one second the text is empty. The number
            // comes from the caster's timer, not from the dial, so without a caster none is shown.
            const int secs =
                img->fillAmount < 1 && left >= 1 ? static_cast<int>(std::ceil(left)) : 0;
            if (secs != shownSeconds_[static_cast<size_t>(i)]) {
                shownSeconds_[static_cast<size_t>(i)] = secs;
                t->text = secs > 0 ? std::to_string(secs) : std::string();
            }
        }
    }
    // In the battle scene this leaves the lock look as it was last set; elsewhere a change of
    // lvlMax shows in the same frame.
    if (platform::SceneManager::GetActiveSceneName() != core::kBattleScene) SetColorSkillButton();
    // A key presses the button instead of calling StartAnim itself, so a button that is absent
    // ignores its key.
    for (int i = 0; i < kButtonCount; ++i)
        if (platform::Input::GetKeyDown(kKeys[static_cast<size_t>(i)]))
            if (platform::Button* b = ButtonOf(i)) b->Press();
}

void AttackButtons::LateUpdate() {
    // Runs after Update has set the colours, and each frame, so a changed spell, class or lock
    // shows without anyone having to report it.
    GetIcon();
}

}  // namespace combat
