/*
 * Builds the hero statistics panel in code and fills it with the current combat values. Build()
 * creates the object tree and stores its lines and icons in the component; OpenPanel() later puts
 * the texts from Compute() into those lines and copies the equipment pictures into the icons.
 * Values are read only on opening, so a panel left open keeps the old ones.
 */
#include "hub/PanelStats.h"

#include "combat/ActiveSpellManager.h"
#include "core/NumberFormat.h"
#include "items/InventoryShop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "presentation/VT.h"

namespace hub {

using namespace platform;
using combat::ActiveSpellManager;
using presentation::VT;

Ref<PanelStats> PanelStats::instance;

// Gathers the numbers from ActiveSpellManager's statics and touches no widget, so it works without
// a built panel.
PanelStats::Texts PanelStats::Compute() {
    const float armor = ActiveSpellManager::Armor(ActiveSpellManager::heroClass);
    const float dodge = ActiveSpellManager::Dodge();
    Texts t;
    t.health =
        "Health: <color=green>" + VT::StringTransformation(ActiveSpellManager::StartHealth());
    t.damage = "Basic Damage: <color=#FF7300>" +
               VT::StringTransformation(ActiveSpellManager::BasicDamage());
    t.strength =
        "Strength: <color=#FF3E88>" + VT::StringTransformation(ActiveSpellManager::mainDamage);
    t.defense = "Defense: <color=#4BB0FD>" + VT::StringTransformation(ActiveSpellManager::mainDef);
    t.agility =
        "Agility: <color=#00FF3D>" + VT::StringTransformation(ActiveSpellManager::mainAgility);
    t.intelligence = "Intelligence: <color=#426EFF>" +
                     VT::StringTransformation(ActiveSpellManager::mainIntellect);
    t.armor = "Armor: <color=#C25DF8>" + VT::StringTransformation(armor);
    // The capped text spells out 27%, so it does not follow kMaxDodge: a new cap needs a new text
    // here.
    t.dodge = dodge < ActiveSpellManager::kMaxDodge
                  ? "Dodge Chance: <color=#D2FF00>" + core::NumberFormat::Custom(dodge, "0.#") + "%"
                  : "Dodge Chance: <color=#D2FF00>27%</color> (MAX)";
    return t;
}

void PanelStats::Awake() {
    instance = Ref<PanelStats>(this);
    if (Panel) Panel->SetActive(false);
}

void PanelStats::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void PanelStats::OpenPanel() {
    Texts t = Compute();
    // The order decides what each line shows: entry i goes to lines[i], so the list needs at least
    // as many entries as there are lines. The pointers lead into `t`, which must outlive the loop.
    const std::string* all[] = {&t.health,  &t.damage,       &t.strength, &t.defense,
                                &t.agility, &t.intelligence, &t.armor,    &t.dodge};
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i]) lines[i]->text = *all[i];
    // The pictures the equipment panel's slots show now.
    if (auto shop = items::InventoryShop::internal)
        for (size_t i = 0; i < icons.size(); ++i)
            if (icons[i] && shop->slotImages[i]) {
                // The colour is copied along with the sprite, so a slot's tint or transparency
                // shows here too.
                icons[i]->sprite = shop->slotImages[i]->sprite;
                icons[i]->color = shop->slotImages[i]->color;
            }
    // Shown last, once texts and pictures are in place.
    if (Panel) Panel->SetActive(true);
}

void PanelStats::ClosePanel() {
    if (Panel) Panel->SetActive(false);
}

// Returns the root, which carries the component; opening and closing switch only the child
// `panel`, so the root itself stays active.
GameObject* PanelStats::Build() {
    auto node = [](GameObject* parent, const char* name) {
        auto* g = GameObject::Create(name, parent ? &parent->transform() : nullptr);
        g->AddComponent<RectTransform>();
        return g;
    };
    auto* root = node(nullptr, "CharStats");
    root->AddComponent<Canvas>()->sortingOrder = 25;
    root->GetComponent<RectTransform>()->Stretch();
    auto* panel = node(root, "Panel");
    panel->GetComponent<RectTransform>()->Stretch();
    panel->AddComponent<UIImage>()->color = Color::Rgb(8, 6, 12, 175);
    auto* frame = node(panel, "frame");
    frame->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {640, 600});
    frame->AddComponent<UIImage>()->sprite = Resources::Load<Sprite>("UI/PanelStone");
    auto* title = node(frame, "title");
    title->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -46}, {500, 50});
    auto* tt = title->AddComponent<Text>();
    tt->text = "Hero";
    tt->fontSize = 34;
    tt->bold = true;
    tt->color = Color::Rgb(226, 189, 98);
    tt->alignment = TextAnchor::MiddleCenter;
    auto* comp = root->AddComponent<PanelStats>();
    // The stretched panel is the part that gets switched, so its dark backing and the frame under
    // it appear and vanish together.
    comp->Panel = Ref<GameObject>(panel);
    for (int i = 0; i < 4; ++i) {
        auto* cell = node(frame, "slot");
        // x runs -195, -65, 65, 195, even around the middle; steps of 130 leave 26 between cells
        // 104 wide.
        cell->GetComponent<RectTransform>()->Place({0.5f, 1}, {-195.0f + i * 130, -150},
                                                   {104, 104});
        cell->AddComponent<UIImage>()->sprite = Resources::Load<Sprite>("UI/BagCell");
        auto* pic = node(cell, "Picture");
        auto* rt = pic->GetComponent<RectTransform>();
        rt->Stretch();
        // Insets the stretched picture by 10 on each side, leaving 84 of the cell's 104.
        rt->SetOffsetMin({10, 10});
        rt->SetOffsetMax({-10, -10});
        auto* img = pic->AddComponent<UIImage>();
        img->preserveAspect = true;
        comp->icons[i] = Ref<UIImage>(img);
    }
    for (int i = 0; i < 8; ++i) {
        auto* l = node(frame, "line");
        l->GetComponent<RectTransform>()->Place(
            {0.5f, 1}, {i % 2 ? 140.0f : -140.0f, -250.0f - (i / 2) * 56}, {270, 48});
        auto* t = l->AddComponent<Text>();
        t->fontSize = 24;
        t->color = Color::Rgb(244, 232, 206);
        t->alignment = TextAnchor::MiddleLeft;
        comp->lines[i] = Ref<Text>(t);
    }
    auto* close = node(frame, "close");
    close->GetComponent<RectTransform>()->Place({1, 1}, {-34, -34}, {56, 56});
    close->AddComponent<UIImage>()->sprite = Resources::Load<Sprite>("UI/CloseButton");
    // The listener holds a Ref and tests it on each click, so a click after the component is gone
    // does nothing.
    Ref<PanelStats> self(comp);
    close->AddComponent<Button>()->onClick.AddListener([self] {
        if (self) self->ClosePanel();
    });
    return root;
}

}  // namespace hub
