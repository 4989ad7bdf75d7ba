#include "scenes/CombatViews.h"

#include <string>

#include "combat/ActiveSpellManager.h"
#include "combat/AttackButtons.h"
#include "combat/CombatTemplates.h"
#include "combat/PassiveSpell.h"
#include "combat/SpellEffects.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace scenes {

using namespace platform;

namespace {

UIImage* Picture(Transform* parent, const char* name, Vec2 pos, float size, const char* sprite) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, pos, {size, size});
    auto* img = g->AddComponent<UIImage>();
    if (sprite) img->sprite = Resources::Load<Sprite>(sprite);
    img->raycastTarget = false;
    return img;
}

struct Slot {
    Vec2 at;     // centre, from the screen's bottom-right corner
    float size;  // canvas units
    float icon;  // icon size: whole multiples of its 32 texels
};

// The basic attack large in the corner, the four slots on an arc around it.
constexpr Slot kSlots[5] = {
    {{-140, 140}, 168, 96}, {{-314, 125}, 112, 64}, {{-283, 240}, 112, 64},
    {{-185, 309}, 112, 64}, {{-58, 294}, 112, 64},
};

}  // namespace

void BuildCombat() {
    auto* caster =
        GameObject::Create("ActiveSpellManager")->AddComponent<combat::ActiveSpellManager>();
    (void)caster;
    auto* effects = GameObject::Create("SpellEffects")->AddComponent<combat::SpellEffects>();
    for (int i = 0; i < combat::kHitEffects; ++i)
        effects->Spell.push_back("Prefab/Effect/Hit" + std::to_string(i));
    GameObject::Create("PassiveSpell")->AddComponent<combat::PassiveSpell>();
    combat::BuildHitsCanvas(-1);
}

void BuildAttackButtons(GameObject* canvas) {
    GameObject* root = GameObject::Create("AttackButtons", &canvas->transform());
    root->AddComponent<RectTransform>()->Stretch();
    auto* ab = root->AddComponent<combat::AttackButtons>();
    for (int i = 0; i < 5; ++i) {
        const Slot& s = kSlots[i];
        GameObject* b = GameObject::Create(i == 0 ? "Basic" : ("Slot" + std::to_string(i)).c_str(),
                                           &root->transform());
        auto* rt = b->AddComponent<RectTransform>();
        rt->Place({1, 0}, s.at, {s.size, s.size});
        rt->pivot = {0.5f, 0.5f};  // s.at is the centre
        // A soft dark halo behind the button, so it reads over any floor.
        auto* halo = b->AddComponent<UIImage>();
        halo->sprite = Resources::Load<Sprite>("UI/SkillHalo");
        halo->raycastTarget = false;
        if (i > 0) {
            UIImage* glow =
                Picture(&b->transform(), "Highlight", {0, 0}, s.size + 26, "UI/SkillGlow");
            ab->BGLerp[static_cast<size_t>(i - 1)] = glow;
        }
        UIImage* base = Picture(&b->transform(), "Image", {0, 0}, s.size, "UI/SkillBase");
        UIImage* icon = Picture(&b->transform(), "Image1", {0, 0}, s.icon, nullptr);
        UIImage* sh = Picture(&b->transform(), "Shade", {0, 0}, s.size - 8, "UI/SkillShade");
        sh->type = ImageType::Filled;
        sh->fillMethod = FillMethod::Radial360;
        sh->fillOrigin = FillOrigin::kRadialTop;
        sh->fillClockwise = false;
        sh->gameObject()->SetActive(false);
        // The lit rim is the cooldown dial: it sweeps round as the spell recharges,
        // and takes the presses.
        UIImage* rim = Picture(&b->transform(), "Cooldown", {0, 0}, s.size, "UI/SkillRim");
        rim->type = ImageType::Filled;
        rim->fillMethod = FillMethod::Radial360;
        rim->fillOrigin = FillOrigin::kRadialTop;
        rim->raycastTarget = true;
        auto* button = rim->gameObject()->AddComponent<Button>();
        button->targetGraphic = Ref<Graphic>(rim);
        button->colors.pressedColor = Color::Rgb(255, 214, 150);
        GameObject* cd = GameObject::Create("Seconds", &b->transform());
        cd->AddComponent<RectTransform>()->Stretch();
        auto* t = cd->AddComponent<Text>();
        t->fontSize = i == 0 ? 44 : 34;
        t->bold = true;
        t->alignment = TextAnchor::MiddleCenter;
        t->color = Color::Rgb(255, 246, 226);
        t->raycastTarget = false;

        ab->imageSkill[static_cast<size_t>(i)] = icon;
        ab->shade[static_cast<size_t>(i)] = sh;
        ab->cooldownText[static_cast<size_t>(i)] = t;
        if (i == 0) {
            ab->defaultAttackBG = rim;
            ab->basicParts = {halo, base, icon};
        } else {
            ab->specialAttack[static_cast<size_t>(i - 1)] = rim;
        }
    }
}

}  // namespace scenes
