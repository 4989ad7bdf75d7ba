/*
 * Builds the level select, the boss panel and the arena as hidden overlays and registers them with
 * the hub. Each builder puts the panel's component on the overlay's root, hands it the dim as
 * Panel and the widgets it has to fill, and then adds a HubPanel entry. Clicks and the hub's calls
 * go back to the component through a Ref that is tested first, so a callback that outlives its
 * panel does nothing. The texts start empty because the components own their content.
 */
#include "scenes/LevelViews.h"

#include <string>

#include "core/ControlNames.h"
#include "hub/PanelAboutBoss.h"
#include "hub/PanelArena.h"
#include "hub/PanelSelectDiff.h"
#include "items/PanelModifiers.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "presentation/UIScript.h"
#include "scenes/HubScene.h"
#include "scenes/HubWidgets.h"

namespace scenes {

using namespace platform;
using namespace hubui;

namespace {

// Above the hub's own canvas and the bag, below the settings and the tutorial.
constexpr int kLevelOrder = 26;
// Two above the level select, from which this panel is opened, so it draws over it and is the
// first of the two that Escape closes.
constexpr int kBossOrder = 28;
constexpr float kSlot = 164;
// Distance between slot centres, not the space between slots: 190 - 164 leaves 26 free. Five slots
// span 4 * 190 + 164 = 924 of the 1080 wide frame.
constexpr float kSlotGap = 190;

void BuildBossPanel() {
    Overlay o = MakeOverlay("PanelAboutBoss", kBossOrder, {640, 400});
    auto* boss = o.root->AddComponent<hub::PanelAboutBoss>();
    boss->Panel = o.panel;
    Transform* f = &o.frame->transform();
    Title(f, "Boss");
    UIImage* portrait = Image(f, "portrait", "UI/BossPortrait");
    RT(portrait->gameObject())->Place({0.5f, 0.5f}, {-200, 0}, {128, 128});
    portrait->preserveAspect = true;
    Text* info = Label(f, "textInfo", "", 28, kParchment, TextAnchor::MiddleLeft);
    info->wrap = true;
    RT(info->gameObject())->Place({0.5f, 0.5f}, {76, 38}, {380, 90});
    boss->textInfo = info;
    Text* hint = Label(f, "textHint", "", 22, Color::Rgb(190, 180, 200), TextAnchor::UpperLeft);
    hint->wrap = true;
    RT(hint->gameObject())->Place({0.5f, 0.5f}, {76, -40}, {380, 70});
    boss->textHint = hint;
    // The Ref is made once and copied into the callbacks. The corner button, OK and the hub's
    // entry share one close function, so every way out ends in ClosePanel.
    Ref<hub::PanelAboutBoss> self(boss);
    auto close = [self] {
        if (self) self->ClosePanel();
    };
    CloseButton(f, close);
    TextButton(f, "ok", "OK", {0.5f, 0}, {0, 52}, {200, 64}, close);
    // No open function here: the level select's "Ability" button opens this panel itself. The
    // entry exists so that the hub can see it open and close it.
    AddHubPanel({.id = "",
                 .isOpen = [self] { return self && self->isOpen(); },
                 .close = close,
                 .order = kBossOrder});
}

// Fills the panel's arrays slot by slot, then adds the info boxes, the rune socket and the fight
// button. Children made later draw over earlier ones, so the order of creation inside a slot
// matters.
void BuildLevelSelect() {
    Overlay o = MakeOverlay("PanelSelectDiff", kLevelOrder, {1080, 640});
    auto* panel = o.root->AddComponent<hub::PanelSelectDiff>();
    panel->Panel = o.panel;
    Transform* f = &o.frame->transform();
    Title(f, "Dungeon Levels");
    Ref<hub::PanelSelectDiff> self(panel);

    // The five levels of the page.
    panel->spriteFinish = {Resources::Load<Sprite>("UI/LevelLocked"),
                           Resources::Load<Sprite>("UI/LevelDone")};
    // One turn per slot; the arrays selectBG, buttonLevel, closeImage and textLvl share the index,
    // so entry s of each belongs to the same slot.
    for (int i = 0; i < hub::PanelSelectDiff::kPageSize; ++i) {
        const size_t s = static_cast<size_t>(i);
        // Centres the row: i = 0 gives -380, i = 2 gives 0 and i = 4 gives 380. The 2 is the
        // middle index of five slots and has to change along with kPageSize.
        const float x = (i - 2) * kSlotGap;
        const std::string name = "Level" + std::to_string(i + 1);
        GameObject* slot = Node(f, name.c_str());
        RT(slot)->Place({0.5f, 0.5f}, {x, 140}, {kSlot, kSlot});
        // Made before the face, so it lies beneath it and shows as a rim: 36 larger in total, 18
        // on each side.
        UIImage* lit = Image(&slot->transform(), "selectBG", "UI/LevelSlotLit");
        RT(lit->gameObject())->Place({0.5f, 0.5f}, {0, 0}, {kSlot + 36, kSlot + 36});
        lit->raycastTarget = false;
        panel->selectBG[s] = lit;
        const std::string buttonName = core::controls::kLevelSlot + std::to_string(i + 1);
        UIImage* face = Image(&slot->transform(), buttonName.c_str(), "UI/LevelSlot");
        RT(face->gameObject())->Stretch();
        // Passes the slot's index on the page, 0 to 4, not a level number; which page is showing
        // is the panel's business.
        Button* b = MakeButton(face, [self, i] {
            if (self) self->SelectLvl(i);
        });
        panel->buttonLevel[s] = b;
        UIImage* overlay = Image(&slot->transform(), "closeImage", "UI/LevelLocked");
        RT(overlay->gameObject())->Stretch();
        // The overlay covers the whole face. Without this it would catch the clicks, and SelectLvl
        // would not hear of a click on a covered slot.
        overlay->raycastTarget = false;
        panel->closeImage[s] = overlay;
        // Over the overlay: a locked level still says which it is.
        Text* label = Label(&slot->transform(), "textLvl", "", 26, kButtonText);
        label->bold = true;
        RT(label->gameObject())->Place({0.5f, 0}, {0, 8}, {kSlot, 40});
        panel->textLvl[s] = label;
    }
    const char* arrows[2] = {"UI/ArrowLeft", "UI/ArrowRight"};
    for (int i = 0; i < 2; ++i) {
        UIImage* a =
            Image(f, i == 0 ? core::controls::kLevelPrev : core::controls::kLevelNext, arrows[i]);
        RT(a->gameObject())->Place({0.5f, 0.5f}, {(i == 0 ? -1.0f : 1.0f) * 490, 140}, {72, 96});
        // The left arrow passes false and the right one true; the array keeps them in the same
        // order.
        panel->buttonArrow[static_cast<size_t>(i)] = MakeButton(a, [self, i] {
            if (self) self->NextorPrev(i == 1);
        });
    }

    // What the chosen level holds: its enemies on the left, its boss on the right.
    UIImage* infoBox = Image(f, "infoBox", "UI/PanelInset");
    RT(infoBox->gameObject())->Place({0.5f, 0.5f}, {-215, -52}, {540, 170});
    Text* info =
        Label(&infoBox->transform(), "textInfo", "", 28, kParchment, TextAnchor::MiddleLeft);
    // Stretched to the box first, then inset by 28 on the left, 20 on the right and 10 at top and
    // bottom, which leaves 492 by 150 of the 540 by 170 box for the text.
    RT(info->gameObject())->Stretch();
    RT(info->gameObject())->SetOffsetMin({28, 10});
    RT(info->gameObject())->SetOffsetMax({-20, -10});
    panel->textInfo = info;

    UIImage* bossBox = Image(f, "bossBox", "UI/PanelInset");
    RT(bossBox->gameObject())->Place({0.5f, 0.5f}, {290, -52}, {400, 170});
    UIImage* portrait = Image(&bossBox->transform(), "portrait", "UI/BossPortrait");
    RT(portrait->gameObject())->Place({0, 0.5f}, {16, 0}, {112, 112});
    portrait->preserveAspect = true;
    Text* bossLine =
        Label(&bossBox->transform(), "textBoss", "", 24, kParchment, TextAnchor::MiddleLeft);
    bossLine->wrap = true;
    RT(bossLine->gameObject())->Place({0, 0.5f}, {140, 20}, {240, 100});
    panel->textBoss = bossLine;
    TextButton(
        &bossBox->transform(), "aboutBoss", "Ability", {0, 0.5f}, {140, -50}, {160, 52},
        [] {
            // Looked up at the click, not captured: the boss panel is built after this one, so
            // there is no instance yet while this line is set up.
            if (auto b = hub::PanelAboutBoss::instance) b->OpenPanel();
        },
        24);

    // The rune of the run: an empty socket with a hint while runes wait in the bag.
    GameObject* rune = Node(f, "rune");
    RT(rune)->Place({0.5f, 0}, {-400, 62}, {96, 96});
    UIImage* socket = Image(&rune->transform(), core::controls::kRuneSocket, "UI/RuneSocket");
    RT(socket->gameObject())->Stretch();
    MakeButton(socket, [] {  // the rune choice
        // Also found at the click; without a rune panel in the scene the socket does nothing.
        if (auto r = items::PanelModifiers::instance) r->OpenPanel();
    });
    UIImage* chosen = Image(&rune->transform(), "selectedRune", "");
    RT(chosen->gameObject())->Place({0.5f, 0.5f}, {0, 0}, {64, 64});
    chosen->preserveAspect = true;
    // The picture lies over the middle of the socket, so it must let clicks through or a chosen
    // rune could not be changed there.
    chosen->raycastTarget = false;
    panel->selectedRune = chosen;
    // The panel gets a loader, not a sprite, because the rune is known only later: id 3 loads
    // "Items/Rune3".
    panel->runeSprite = [](int id) {
        return Resources::Load<Sprite>("Items/Rune" + std::to_string(id));
    };
    UIImage* notif = Image(&rune->transform(), "Notif", "UI/NotifMark");
    RT(notif->gameObject())->Place({1, 1}, {6, 6}, {40, 40});
    notif->raycastTarget = false;
    panel->Notif = notif->gameObject();
    Text* runeLabel = Label(f, "runeLabel", "Rune", 24, kParchment, TextAnchor::MiddleLeft);
    RT(runeLabel->gameObject())->Place({0.5f, 0}, {-260, 90}, {160, 40});

    // The panel keeps this button, unlike the close button below, which needs only its callback.
    panel->buttonFight = TextButton(
        f, core::controls::kLevelFight, "Fight", {0.5f, 0}, {290, 66}, {320, 88},
        [self] {
            if (self) self->Fight();
        },
        38);
    CloseButton(f, [self] {
        if (self) self->ClosePanel();
    });
    AddHubPanel({.id = "levels",
                 .open =
                     [self] {
                         if (self) self->OpenPanel();
                     },
                 .isOpen = [self] { return self && self->isOpen(); },
                 .close =
                     [self] {
                         if (self) self->ClosePanel();
                     },
                 .order = kLevelOrder});
}

// Same pattern as the level select with a single text to fill. It uses the same canvas order, so
// neither of the two is meant to lie over the other.
void BuildArena() {
    Overlay o = MakeOverlay("PanelArena", kLevelOrder, {680, 500});
    auto* arena = o.root->AddComponent<hub::PanelArena>();
    arena->Panel = o.panel;
    Transform* f = &o.frame->transform();
    Title(f, "Arena");
    UIImage* emblem = Image(f, "emblem", "UI/ArenaEmblem");
    RT(emblem->gameObject())->Place({0.5f, 0.5f}, {0, 78}, {128, 128});
    emblem->preserveAspect = true;
    Text* txt = Label(f, "txtLvl", "", 30, kParchment);
    txt->wrap = true;
    RT(txt->gameObject())->Place({0.5f, 0.5f}, {0, -46}, {560, 100});
    arena->txtLvl = txt;
    Ref<hub::PanelArena> self(arena);
    TextButton(
        f, core::controls::kArenaFight, "Fight", {0.5f, 0}, {0, 62}, {300, 84},
        [self] {
            if (self) self->Fight();
        },
        36);
    CloseButton(f, [self] {
        if (self) self->ClosePanel();
    });
    // A hook on the class, not on this panel. The function captures nothing, so it stays valid
    // after this canvas is gone, and building the hub again just sets it anew.
    hub::PanelArena::alert = [](const std::string& text) {
        presentation::UIScript::TextAllert(text);
    };
    AddHubPanel({.id = "arena",
                 .open =
                     [self] {
                         if (self) self->OpenPanel();
                     },
                 .isOpen = [self] { return self && self->isOpen(); },
                 .close =
                     [self] {
                         if (self) self->ClosePanel();
                     },
                 .order = kLevelOrder});
}

}  // namespace

// The order here is also the order of the entries in the hub's list: levels, the boss entry
// without a button, arena.
void BuildLevelPanels() {
    BuildLevelSelect();
    BuildBossPanel();
    BuildArena();
}

}  // namespace scenes
