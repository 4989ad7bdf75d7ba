/*
 * Builds the combat objects and attack buttons of the battle, and the overlay in which the player
 * rearranges the controls. Real buttons and editor copies both take their place and size from
 * kHudControls, so the two agree. BuildAttackButtons hands the parts of every button to one
 * AttackButtons component, filed by index. OpenControlsEditor lays a ControlCopy of each entry
 * over a dim, then adds a bar whose buttons call the ControlLayoutEditor.
 */
#include "scenes/CombatViews.h"

#include <functional>
#include <string>
#include <string_view>

#include "combat/ActiveSpellManager.h"
#include "combat/AttackButtons.h"
#include "combat/CombatTemplates.h"
#include "combat/ControlLayout.h"
#include "combat/ControlLayoutEditor.h"
#include "combat/PassiveSpell.h"
#include "combat/SpellEffects.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiBuild.h"

namespace scenes {

using namespace platform;

namespace {

// A square part of an attack button, centred at pos; it lets presses through.
UIImage* Picture(Transform* parent, const char* name, Vec2 pos, float size,
                 std::string_view sprite) {
    UIImage* img = ui::Picture(parent, name, sprite);
    ui::RT(img)->Place({0.5f, 0.5f}, pos, {size, size});
    img->raycastTarget = false;
    return img;
}

struct Slot {
    Vec2 at;     // centre, from the screen's bottom-right corner
    float size;  // canvas units
    float icon;  // icon size: whole multiples of its 32 texels
};

// The basic attack, then the four slots (kHudControls 1..5).
Slot SlotOf(int i) {
    // Entry 0 is the joystick, hence the shift by one: the basic attack (i = 0) reads entry 1 and
    // the last slot (i = 4) entry 5.
    const HudControl& c = kHudControls[static_cast<size_t>(i + 1)];
    // Only the width is read, so buttons are square. Icons are 3 x 32 = 96 units for the basic
    // attack and 2 x 32 = 64 for a slot.
    return {c.position, c.size.x, i == 0 ? 96.0f : 64.0f};
}

}  // namespace

void BuildCombat() {
    auto* caster =
        GameObject::Create("ActiveSpellManager")->AddComponent<combat::ActiveSpellManager>();
    (void)caster;
    auto* effects = GameObject::Create("SpellEffects")->AddComponent<combat::SpellEffects>();
    // The effect's number is its position in Spell, so the paths must be pushed in counting order.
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
        const Slot s = SlotOf(i);
        // The battle scene finds these objects by the path Canvas/AttackButtons/ plus the name in
        // kHudControls. A name that differs from its entry is skipped there without a message, and
        // the button then takes no part in the player's layout.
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
            // The glow is 26 units larger than the button, so 13 show on every side. It is made
            // before the other children because later siblings draw over earlier ones: base, icon,
            // shade, rim, then the seconds.
            UIImage* glow =
                Picture(&b->transform(), "Highlight", {0, 0}, s.size + 26, "UI/SkillGlow");
            ab->BGLerp[static_cast<size_t>(i - 1)] = glow;
        }
        UIImage* base = Picture(&b->transform(), "Image", {0, 0}, s.size, "UI/SkillBase");
        UIImage* icon = Picture(&b->transform(), "Image1", {0, 0}, s.icon, "");
        UIImage* sh = Picture(&b->transform(), "Shade", {0, 0}, s.size - 8, "UI/SkillShade");
        sh->type = ImageType::Filled;
        sh->fillMethod = FillMethod::Radial360;
        sh->fillOrigin = FillOrigin::kRadialTop;
        sh->fillClockwise = false;
        // The shade starts inactive, so a new button looks ready until something turns the shade
        // on.
        sh->gameObject()->SetActive(false);
        // The lit rim is the cooldown dial: it sweeps round as the spell recharges,
        // and takes the presses.
        UIImage* rim = Picture(&b->transform(), "Cooldown", {0, 0}, s.size, "UI/SkillRim");
        rim->type = ImageType::Filled;
        rim->fillMethod = FillMethod::Radial360;
        rim->fillOrigin = FillOrigin::kRadialTop;
        // Picture switched this off. The halo and the other parts let presses through, so without
        // this line the Button on the rim would get none.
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
        // Two index schemes meet here: icon, shade and seconds are filed under i, with the basic
        // attack at 0, while BGLerp and specialAttack hold only the slots, under i - 1. Slot 1 is
        // therefore imageSkill[1] but specialAttack[0].
        if (i == 0) {
            ab->defaultAttackBG = rim;
            ab->basicParts = {halo, base, icon};
        } else {
            ab->specialAttack[static_cast<size_t>(i - 1)] = rim;
        }
    }
}

}  // namespace scenes

namespace scenes {

namespace {

constexpr int kControlsEditorOrder = 45;  // over the settings panel it is opened from

UIImage* EditorImage(Transform* parent, const char* name, std::string_view sprite, Vec2 anchor,
                     Vec2 pos, Vec2 size) {
    UIImage* img = ui::Picture(parent, name, sprite);
    ui::RT(img)->Place(anchor, pos, size);
    return img;
}

// A label over all of its parent.
Text* EditorLabel(Transform* parent, const char* name, const std::string& text, int size,
                  Color color) {
    Text* t = ui::Label(parent, name, text, size, color);
    ui::RT(t)->Stretch();
    return t;
}

Text* EditorButton(Transform* parent, const char* name, const char* text, Vec2 pos, float width,
                   std::function<void()> onClick) {
    // The anchor is the middle of the parent's top edge, so pos.x counts from the middle and a
    // negative pos.y goes down.
    UIImage* face = EditorImage(parent, name, "UI/Button", {0.5f, 1}, pos, {width, 64});
    ui::MakeButton(face, std::move(onClick));
    Text* t = EditorLabel(&face->transform(), "label", text, 26, Color::Rgb(250, 236, 200));
    t->bold = true;
    return t;
}

// A copy of one control, where it stands, with its corner grip.
void ControlCopy(Transform* root, combat::ControlLayoutView* view, const HudControl& c) {
    const std::string name = c.name;
    const bool stick = name == "Joystick", map = name == "MapButton";
    const bool potion = name == "HealthPotion";
    // Any name other than the three tested gets the look of an attack button, so a new kind of
    // control needs its own case here and in the parts below.
    const char* sprite = stick    ? "UI/JoystickBase"
                         : map    ? "UI/Button"
                         : potion ? "UI/PotionButton"
                                  : "UI/SkillBase";
    UIImage* img = EditorImage(root, c.name, sprite, c.anchor, c.position, c.size);
    auto* rt = img->gameObject()->GetComponent<RectTransform>();
    // The position is measured to the pivot, so the copy needs the entry's own pivot to stand
    // where the real control does.
    rt->pivot = c.pivot;
    if (stick) {
        // The knob, like the rim below, lets presses through, so a drag that starts on it reaches
        // the handle on the copy itself.
        EditorImage(&img->transform(), "Knob", "UI/JoystickKnob", {0.5f, 0.5f}, {0, 0}, {96, 96})
            ->raycastTarget = false;
    } else if (map) {
        EditorLabel(&img->transform(), "Text", "Map", 28, Color::Rgb(246, 226, 170))->bold = true;
    } else if (!potion) {
        EditorImage(&img->transform(), "Rim", "UI/SkillRim", {0.5f, 0.5f}, {0, 0}, c.size)
            ->raycastTarget = false;
    }
    // Two handles share one control name: this one on the picture moves it, the one on the grip
    // resizes it. Both get the width from kHudControls as homeWidth, not a width the player has
    // chosen.
    auto* move = img->gameObject()->AddComponent<combat::ControlHandle>();
    move->control = name;
    move->homeWidth = c.size.x;
    UIImage* grip =
        EditorImage(&img->transform(), "Grip", "UI/JoystickKnob", {1, 1}, {0, 0}, {44, 44});
    // Centres the grip on the copy's top right corner, so half of its 44 units stick out each way;
    // as a child it follows the copy when that moves.
    grip->gameObject()->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    auto* resize = grip->gameObject()->AddComponent<combat::ControlHandle>();
    resize->control = name;
    resize->resize = true;
    resize->homeWidth = c.size.x;
    // Registered under the same name as the real control in the battle scene, so both views refer
    // to a control alike.
    view->Add(c.name, rt);
}

}  // namespace

void OpenControlsEditor() {
    // A second call while the editor is open does nothing, so there is one overlay and the unsaved
    // changes in it stay.
    if (combat::ControlLayoutEditor::instance) return;
    GameObject* root = ui::OverlayCanvas("ControlsEditor", kControlsEditorOrder);
    // The dim takes every press that misses a control.
    GameObject* dim = GameObject::Create("Dim", &root->transform());
    // Made before the copies and the bar, so it lies beneath them and leaves their presses alone.
    dim->AddComponent<RectTransform>()->Stretch();
    dim->AddComponent<UIImage>()->color = Color::Rgb(8, 6, 12, 150);

    auto* view = root->AddComponent<combat::ControlLayoutView>();
    for (const HudControl& c : kHudControls) ControlCopy(&root->transform(), view, c);

    auto* editor = root->AddComponent<combat::ControlLayoutEditor>();
    editor->preview = Ref<combat::ControlLayoutView>(view);
    // The button callbacks capture this Ref instead of the raw pointer, so each can check that the
    // editor still exists before calling it.
    Ref<combat::ControlLayoutEditor> self(editor);

    // The bar at the top: what to do, and the buttons.
    UIImage* bar =
        EditorImage(&root->transform(), "Bar", "UI/DialogFrame", {0.5f, 1}, {0, -12}, {860, 200});
    // With the pivot on the top edge, y = -12 leaves a gap of 12 units between the screen's top
    // and the bar.
    bar->gameObject()->GetComponent<RectTransform>()->pivot = {0.5f, 1};
    Transform* b = &bar->transform();
    Text* title = EditorLabel(b, "Title", "Edit controls", 34, Color::Rgb(226, 189, 98));
    title->bold = true;
    // EditorLabel stretched the title over the whole bar; Place gives it a box of its own, so that
    // title, hint and buttons sit in separate rows.
    title->gameObject()->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -36}, {800, 44});
    Text* hint =
        EditorLabel(b, "Hint", "Drag a control to move it; drag its corner grip to resize it.", 22,
                    Color::Rgb(244, 232, 206));
    hint->gameObject()->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -76}, {800, 30});
    // The row is tight: in the 860 wide bar, which runs from -430 to 430, Floating spans -400 to
    // -60, Reset -50 to 100, Cancel 110 to 270 and Save 280 to 430. A wider button or a fifth one
    // means moving the others.
    editor->floatingLabel =
        Ref<Text>(EditorButton(b, "Floating", "Floating joystick: Off", {-230, -144}, 340, [self] {
            if (self) self->ToggleFloating();
        }));
    EditorButton(b, "Reset", "Reset", {25, -144}, 150, [self] {
        if (self) self->Reset();
    });
    EditorButton(b, "Cancel", "Cancel", {190, -144}, 160, [self] {
        if (self) self->Cancel();
    });
    EditorButton(b, "Save", "Save", {355, -144}, 150, [self] {
        if (self) self->Save();
    });
}

}  // namespace scenes
