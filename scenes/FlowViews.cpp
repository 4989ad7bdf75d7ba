/*
 * Builds the screens that steer a battle run: progress, exit and loot controls on the given HUD
 * canvas, and five panels on an overlay canvas of their own. The widgets the game changes later
 * are stored in CharacterControls, which is how they are reached after building. Presses go the
 * other way: a handler calls a method of CharacterControls or a static function of
 * battle::GameManager. Handlers that need the controls hold a tested Ref, so a press after the
 * controls are gone does nothing.
 */
#include "scenes/FlowViews.h"

#include <functional>
#include <string>

#include "battle/CharacterControls.h"
#include "battle/GameManager.h"
#include "battle/PopIn.h"
#include "core/ControlNames.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiBuild.h"
#include "scenes/ViewKit.h"

namespace scenes {

using namespace platform;
namespace controls = core::controls;
using battle::CharacterControls;

namespace {

using kit::kButtonText;
using kit::kDim;
using kit::kGold;
using kit::kParchment;
using ui::Label;
using ui::Node;
using ui::Picture;
using ui::RT;
const Color kRed = Color::Rgb(236, 84, 72);

// The flow's panels draw over the battle screen and its bag, under the pause panel.
constexpr int kPanelsOrder = 30;

// A bronze button on a panel's bottom edge.
Button* TextButton(Transform* parent, const char* name, const char* text, Vec2 pos, Vec2 size,
                   std::function<void()> onClick, Color textColor = kButtonText) {
    // The anchor is the middle of the parent's bottom edge, so pos.x is measured from the centre
    // and pos.y upwards: {-150, 60} is the left one of a pair.
    return ui::TextButton(parent, name, text, {"UI/Button", 28, textColor}, {0.5f, 0}, pos, size,
                          std::move(onClick));
}

// A square bronze button with an icon at a corner of the screen.
GameObject* IconButton(Transform* parent, const char* name, const char* icon, Vec2 anchor, Vec2 pos,
                       float size, std::function<void()> onClick) {
    return kit::IconButton(parent, name, icon, anchor, pos, size, std::move(onClick))
        .button->gameObject();
}

// A panel: a dim over the whole screen that takes every press, and a framed box
// that pops in. Returns the box; the dim is its parent and what is shown.
Transform* Panel(Transform* canvas, const char* name, Vec2 size, const char* title, Color tint,
                 Ref<GameObject>& shown, Text** titleOut = nullptr) {
    UIImage* dim = Picture(canvas, name, "", kDim);
    RT(dim->gameObject())->Stretch();
    // The caller's Ref gets the dim, not the frame: switching the dim off hides the frame and its
    // contents and also lets presses through again. Nothing here switches it off, so a panel is
    // active when it leaves this function.
    shown = Ref<GameObject>(dim->gameObject());
    UIImage* frame = Picture(&dim->transform(), "frame", "UI/DialogFrame");
    RT(frame->gameObject())->Place({0.5f, 0.5f}, {0, 0}, size);
    // Only the frame pops in; the dim covers the screen at full size from the start.
    frame->gameObject()->AddComponent<battle::PopIn>();
    Text* t = Label(&frame->transform(), "title", title, 44, tint);
    t->bold = true;
    // The title's width follows the panel's, 40 free on either side: 820 gives 740.
    RT(t->gameObject())->Place({0.5f, 1}, {0, -58}, {size.x - 80, 60});
    if (titleOut) *titleOut = t;
    return &frame->transform();
}

// The run's three currencies in a row: coin, rune upgrades, spare parts.
void CurrencyRow(Transform* box, float y, Text** gold, Text** runes, Text** spare) {
    // The two arrays are matched by index, so their orders have to change together. The three
    // output pointers are written unconditionally and must not be null.
    const char* icons[3] = {"Hits/Coin", "Hits/RuneUpgrade", "Hits/Parts"};
    Text** out[3] = {gold, runes, spare};
    for (int i = 0; i < 3; ++i) {
        // Columns at -180, 0 and 180 from the box's centre. The icon sits 36 to the left of its
        // column and the amount 40 to the right, so the first pair is centred at -216 and -140.
        const float x = -180.0f + 180.0f * static_cast<float>(i);
        UIImage* icon = Picture(box, "icon", icons[i]);
        RT(icon->gameObject())->Place({0.5f, 0.5f}, {x - 36, y}, {48, 48});
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        Text* t = Label(box, "amount", "X0", 30, kParchment, TextAnchor::MiddleLeft);
        t->bold = true;
        RT(t->gameObject())->Place({0.5f, 0.5f}, {x + 40, y}, {110, 48});
        *out[i] = t;
    }
}

// The list of collected items, on a darker inset.
Text* ItemsBox(Transform* box, Vec2 pos, Vec2 size) {
    UIImage* inset = Picture(box, "itemsInset", "UI/PanelStone", Color::Rgb(255, 255, 255, 200));
    RT(inset->gameObject())->Place({0.5f, 0.5f}, pos, size);
    inset->raycastTarget = false;
    Text* t = Label(&inset->transform(), "items", "", 26, kParchment, TextAnchor::UpperLeft);
    RT(t->gameObject())->Stretch();
    // Padding inside the inset: the win panel's 700 by 236 box leaves 644 by 194 for the text.
    RT(t->gameObject())->SetOffsetMin({28, 20});
    RT(t->gameObject())->SetOffsetMax({-28, -22});
    t->lineSpacing = 1.15f;
    // A long list is cut at the box's edge instead of running over the currency row below it.
    t->truncateOverflow = true;
    return t;
}

// cc must not be null: its fields are written without a test. The handlers capture self and not
// cc, since a button may outlive the controls.
void BuildHud(GameObject* canvas, CharacterControls* cc) {
    Ref<CharacterControls> self(cc);
    Transform* c = &canvas->transform();

    // The level and its progress, top centre.
    GameObject* progress = Node(c, "Progress");
    // Between the left buttons and the bag, whatever the screen's width.
    RT(progress)->Place({0, 1}, {330, -46}, {400, 70});
    Text* lvl = Label(&progress->transform(), "textLvl", "Level 1", 28, kGold);
    lvl->bold = true;
    RT(lvl->gameObject())->Place({0.5f, 1}, {0, -2}, {400, 34});
    UIImage* track = Picture(&progress->transform(), "track", "UI/SliderTrack");
    RT(track->gameObject())->Place({0.5f, 0}, {0, 8}, {340, 26});
    track->raycastTarget = false;
    GameObject* area = Node(&track->transform(), "area");
    // The bar lies 5 inside the track on all sides, so a 340 by 26 track holds a fill of 330 by
    // 16.
    RT(area)->Stretch();
    RT(area)->SetOffsetMin({5, 5});
    RT(area)->SetOffsetMax({-5, -5});
    UIImage* fill = Picture(&area->transform(), "fill", "UI/SliderFill");
    RT(fill->gameObject())->Stretch();
    // As a filled image the bar is uncovered by fillAmount, from 0 to 1, while its rectangle keeps
    // its size. Progress is set through that one number, and it starts empty.
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    Text* percent = Label(&track->transform(), "textPercent", "0%", 20, kParchment);
    percent->bold = true;
    RT(percent->gameObject())->Stretch();
    cc->textLvl = lvl;
    cc->sliderEnemyCount = fill;
    cc->textPercent = percent;

    // Beside the pause button, top left: leave, and what the run has found.
    cc->btnExitNormal =
        IconButton(c, controls::kExit, "UI/IconExit", {0, 1}, {148, -52}, 80, [self] {
            if (self) self->OpenExitPanel();
        });
    // The same place, icon and action as the normal exit. They are separate objects, so the
    // controls can show either one; with both active they would cover each other.
    cc->btnExitArena =
        IconButton(c, controls::kArenaExit, "UI/IconExit", {0, 1}, {148, -52}, 80, [self] {
            if (self) self->OpenExitPanel();
        });
    // The next place in the row: 92 to the right of the exit, which is 80 wide, so 12 stays free
    // between them.
    IconButton(c, controls::kLoot, "UI/IconLoot", {0, 1}, {240, -52}, 80, [self] {
        if (self) self->PanelItemsReceived();
    });

    // The way out once the level is cleared: above the attack buttons. To the
    // portal first; in it, through.
    GameObject* exit =
        IconButton(c, controls::kLevelExit, "UI/IconArrow", {1, 0}, {-130, 470}, 120, [self] {
            if (self) self->OpenPanelWin();
        });
    exit->AddComponent<battle::PopIn>();
    UIImage* inPortal = Picture(&exit->transform(), "inPortal", "UI/IconPortal");
    RT(inPortal->gameObject())->Place({0.5f, 0.5f}, {0, 2}, {76, 76});
    // The portal icon lies on the button, so it must let presses through.
    inPortal->raycastTarget = false;
    Text* exitLabel = Label(&exit->transform(), "label", "Exit", 24, kGold);
    exitLabel->bold = true;
    RT(exitLabel->gameObject())->Place({0.5f, 0}, {0, -22}, {160, 30});
    cc->buttonExit = exit;
    // Index 0 is the portal icon, index 1 the arrow. The lookup depends on kit::IconButton calling
    // its picture "icon", and its result is used without a test, so that name must not change
    // alone.
    cc->buttonExitIcon = {Ref<GameObject>(inPortal->gameObject()),
                          Ref<GameObject>(exit->transform().Find("icon")->gameObject())};
    // The arrow is what shows first.
    inPortal->gameObject()->SetActive(false);

    // "Level clear!" across the top of the screen.
    Text* alert = Label(c, "ClearBanner", "", 64, kGold);
    alert->bold = true;
    RT(alert->gameObject())->Place({0.5f, 1}, {0, -170}, {900, 90});
    auto* pop = alert->gameObject()->AddComponent<battle::PopIn>();
    // The banner takes itself away after 2.6 s, so nothing has to hide it.
    pop->hideAfter = 2.6f;
    cc->textAlert = alert;
}

// Adds the five panels to one canvas at order 30 and stores them in cc, which must not be null.
// Panel fills its reference argument, so cc->PanelWin and the others are set by those calls.
void BuildPanels(CharacterControls* cc) {
    Ref<CharacterControls> self(cc);
    GameObject* root = ui::OverlayCanvas("FlowCanvas", kPanelsOrder);
    Transform* c = &root->transform();

    // The win panel, with what the portal pays out.
    Text* winTitle = nullptr;
    Transform* win = Panel(c, "PanelWin", {820, 600}, "Victory!", kGold, cc->PanelWin);
    // winTitle is the smaller line with the level; the "Victory!" above it is fixed text and is
    // not kept.
    winTitle = Label(win, "subtitle", "Level 1", 28, kParchment);
    RT(winTitle->gameObject())->Place({0.5f, 1}, {0, -110}, {600, 36});
    cc->winTitle = winTitle;
    cc->winItems = ItemsBox(win, {0, 22}, {700, 236});
    Text *g = nullptr, *r = nullptr, *s = nullptr;
    CurrencyRow(win, -126, &g, &r, &s);
    // Copied out at once, because g, r and s are used again for the loot panel's row.
    cc->winGold = g;
    cc->winRuneUpg = r;
    cc->winSpare = s;
    // Goes straight to a static function, so this handler needs no Ref to the controls.
    TextButton(win, controls::kWinReturn, "Return to town", {0, 60}, {340, 76},
               [] { battle::GameManager::LoadSceneHub(true); });

    // The arena's stage cleared.
    Transform* next =
        Panel(c, "PanelNextStage", {660, 400}, "Stage cleared!", kGold, cc->PanelNextStage);
    Text* nextText =
        Label(next, "text", "The next stage is three levels harder.\nYour health goes with you.",
              26, kParchment);
    RT(nextText->gameObject())->Place({0.5f, 0.5f}, {0, 30}, {560, 110});
    // Two buttons 260 wide at -150 and 150 leave 40 between them and end at 280, inside the
    // panel's half width of 330.
    TextButton(next, controls::kNextStage, "Next stage", {-150, 60}, {260, 72}, [self] {
        if (self) self->NextStageArena();
    });
    TextButton(next, controls::kStageLeave, "Leave with loot", {150, 60}, {260, 72}, [self] {
        if (self) self->LeaveArena();
    });

    // The fall.
    Transform* lose = Panel(c, "PanelLose", {640, 420}, "You have fallen", kRed, cc->PanelLose);
    Text* left = Label(lose, "textRespawnLeft", "Respawns left: 3", 32, kParchment);
    RT(left->gameObject())->Place({0.5f, 0.5f}, {0, 34}, {520, 50});
    cc->textRespawnLeft = left;
    // Kept in cc, unlike the Leave button beside it, so the controls can change it later.
    cc->btnRespawn = TextButton(lose, controls::kRespawn, "Respawn", {-140, 64}, {250, 76},
                                [] { battle::GameManager::Respawn(); });
    TextButton(lose, controls::kLoseLeave, "Leave", {140, 64}, {250, 76}, [self] {
        // Opens the exit panel instead of leaving at once, so a fallen player sees the cost first.
        if (self) self->OpenExitPanel();
    });

    // Leaving early, with what it costs.
    Transform* exit = Panel(c, "ExitPanel", {780, 480}, "Leave?", kGold, cc->exitPanel);
    // Built empty; the text is put in later through cc->exitText.
    Text* warning = Label(exit, "text", "", 26, kParchment);
    RT(warning->gameObject())->Place({0.5f, 0.5f}, {0, 18}, {690, 210});
    warning->lineSpacing = 1.15f;
    cc->exitText = warning;
    // The button that really ends the run: the exit buttons on the HUD and Leave on the lose panel
    // only open this panel. Its red label sets it apart from Stay.
    TextButton(
        exit, controls::kExitLeave, "Leave", {-150, 60}, {260, 76},
        [] { battle::GameManager::ExitBattle(); }, kRed);
    TextButton(exit, controls::kExitStay, "Stay", {150, 60}, {260, 76}, [self] {
        if (self) self->CloseExitPanel();
    });

    // The loot summary.
    Transform* loot =
        Panel(c, "PanelItemsRec", {760, 560}, "Loot of this run", kGold, cc->PanelItemsRec);
    // The same list box and currency row as on the win panel, held in separate fields so that the
    // two are filled independently.
    cc->TextItemsRec = ItemsBox(loot, {0, 40}, {660, 260});
    CurrencyRow(loot, -130, &g, &r, &s);
    cc->TextGold = g;
    cc->TextRuneUpg = r;
    cc->TextSpare = s;
    TextButton(loot, controls::kLootClose, "Close", {0, 52}, {240, 70}, [self] {
        if (self) self->ClosePanelItems();
    });
}

}  // namespace

// controls must not be null here. The canvas receives only the HUD part; the panels make their
// own.
void BuildBattleFlow(GameObject* canvas, CharacterControls* controls) {
    BuildHud(canvas, controls);
    BuildPanels(controls);
}

}  // namespace scenes
