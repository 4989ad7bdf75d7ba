/*
 * Builds the HUD, the skills, quests and shop dialogs and the pop-up for new items, each on an
 * overlay canvas with its script on the root. The builders make the widgets, store Refs to them in
 * the script's fields, often by index, and give the buttons handlers that call back into the
 * script. BuildHubProgress makes the three dialogs and registers them with AddHubPanel, and makes
 * the pop-up without registering it. In the hub BuildHud has to run after the buttons are laid
 * out, because it finds them by name. The battle gets the pop-up and the alert banner alone.
 */
#include "scenes/ProgressViews.h"

#include <string>
#include <vector>

#include "combat/ActiveSpellManager.h"
#include "combat/AttackButtons.h"
#include "combat/SkillsPanel.h"
#include "core/ControlNames.h"
#include "items/PanelNewItem.h"
#include "items/Quests.h"
#include "items/Shop.h"
#include "items/SpriteCollector.h"
#include "pay/ShopButton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "presentation/ColorText.h"
#include "presentation/FitText.h"
#include "presentation/PopIn.h"
#include "presentation/UIScript.h"
#include "scenes/CombatViews.h"
#include "scenes/HubScene.h"
#include "scenes/ViewKit.h"

namespace scenes {

using namespace platform;
using namespace kit;

namespace {

// Draw orders: the hub's panels (25 to 35), the pop-up over them, the alert on top.
constexpr int kSkillsOrder = 26;
// The three dialogs have neighbouring orders, so if two were open together the quests would cover
// the skills and the shop would cover both.
constexpr int kQuestsOrder = 27;
constexpr int kShopOrder = 28;
// Above the dialogs here and above the settings panel, which scenes/PresentationViews.cpp puts at
// 40.
constexpr int kNewItemOrder = 45;
// Keeps an alert readable over the pop-up at 45. The tutorial canvas, at 60, still lies higher.
constexpr int kAlertOrder = 50;

// The labels here take their alignment as an int, so the enum is cast once instead of at each
// call.
constexpr int kLeft = static_cast<int>(TextAnchor::MiddleLeft);
constexpr int kUpperLeft = static_cast<int>(TextAnchor::UpperLeft);
constexpr int kUpperMiddle = static_cast<int>(TextAnchor::UpperCenter);
constexpr int kRight = static_cast<int>(TextAnchor::MiddleRight);

const Color kLockedText = Color::Rgb(150, 144, 160);

// Lets the compiler work out T, so the many field assignments below need not name the widget's
// type.
template <class T>
Ref<T> R(T* p) {
    return Ref<T>(p);
}

// Square, centred on pos and closed to raycasts, so a press on the icon reaches the card or button
// beneath. A caller that wants the icon itself pressed must turn raycastTarget back on, as the
// shop does for its chest info icon.
UIImage* Icon(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 anchor,
              Vec2 pos, float size) {
    UIImage* img = Picture(parent, name, sprite);
    Centre(img->gameObject(), anchor, pos, {size, size});
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

// A pill of the HUD: a currency icon and its amount, on the face given (the hub's
// wooden counters, or the shop's dark pill).
Text* Pill(GameObject* parent, const std::string& name, const std::string& icon, Vec2 pos,
           GameObject** out, const char* face = "UI/HudPill", float height = 58) {
    UIImage* pill = Picture(parent, name, face);
    Centre(pill->gameObject(), {0, 1}, pos, {210, height});
    // Centred at 34 and 46 wide, the icon ends at 57. The amount starts at 66 and is 130 wide, so
    // it ends at 196, inside the 210 of the pill.
    Icon(pill->gameObject(), "icon", icon, {0, 0.5f}, {34, 0}, 46);
    Text* t = Label(pill->gameObject(), "amount", "0", 28, kParchment, kLeft);
    t->bold = true;
    RT(t->gameObject())->Place({0, 0.5f}, {66, 0}, {130, 50});
    // With the pivot on the left edge, x 66 is where the text begins.
    RT(t->gameObject())->pivot = {0, 0.5f};
    // out may be null when the caller needs just the amount's label.
    if (out) *out = pill->gameObject();
    return t;
}

// A label that keeps to one line, its font shrinking down to minSize for long texts.
void Fit(Text* t, int minSize) {
    // Wrapping has to be off, or a long text could take a second line instead of a smaller font.
    t->wrap = false;
    t->gameObject()->AddComponent<presentation::FitText>()->minSize = minSize;
}

// name can be a path, such as Gold/amount. A null parent and an absent child both give null, so
// callers need a single test.
GameObject* FindChild(GameObject* parent, const char* name) {
    Transform* t = parent ? parent->transform().Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// ---------------------------------------------------------------- skills

void SkillEntry(GameObject* list, combat::SkillsPanel* sp, int i) {
    // Two columns filled row by row: skill 0 at (-182, 215), skill 1 at (182, 215), skill 2 at
    // (-182, 129). Cards of 356 by 80 leave 8 between the columns and 6 between the rows.
    const float x = i % 2 == 0 ? -182.0f : 182.0f;
    const float y = 215.0f - static_cast<float>(i / 2) * 86;
    UIImage* card = Picture(list, "Skill" + std::to_string(i), "UI/Card");
    RT(card->gameObject())->Place({0.5f, 0.5f}, {x, y}, {356, 80});
    auto* set = card->gameObject()->AddComponent<combat::SkillIdSet>();
    // The press handler passes no index; idNum is what tells this card from the others.
    set->idNum = i;
    Ref<combat::SkillIdSet> self(set);
    Button* b = MakeButton(card, [self] {
        if (self) self->SetIdSkill();
    });
    b->colors.disabledColor = Color::Rgb(150, 150, 150, 200);
    set->btn = R(b);

    UIImage* sel = Picture(card->gameObject(), "selectBG", "UI/Select");
    RT(sel->gameObject())->Stretch();
    // A negative min and a positive max push the highlight 6 beyond the card on each side, so it
    // shows as a border around it.
    RT(sel->gameObject())->SetOffsetMin({-6, -6});
    RT(sel->gameObject())->SetOffsetMax({6, 6});
    sel->raycastTarget = false;

    UIImage* well = Picture(card->gameObject(), "well", "UI/SkillBase");
    Centre(well->gameObject(), {0, 0.5f}, {44, 0}, {64, 64});
    well->raycastTarget = false;
    UIImage* icon = Icon(card->gameObject(), "icon", "", {0, 0.5f}, {44, 0}, 48);

    // The whole width beside the icon: the longest names keep nearly the size of
    // the others.
    Text* name = Label(card->gameObject(), "name", "", 20, kParchment, kLeft);
    name->bold = true;
    RT(name->gameObject())->Place({0, 0.5f}, {86, 13}, {260, 30});
    Fit(name, 16);
    Text* lvl = Label(card->gameObject(), "level", "", 16, kMuted, kLeft);
    RT(lvl->gameObject())->Place({0, 0.5f}, {86, -15}, {260, 26});
    Fit(lvl, 13);

    // On a button: a badge on the icon's lower corner (the notice dot takes the upper).
    UIImage* check =
        Icon(card->gameObject(), "checkMark", "UI/CheckMark", {0, 0.5f}, {72, -22}, 26);
    UIImage* dot = Icon(card->gameObject(), "Notif", "UI/NoticeDot", {0, 0.5f}, {72, 26}, 24);
    set->Notif = R(dot->gameObject());

    // Six parallel lists, each growing by one entry here. Entry i belongs to skill i only if the
    // cards are built in rising order, each once, so a new early exit or a skipped card would
    // shift the later ones.
    sp->SkillObj.push_back(R(card->gameObject()));
    sp->nameSkill.push_back(R(name));
    sp->textLvl.push_back(R(lvl));
    sp->iconSkill.push_back(R(icon));
    sp->selectBG.push_back(R(sel));
    sp->checkMark.push_back(R(check->gameObject()));
}

// ---------------------------------------------------------------- quests

void QuestRow(GameObject* frame, items::Quests* q, int m) {
    // Indexed by the goal's number. If kGoals grows, this table needs a new entry too, as an array
    // element without an initializer is a null pointer.
    static const char* const kRewardIcon[items::Quests::kGoals] = {
        "UI/Gem", "Hits/Coin", "Items/RuneUpgrade", "Items/Essence", "Hits/Coin", "Items/Rune0"};
    // Rows step down by 84 and are 76 high, which leaves 8 between them: row 0 is at 182, row 1 at
    // 98 and row 5 at -238.
    const float y = 182.0f - static_cast<float>(m) * 84;
    UIImage* card = Picture(frame, "Quest" + std::to_string(m), "UI/Card");
    RT(card->gameObject())->Place({0.5f, 0.5f}, {0, y}, {900, 76});
    GameObject* c = card->gameObject();
    Icon(c, "goal", "UI/Quest" + std::to_string(m), {0, 0.5f}, {44, 0}, 52);

    Text* info = Label(c, "textInfo", "", 22, kParchment, kLeft);
    info->bold = true;
    RT(info->gameObject())->Place({0, 0.5f}, {86, 15}, {420, 30});
    Fit(info, 15);

    UIImage* track = Picture(c, "slider", "UI/SliderTrack");
    RT(track->gameObject())->Place({0, 0.5f}, {86, -16}, {320, 22});
    // The left edge is the fixed point, so x 86 is where the bar starts, in line with the text
    // above it.
    RT(track->gameObject())->pivot = {0, 0.5f};
    track->raycastTarget = false;
    GameObject* area = Node(track->gameObject(), "Fill Area");
    RT(area)->Stretch();
    // Keeps the fill 3 inside the track, so the track's rim stays visible around a full bar.
    RT(area)->SetOffsetMin({3, 3});
    RT(area)->SetOffsetMax({-3, -3});
    UIImage* fill = Picture(area, "Fill", "UI/SliderFill");
    // With no size of its own, the fill gets its extent from its anchors, which the Slider moves
    // with its value.
    RT(fill->gameObject())->sizeDelta = {0, 0};
    fill->raycastTarget = false;
    auto* slider = track->gameObject()->AddComponent<Slider>();
    slider->fillRect = R(RT(fill->gameObject()));
    // The bar shows progress and takes no input. A control that is not interactable is drawn in
    // its disabled tint, so that tint is set to white to leave the bar's colours alone.
    slider->interactable = false;
    slider->colors.disabledColor = Color::White();
    // Beside the bar, where a full bar cannot wash it out.
    Text* progress = Label(track->gameObject(), "textProgress", "", 18, kParchment, kLeft);
    progress->bold = true;
    // Anchored to the track's right end, so the count moves along if the bar's width is changed.
    RT(progress->gameObject())->Place({1, 0.5f}, {12, 0}, {130, 26});
    RT(progress->gameObject())->pivot = {0, 0.5f};
    Fit(progress, 13);

    // Measured from the card's right edge, the icon is centred at 318 and ends at 298, and the
    // amount begins at 290 and ends at 180, which leaves the rest to the Claim button.
    Icon(c, "rewardIcon", kRewardIcon[m], {1, 0.5f}, {-318, 0}, 40);
    Text* reward = Label(c, "textReward", "", 26, kGold, kLeft);
    reward->bold = true;
    RT(reward->gameObject())->Place({1, 0.5f}, {-290, 0}, {110, 40});
    RT(reward->gameObject())->pivot = {0, 0.5f};

    Ref<items::Quests> self(q);
    // The goal's number goes into the control's name, which keeps the rows' buttons apart, and
    // into the handler, which captures m by value because the parameter is gone by the time of a
    // press.
    Button* claim = TextButton(c, core::controls::kQuestClaim + std::to_string(m), "Claim",
                               {1, 0.5f}, {-16, 0}, {156, 58}, [self, m] {
                                   if (self) self->Claim(m);
                               });

    // Written by index, not appended as the skill lists are, so these fields do not depend on the
    // order in which the rows are built.
    q->btn[static_cast<size_t>(m)] = R(claim);
    q->slider[static_cast<size_t>(m)] = R(slider);
    q->textInfo[static_cast<size_t>(m)] = R(info);
    q->textReward[static_cast<size_t>(m)] = R(reward);
    q->textProgress[static_cast<size_t>(m)] = R(progress);
    // The claimable mark, over the row: a golden glow and the dot on its button.
    GameObject* mark = Node(c, "Notif");
    RT(mark)->Stretch();
    UIImage* glow = Picture(mark, "glow", "UI/Select");
    RT(glow->gameObject())->Stretch();
    RT(glow->gameObject())->SetOffsetMin({-4, -4});
    RT(glow->gameObject())->SetOffsetMax({4, 4});
    glow->raycastTarget = false;
    UIImage* dot = Picture(mark, "dot", "UI/NoticeDot");
    Centre(dot->gameObject(), {1, 0.5f}, {-20, 26}, {26, 26});
    dot->raycastTarget = false;
    // Glow and dot hang on one node, so switching that node shows or hides the whole mark.
    q->Notif[static_cast<size_t>(m)] = R(mark);
}

// ---------------------------------------------------------------- shop

struct Offer {
    // The parent for what a caller adds, such as the price button.
    GameObject* card;
    // Returned so that the free chest can animate its rays.
    UIImage* rays;
    Text* name;
};

// Lays out what the chests, gold packs and runes have in common. The last text line ends 290 below
// the top, so the lower 130 of the card's 420 stay free for the caller's button.
Offer OfferCard(GameObject* page, const std::string& name, float x, const std::string& picture,
                const std::string& title, const std::string& line, float pictureSize) {
    UIImage* card = Picture(page, name, "UI/Card");
    RT(card->gameObject())->Place({0.5f, 0.5f}, {x, 6}, {250, 420});
    GameObject* c = card->gameObject();
    UIImage* rays = Picture(c, "rays", "UI/Rays");
    Centre(rays->gameObject(), {0.5f, 1}, {0, -110}, {230, 230});
    rays->raycastTarget = false;
    // Drawn before the picture, so the rays lie behind it, and at 0.55 alpha they stay fainter
    // than the goods.
    rays->color = {1, 1, 1, 0.55f};
    Icon(c, "picture", picture, {0.5f, 1}, {0, -112}, pictureSize);
    Text* t = Label(c, "name", title, 24, kGold);
    t->bold = true;
    Centre(t->gameObject(), {0.5f, 1}, {0, -218}, {232, 34});
    Fit(t, 16);
    // One or two short lines under the name, each kept to its line.
    const size_t cut = line.find('\n');
    // Without a line break cut is npos: substr then gives the whole text as the first piece, and
    // the second is empty. "A full purse" thus fills line1 and leaves line2 blank. A second break
    // would stay inside the second piece.
    const std::string lines[2] = {line.substr(0, cut),
                                  cut == std::string::npos ? "" : line.substr(cut + 1)};
    for (int i = 0; i < 2; ++i) {
        Text* l = Label(c, "line" + std::to_string(i + 1), lines[i], 17, kParchment);
        // The lines are centred at -254 and -278. The step of 24 equals the label's height, so
        // they meet without overlapping.
        Centre(l->gameObject(), {0.5f, 1}, {0, -254.0f - i * 24}, {228, 24});
        Fit(l, 12);
    }
    return {c, rays, t};
}

GameObject* Page(GameObject* frame, const char* name) {
    GameObject* p = Node(frame, name);
    RT(p)->Stretch();
    // Leaves the top 170 to the balances and the tabs: the tabs are centred 134 down and are 56
    // high, so they end at 162. The pages all fill the same rectangle below that.
    RT(p)->SetOffsetMax({0, -170});
    return p;
}

// id must be 0, 1 or 2; it is not checked here. The figures are the short form of those in
// ChestAbout, so a change to one text belongs in the other as well.
std::string ChestLine(int id) {
    static const char* const kLines[3] = {
        "Common or Rare gear\n30-70 gold, 1-3 potions",
        "Rare or Epic gear\n150-200 gold, 3-5 potions",
        "2 Epic or Legendary pieces\n450-600 gold, 7-10 potions",
    };
    return kLines[id];
}

// Takes the same ids as ChestLine, again unchecked. The colour tags set gold, potions and rune
// upgrades apart. The first chest lists no rune upgrades, in agreement with the first chest group
// in BuildNewItemPanel, which has no cell for them.
std::string ChestAbout(int id) {
    static const char* const kAbout[3] = {
        "One piece of gear, Common or Rare, one level "
        "above your best.\n<color=#FFC23A>30 to 70 gold</color>\n<color=#FF6B6B>1 to 3 health "
        "potions</color>",
        "One piece of gear, Rare or Epic, one level above "
        "your best.\n<color=#FFC23A>150 to 200 gold</color>\n<color=#FF6B6B>3 to 5 health "
        "potions</color>\n<color=#7CFF4A>100 to 120 rune upgrades</color>",
        "Two pieces of gear, each Epic or Legendary, "
        "one level above your best.\n<color=#FFC23A>450 to 600 gold</color>\n<color=#FF6B6B>7 "
        "to 10 health potions</color>\n<color=#7CFF4A>200 to 250 rune upgrades</color>",
    };
    return kAbout[id];
}

}  // namespace

// ---------------------------------------------------------------- HUD

GameObject* BuildHud(GameObject* hubCanvas, bool hub) {
    GameObject* root = OverlayCanvas("AlertCanvas", kAlertOrder);
    auto* hud = root->AddComponent<presentation::UIScript>();
    // A framed box under the title, clear of the hub's buttons and, in battle, of
    // the level's progress bar and the controls.
    UIImage* banner = Picture(root, "alert", "UI/DialogFrame");
    Centre(banner->gameObject(), {0.5f, 1}, {0, -176}, {540, 80});
    // The banner can appear in the middle of play, so its frame lets presses through to what lies
    // under it.
    banner->raycastTarget = false;
    Text* text = Label(banner->gameObject(), "textAllert", "", 28, kParchment);
    text->bold = true;
    RT(text->gameObject())->Stretch();
    RT(text->gameObject())->SetOffsetMin({36, 8});
    RT(text->gameObject())->SetOffsetMax({-36, -8});
    Fit(text, 18);
    hud->textAllert = R(text);
    // alertObj and alertBack refer to the same banner, once as the object to show or hide and once
    // as the image.
    hud->alertObj = R(banner->gameObject());
    hud->alertBack = R(banner);
    // In battle, or without a canvas, the HUD is the banner alone, and the money, notice and arena
    // fields keep their defaults.
    if (!hub || !hubCanvas) return root;

    // The hub's own money bar when it has one; else a pill beside the gem shop's
    // gem counter and mailbox at the top left.
    if (GameObject* bar = FindChild(hubCanvas, "Currency")) {
        // Gold and gems are looked up separately, so a bar that lacks one of them leaves just that
        // field unset.
        if (GameObject* g = FindChild(bar, "Gold/amount"))
            hud->goldText = R(g->GetComponent<Text>());
        if (GameObject* g = FindChild(bar, "Gems/amount"))
            hud->gemText = R(g->GetComponent<Text>());
    } else {
        Text* gold =
            Pill(hubCanvas, "GoldPill", "Hits/Coin", {487, -52}, nullptr, "UI/PanelWood", 64);
        gold->color = Color::Rgb(255, 214, 102);
        // gemText stays unset on this path: the pill shows gold alone.
        hud->goldText = R(gold);
    }

    // A button that is not found leaves its mark unset. The lookup happens once, so a button added
    // to the canvas later gets no notice mark.
    if (GameObject* b = FindChild(hubCanvas, "SkillsButton")) hud->NotifImage = R(NoticeMark(b));
    if (GameObject* b = FindChild(hubCanvas, "BagButton"))
        hud->NotifImageInventory = R(NoticeMark(b));
    if (GameObject* b = FindChild(hubCanvas, "QuestsButton"))
        hud->NotifImageQuest = R(NoticeMark(b));
    // Either arena button may be absent or have no image; btnArena then holds fewer entries, so
    // its index does not tell which button it is.
    for (const char* arena : {"ArenaButton", "ArenaButton2"})
        if (GameObject* b = FindChild(hubCanvas, arena))
            if (auto* img = b->GetComponent<UIImage>()) hud->btnArena.push_back(R(img));
    return root;
}

// ---------------------------------------------------------------- skills

GameObject* BuildSkillsPanel() {
    using combat::kSpellCount;
    GameObject* root = OverlayCanvas("SkillsCanvas", kSkillsOrder);
    auto* sp = root->AddComponent<combat::SkillsPanel>();
    Ref<combat::SkillsPanel> self(sp);
    Dialog d = DialogFrame(root, "Skills", {1220, 680}, [self] {
        if (self) self->ClosePanel();
    });
    // Shows reads the active state of this object to tell the hub whether the dialog is open.
    sp->Panel = R(d.panel);

    GameObject* list = Node(d.frame, "SkillList");
    RT(list)->Place({0.5f, 0.5f}, {-231, -44}, {720, 540});
    // Has to count upwards from 0, because SkillEntry appends to the script's lists.
    for (int i = 0; i < kSpellCount; ++i) SkillEntry(list, sp, i);
    // The list starts with each spell at its own number: 0, 1, 2 and so on.
    for (int i = 0; i < kSpellCount; ++i) sp->activeSpell.push_back(i);

    // The selected spell.
    UIImage* side = Picture(d.frame, "Details", "UI/Card");
    RT(side->gameObject())->Place({0.5f, 0.5f}, {368, -44}, {420, 540});
    GameObject* s = side->gameObject();
    Text* title = Label(s, "titleSkill", "", 28, kGold);
    title->bold = true;
    Centre(title->gameObject(), {0.5f, 1}, {0, -40}, {380, 40});
    Text* descr = Label(s, "descrSkill", "", 19, kParchment, kUpperLeft);
    Centre(descr->gameObject(), {0.5f, 1}, {0, -130}, {376, 128});
    sp->titleSkill = R(title);
    sp->descrSkill = R(descr);
    // Two stat slots side by side, at x 40 and 230. Each label is a child of its icon, so hiding
    // the icon's object hides the text with it.
    for (size_t i = 0; i < 2; ++i) {
        UIImage* img = Icon(s, "stat" + std::to_string(i), "", {0, 1},
                            {40.0f + static_cast<float>(i) * 190, -218}, 34);
        Text* t = Label(img->gameObject(), "label", "", 19, kParchment, kLeft);
        t->bold = true;
        RT(t->gameObject())->Place({0, 0.5f}, {46, 0}, {150, 30});
        RT(t->gameObject())->pivot = {0, 0.5f};
        sp->imageStat[i] = R(img);
        sp->textStat[i] = R(t);
    }
    Button* appoint =
        TextButton(s, "buttonAppoint", "Appoint", {0, 0}, {22, 30}, {168, 64}, [self] {
            if (self) self->AppointSkill();
        });
    sp->buttonAppoint = R(appoint);

    // The attack buttons as the battle shows them, small, in the corner.
    GameObject* cluster = Node(s, "AttackButtonsArea");
    RT(cluster)->Place({1, 0}, {-12, 14}, {430, 430});
    // The cluster is built at its full 430 and scaled as a whole to about 241, so
    // BuildAttackButtons needs no second layout for the small version.
    cluster->transform().localScale = {0.56f, 0.56f};
    BuildAttackButtons(cluster);
    // The argument true includes inactive children in the search. If no AttackButtons is found,
    // attackButtons stays unset and the buttons get no helper, while the rest of the dialog is
    // complete.
    if (auto* ab = cluster->GetComponentInChildren<combat::AttackButtons>(true)) {
        sp->attackButtons = R(ab);
        // The helper goes on the cooldown image's object and carries the button's index as its id.
        // A button without such an image is passed over.
        for (int i = 0; i < combat::kButtonCount; ++i)
            if (UIImage* rim = ab->CooldownImage(i))
                rim->gameObject()->AddComponent<combat::SkillButtonChooseHelper>()->id = i;
    }
    return root;
}

// ---------------------------------------------------------------- quests

GameObject* BuildQuestsPanel() {
    GameObject* root = OverlayCanvas("QuestsCanvas", kQuestsOrder);
    auto* q = root->AddComponent<items::Quests>();
    Ref<items::Quests> self(q);
    Dialog d = DialogFrame(root, "Quests", {1000, 650}, [self] {
        if (self) self->ClosePanel();
    });
    q->Panel = R(d.panel);
    // Each call fills place m of the script's fields, so the loop has to run over the whole of
    // kGoals or some of them would stay empty.
    for (int m = 0; m < items::Quests::kGoals; ++m) QuestRow(d.frame, q, m);
    return root;
}

// ---------------------------------------------------------------- shop

GameObject* BuildShopPanel() {
    using items::Shop;
    GameObject* root = OverlayCanvas("ShopCanvas", kShopOrder);
    auto* shop = root->AddComponent<Shop>();
    Ref<Shop> self(shop);
    Dialog d = DialogFrame(root, "Shop", {1220, 680}, [self] {
        if (self) self->ClosePanel();
    });
    shop->Panel = R(d.panel);
    GameObject* f = d.frame;

    // Balances, under the title's line.
    GameObject* gem = nullptr;
    shop->vaultGem = R(Pill(f, "vaultGem", "UI/Gem", {150, -46}, &gem));
    shop->vaultGold = R(Pill(f, "vaultGold", "Hits/Coin", {370, -46}, nullptr));

    // Tabs.
    static const char* const kTabs[4] = {"Chests", "Gold", "Gems", "Runes"};
    for (int i = 0; i < 4; ++i) {
        UIImage* tab = Picture(f, std::string("Tab") + kTabs[i], "UI/Tab");
        // The tabs are centred at -321, -107, 107 and 321; at 204 wide they leave 10 between them.
        Centre(tab->gameObject(), {0.5f, 1}, {-321.0f + i * 214, -134}, {204, 56});
        UIImage* on = Picture(tab->gameObject(), "SelectCurr", "UI/TabOn");
        RT(on->gameObject())->Stretch();
        // The highlight covers the whole tab, so it must let the press through to the tab's
        // button.
        on->raycastTarget = false;
        Text* t = Label(tab->gameObject(), "label", kTabs[i], 25, kButtonText);
        t->bold = true;
        RT(t->gameObject())->Stretch();
        MakeButton(tab, [self, i] {
            if (self) self->SetCurr(i);
        });
        // The same index picks the highlight here and goes to SetCurr at a press, so the order of
        // kTabs is part of the script's numbering and cannot be changed alone.
        shop->SelectCurr[static_cast<size_t>(i)] = R(on->gameObject());
    }

    // Chests: the free one, then the three for gems.
    GameObject* chests = Page(f, "Chests");
    shop->TypeCurrency[Shop::kChestPage] = R(chests);
    {
        Offer o = OfferCard(chests, "AdChest", -420, "UI/ChestFree", "Free Chest",
                            "A Common Chest for\nwatching a video", 150);
        // Among the offers, the free chest alone gets moving colours on its rays.
        o.rays->gameObject()->AddComponent<presentation::ImageColorLerp>();
        Icon(o.card, "video", "UI/IconVideo", {0.5f, 1}, {58, -160}, 44);
        Button* watch = TextButton(o.card, core::controls::kFreeChest, "Watch", {0.5f, 0}, {0, 48},
                                   {200, 64}, [self] {
                                       if (self) self->WatchAdChest();
                                   });
        Text* timer = Label(o.card, "textTimerAd", "", 30, kParchment);
        timer->bold = true;
        // The countdown has the same anchor, position and size as the Watch button. The shop gets
        // a Ref to each, so that one can stand in the other's place.
        RT(timer->gameObject())->Place({0.5f, 0}, {0, 48}, {200, 64});
        timer->gameObject()->AddComponent<presentation::ColorText>();
        shop->btnAdChest = R(watch);
        shop->textTimerAd = R(timer);
    }
    for (int i = 0; i < 3; ++i) {
        // With the free chest at -420, the four cards stand at -420, -140, 140 and 420; at 250
        // wide they leave 30 between them.
        Offer o = OfferCard(chests, "Chest" + std::to_string(i), -140.0f + i * 280,
                            "UI/Chest" + std::to_string(i),
                            Shop::kChestNames[static_cast<size_t>(i)], ChestLine(i), 150);
        UIImage* about = Icon(o.card, "about", "UI/Info", {1, 1}, {-30, -30}, 40);
        // Icon has just switched raycasts off, so without this line a tap would pass the info
        // button by.
        about->raycastTarget = true;
        MakeButton(about, [self, i] {
            if (self) self->OpenAboutChest(i);
        });
        // The label's price is read from the shop's own priceGem while building, so the number is
        // not written down a second time here.
        shop->btnChest[static_cast<size_t>(i)] = R(PriceButton(
            o.card, "buy", "UI/Gem", std::to_string(shop->priceGem[static_cast<size_t>(i)]),
            {0.5f, 0}, {0, 48}, {200, 64}, [self, i] {
                if (self) self->OnBuyChest(i);
            }));
    }

    // Gold packs.
    GameObject* gold = Page(f, "Gold");
    shop->TypeCurrency[Shop::kGoldPage] = R(gold);
    static const char* const kGoldLines[3] = {"A handful of coins", "A full purse",
                                              "A chest of coins"};
    for (int i = 0; i < 3; ++i) {
        const Shop::GoldPack& p = Shop::kGoldPacks[static_cast<size_t>(i)];
        Offer o = OfferCard(gold, p.id, -280.0f + i * 280, "UI/GoldPack" + std::to_string(i),
                            std::to_string(p.gold) + " Gold", kGoldLines[i], 150);
        // The handler captures this copy by value and passes it to OnBuyGold: a gold pack is
        // bought by its id, whereas chests and runes are bought by index.
        const std::string id = p.id;
        shop->btnGold[static_cast<size_t>(i)] =
            R(PriceButton(o.card, "buy", "UI/Gem", std::to_string(p.price), {0.5f, 0}, {0, 48},
                          {200, 64}, [self, id] {
                              if (self) self->OnBuyGold(id);
                          }));
    }

    // Gems: the gem shop of the pay layer.
    GameObject* gems = Page(f, "Gems");
    shop->TypeCurrency[Shop::kGemPage] = R(gems);
    {
        UIImage* rays = Picture(gems, "rays", "UI/Rays");
        RT(rays->gameObject())->Place({0.5f, 0.5f}, {0, 80}, {300, 300});
        rays->raycastTarget = false;
        Icon(gems, "gem", "UI/Gem", {0.5f, 0.5f}, {0, 80}, 170);
        Text* t = Label(gems, "text", "Gems open chests and buy gold and runes.", 26, kParchment);
        RT(t->gameObject())->Place({0.5f, 0.5f}, {0, -70}, {800, 40});
        // Opens the pay layer's gem shop through a static call, so this handler needs no Ref to
        // the Shop script.
        TextButton(
            gems, "getGems", "Get Gems", {0.5f, 0.5f}, {0, -150}, {260, 72},
            [] { pay::ShopButton::Open(); }, 30);
    }

    // Runes.
    GameObject* runes = Page(f, "Runes");
    shop->TypeCurrency[Shop::kRunePage] = R(runes);
    static const char* const kRuneLines[3] = {"More gear falls in the\nrun it is put into",
                                              "Rarer gear in the\nrun it is put into",
                                              "A legendary piece in\nthe final chest"};
    for (int i = 0; i < 3; ++i) {
        Offer o = OfferCard(runes, "Rune" + std::to_string(i), -280.0f + i * 280,
                            "Items/Rune" + std::to_string(i),
                            Shop::kRuneNames[static_cast<size_t>(i)], kRuneLines[i], 120);
        // One index picks the rune's picture, name, description, price and the argument of
        // OnBuyRune, so those lists have to keep the same order.
        shop->btnRunes[static_cast<size_t>(i)] = R(PriceButton(
            o.card, "buy", "UI/Gem", std::to_string(shop->priceGemRunes[static_cast<size_t>(i)]),
            {0.5f, 0}, {0, 48}, {200, 64}, [self, i] {
                if (self) self->OnBuyRune(i);
            }));
    }

    // What a chest holds: over the shop, closed by a tap.
    UIImage* aboutDim = Picture(d.panel, "PanelAbout", "", kDim);
    // The dim is a child of the panel, not of the frame, so it covers the whole dialog. It is made
    // after the pages, which puts it over them.
    RT(aboutDim->gameObject())->Stretch();
    MakeButton(aboutDim, [self] {
        if (self) self->CloseAboutChest();
    });
    UIImage* box = Picture(aboutDim->gameObject(), "box", "UI/DialogFrame");
    RT(box->gameObject())->Place({0.5f, 0.5f}, {0, 0}, {640, 500});
    box->gameObject()->AddComponent<presentation::PopIn>();
    box->raycastTarget = false;  // a tap on the box closes it too
    // Three pages on top of each other in one box. Page i belongs to the chest whose info icon
    // calls OpenAboutChest(i).
    for (int i = 0; i < 3; ++i) {
        GameObject* about = Node(box->gameObject(), "AboutChest" + std::to_string(i));
        RT(about)->Stretch();
        Icon(about, "picture", "UI/Chest" + std::to_string(i), {0.5f, 1}, {0, -110}, 128);
        Text* title = Label(about, "title", Shop::kChestNames[static_cast<size_t>(i)], 32, kGold);
        title->bold = true;
        Centre(title->gameObject(), {0.5f, 1}, {0, -206}, {540, 44});
        Text* t = Label(about, "text", ChestAbout(i), 23, kParchment, kUpperMiddle);
        RT(t->gameObject())->Stretch();
        // The insets leave 540 by 184 of the 640 by 500 box: below the title, which ends 228 from
        // the top, and above the hint, whose upper edge is 53 from the bottom.
        RT(t->gameObject())->SetOffsetMin({50, 70});
        RT(t->gameObject())->SetOffsetMax({-50, -246});
        Text* hint = Label(about, "hint", "Tap to close", 17, kMuted);
        Centre(hint->gameObject(), {0.5f, 0}, {0, 40}, {400, 26});
        shop->AboutChest[static_cast<size_t>(i)] = R(about);
    }
    shop->PanelAbout = R(aboutDim->gameObject());
    (void)gem;
    return root;
}

// ---------------------------------------------------------------- new item

GameObject* BuildNewItemPanel() {
    GameObject* root = OverlayCanvas("NewItemCanvas", kNewItemOrder);
    auto* pop = root->AddComponent<items::PanelNewItem>();
    Ref<items::PanelNewItem> self(pop);
    // Shared by the dim and the Collect button, so both ways out end in ClosePanel.
    auto close = [self] {
        if (self) self->ClosePanel();
    };
    UIImage* dim = Picture(root, "dim", "", kDim);
    RT(dim->gameObject())->Stretch();
    MakeButton(dim, close);
    pop->background = R(dim->gameObject());

    UIImage* frame = Picture(root, "PanelItem", "UI/DialogFrame");
    // Unlike the shop's info box, this frame keeps its raycast, and it is no child of the dim, so
    // a tap on it does not close the pop-up.
    RT(frame->gameObject())->Place({0.5f, 0.5f}, {0, 0}, {860, 560});
    GameObject* f = frame->gameObject();
    // The frame and the dim are siblings, so switching one leaves the other as it was; that is why
    // the script holds a Ref to each.
    pop->PanelItem = R(f);
    Text* title = Label(f, "title", "You Received", 38, kGold);
    title->bold = true;
    Centre(title->gameObject(), {0.5f, 1}, {0, -64}, {600, 54});
    TextButton(f, core::controls::kCollect, "Collect", {0.5f, 0}, {0, 40}, {240, 68}, close, 28);

    // One piece.
    GameObject* single = Node(f, "Default");
    RT(single)->Stretch();
    UIImage* rays = Picture(single, "rays", "UI/Rays");
    RT(rays->gameObject())->Place({0.5f, 0.5f}, {0, 66}, {260, 260});
    rays->raycastTarget = false;
    UIImage* img = Icon(single, "imageItem", "", {0.5f, 0.5f}, {0, 70}, 140);
    Text* text = Label(single, "textItem", "", 26, kParchment);
    text->bold = true;
    RT(text->gameObject())->Place({0.5f, 0.5f}, {0, -78}, {760, 104});
    pop->imageItem = R(img);
    pop->textItem = R(text);

    // Chests: the gear pictures, then gold, potions and rune upgrades.
    struct Kind {
        // The number of gear cells, which come first in the row.
        int gear;
        // Whether a rune upgrade cell ends the row.
        bool runes;
    };
    // In the order of the chests in ChestAbout: one piece without rune upgrades, one piece with
    // them, two pieces with them.
    const Kind kinds[3] = {{1, false}, {1, true}, {2, true}};
    for (int c = 0; c < 3; ++c) {
        GameObject* g = Node(f, items::PanelNewItem::kGroups[c]);
        RT(g)->Stretch();
        // The 2 stands for gold and potions, which each chest group has. The rows come to 1 + 2 =
        // 3, 1 + 2 + 1 = 4 and 2 + 2 + 1 = 5 cells.
        const int count = kinds[c].gear + 2 + (kinds[c].runes ? 1 : 0);
        // At a step of 180, five cells would put the first one's edge at -428, right against the
        // frame's edge at -430. At 150 it ends at -368.
        const float step = count > 4 ? 150.0f : 180.0f;
        for (int i = 0; i < count; ++i) {
            // Spreads the row evenly around the centre: three cells at -180, 0 and 180, four at
            // -270, -90, 90 and 270. Dividing by 2.0f keeps the half step that an even count
            // needs.
            const float x = (static_cast<float>(i) - (count - 1) / 2.0f) * step;
            const bool gear = i < kinds[c].gear;
            std::shared_ptr<Sprite> sprite;
            if (!gear) {
                // k counts on from the gear: 0 is gold, 1 is potions, 2 is rune upgrades, and 2 is
                // reached only when the group has runes. A gear cell keeps a null sprite here, as
                // its picture depends on the piece received.
                const int k = i - kinds[c].gear;
                sprite = k == 0   ? Resources::Load<Sprite>("UI/GoldPack0")
                         : k == 1 ? items::SpriteCollector::Hit(1)
                                  : items::SpriteCollector::RuneUpgrade();
            }
            UIImage* cell =
                Picture(g, "cell" + std::to_string(i + 1), gear ? "UI/CardLit" : "UI/Card");
            RT(cell->gameObject())
                ->Place({0.5f, 0.5f}, {x, 40}, {gear ? 136.0f : 116, gear ? 136.0f : 116});
            cell->raycastTarget = false;
            UIImage* pic = Icon(g, "Image" + std::to_string(i + 1), "", {0.5f, 0.5f}, {x, 40},
                                gear ? 112.0f : 76);
            pic->sprite = sprite;
            Text* t = Label(pic->gameObject(), "Text1", "", gear ? 19 : 26, kParchment);
            t->bold = true;
            t->wrap = true;
            // The caption is 8 narrower than the step, so 142 or 172 wide, which keeps it clear of
            // its neighbours when it wraps.
            Centre(t->gameObject(), {0.5f, 0}, {0, -32}, {step - 8, 56});
        }
    }
    return root;
}

// ---------------------------------------------------------------- the hub

// Whether a panel component's own Panel shows.
template <class P>
bool Shows(const P& instance) {
    // The order of the tests matters: a script that is not there, or has no Panel yet, counts as
    // closed and is not dereferenced.
    return instance && instance->Panel && instance->Panel->activeSelf();
}

void BuildHubProgress(GameObject*) {
    // The hub lays out their buttons with its own (FinishHub), and builds the HUD
    // over them.
    BuildSkillsPanel();
    // The handlers look up the static instance at the time of the press and do nothing without
    // one, so no pointer from the building step is kept. The quests and the shop below work the
    // same way.
    AddHubPanel({.id = "skills",
                 .open =
                     [] {
                         if (auto p = combat::SkillsPanel::instance) p->OpenSkillPanel();
                     },
                 .isOpen = [] { return Shows(combat::SkillsPanel::instance); },
                 .close =
                     [] {
                         if (auto p = combat::SkillsPanel::instance) p->ClosePanel();
                     },
                 .order = kSkillsOrder});
    BuildQuestsPanel();
    // The order given here is the constant the dialog's canvas was created with; the two have to
    // stay equal for the hub to rank the panels as they are drawn.
    AddHubPanel({.id = "quests",
                 .open =
                     [] {
                         if (auto q = items::Quests::instance) q->OpenPanel();
                     },
                 .isOpen = [] { return Shows(items::Quests::instance); },
                 .close =
                     [] {
                         if (auto q = items::Quests::instance) q->ClosePanel();
                     },
                 .order = kQuestsOrder});
    BuildShopPanel();
    AddHubPanel({.id = "shop",
                 .open =
                     [] {
                         if (auto s = items::Shop::instance) s->OpenPanel();
                     },
                 .isOpen = [] { return Shows(items::Shop::instance); },
                 .close =
                     [] {
                         if (auto s = items::Shop::instance) s->ClosePanel();
                     },
                 .order = kShopOrder});
    // Not registered with AddHubPanel, so the hub gets no open or close handler for the pop-up.
    BuildNewItemPanel();
}

// With hub false, BuildHud returns after the banner without reading canvas, so no gold pill is
// added and no buttons are searched for.
void BuildBattleProgress(GameObject* canvas) {
    BuildNewItemPanel();
    BuildHud(canvas, false);
}

}  // namespace scenes
