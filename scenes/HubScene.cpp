/*
 * Lays out the hub's main screen and keeps the list of panels that its buttons and keys work from.
 * BuildHubScreen empties the list, builds the canvas with its backdrop and money bar, and calls
 * the panel builders, which add their entries through AddHubPanel. FinishHub then gives a place to
 * each entry that has an id and a way to open, so it must run after the panels are registered. The
 * key handling reads the same list while the hub runs, which lets it close panels that have no
 * button.
 */
#include "scenes/HubScene.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "battle/BGChange.h"
#include "battle/HideGo.h"
#include "core/ControlNames.h"
#include "hub/HubLevelBadge.h"
#include "hub/PanelSelectDiff.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "presentation/FitText.h"
#include "scenes/GearViews.h"
#include "scenes/HubWidgets.h"
#include "scenes/ItemViews.h"
#include "scenes/LevelViews.h"
#include "scenes/PresentationViews.h"
#include "scenes/ProgressViews.h"

namespace scenes {

using namespace platform;
using namespace hubui;

namespace {

// Created on first use and kept for the life of the program, not of the scene, which is why
// BuildHubScreen has to clear it.
std::vector<HubPanel>& Panels() {
    static std::vector<HubPanel> panels;
    return panels;
}

// Where a panel's button stands.
// Counter: the gem counter itself is the button (a plus on it).
enum class Group { Left, Right, Top, Play, Arena, Counter };

// A null label or icon means "take the panel's own"; the fallback in FinishHub uses that for
// panels the table doesn't list.
struct Slot {
    const char* id;
    const char* button;  // the object's name under HubCanvas (the tutorial lights these)
    const char* label;
    const char* icon;
    Group group;
};

// The order of the rows is the order on screen: FinishHub walks this table, so a column runs from
// top to bottom and the top icons from right to left as listed here, whatever order the panels
// were registered in.
constexpr Slot kSlots[] = {
    {"stats", "HeroButton", "Hero", "UI/HubHero", Group::Left},
    {"bag", "BagButton", "Bag", "UI/HubBag", Group::Left},
    {"skills", "SkillsButton", "Skills", "UI/HubSkills", Group::Left},
    {"upgrade", "UpgradeButton", "Upgrade", "UI/HubUpgrade", Group::Left},
    {"craft", "CraftButton", "Craft", "UI/HubCraft", Group::Right},
    {"shop", "ShopButton", "Shop", "UI/HubShop", Group::Right},
    {"quests", "QuestsButton", "Quests", "UI/HubQuests", Group::Right},
    {"gemshop", "Currency/Gems", "", "", Group::Counter},
    {"settings", "SettingsButton", "", "UI/IconGear", Group::Top},
    {"mail", "MailButton", "", "UI/HubMail", Group::Top},
    {"account", "AccountButton", "", "UI/HubAccount", Group::Top},
    {"levels", core::controls::kLevelSelect, "Play", "UI/HubPlay", Group::Play},
    {"arena", core::controls::kArena, "Arena", "UI/HubArena", Group::Arena},
};

constexpr float kTile = 116;
// Leaves 134 - 116 = 18 between full-size tiles.
constexpr float kColumnStep = 134;
// From the first tile's centre to the lowest the last one may stand, caption on screen.
constexpr float kColumnSpan = 436;
// Measured up from the middle of the screen, so with the span of 436 the last tile's centre gets
// no lower than 200 - 436 = -236.
constexpr float kColumnTop = 200;
constexpr float kTopIcon = 84;

// Escape closes the panel drawn on top; Return or Space opens the level select,
// or in it starts the chosen level.
class HubKeys : public Component {
  public:
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape)) CloseTop();
        if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space)) {
            // With the level select open the key starts the level; with another panel open it does
            // nothing, so a key press can't bring up the level select over it.
            auto levels = hub::PanelSelectDiff::instance;
            if (levels && levels->isOpen())
                levels->Fight();
            else if (!AnyOpen())
                for (const HubPanel& p : Panels())
                    if (p.id == "levels" && p.open) p.open();
        }
    }

  private:
    // An entry without isOpen counts as closed.
    static bool AnyOpen() {
        for (const HubPanel& p : Panels())
            if (p.isOpen && p.isOpen()) return true;
        return false;
    }
    static void CloseTop() {
        // Points into the list itself, so a close callback must not add or clear panels while it
        // runs.
        const HubPanel* top = nullptr;
        // The highest order wins: with panels of order 27 and 30 open, the one at 30 closes and
        // the other waits for the next press. On a tie >= picks the one registered later.
        for (const HubPanel& p : Panels())
            if (p.isOpen && p.close && p.isOpen() && (!top || p.order >= top->order)) top = &p;
        if (top) top->close();
    }
};

// The face is the button; the pictures on it are taken out of hit testing so that a tap on them
// lands on the face.
UIImage* Tile(Transform* canvas, const char* name, const std::string& label,
              const std::string& icon, Vec2 anchor, Vec2 pos, std::function<void()> open) {
    UIImage* face = Image(canvas, name, "UI/HubTile");
    RT(face->gameObject())->Place(anchor, pos, {kTile, kTile});
    MakeButton(face, std::move(open));
    UIImage* pic = Image(&face->transform(), "icon", icon);
    RT(pic->gameObject())->Place({0.5f, 0.5f}, {0, 10}, {76, 76});
    pic->preserveAspect = true;
    pic->raycastTarget = false;
    if (!label.empty()) {
        UIImage* plate = Image(&face->transform(), "plate", "UI/HubCaption");
        // The caption plate is 132 wide on a 116 tile and hangs 14 below its edge, which is the
        // extra room the column's span has to allow for.
        RT(plate->gameObject())->Place({0.5f, 0}, {0, -14}, {kTile + 16, 36});
        plate->raycastTarget = false;
        Text* t = Label(&plate->transform(), "label", label, 22, kButtonText);
        t->bold = true;
        RT(t->gameObject())->Stretch();
    }
    return face;
}

void Backdrop(GameObject* canvas) {
    UIImage* bg = Image(&canvas->transform(), "Backdrop", "UI/HubBackdrop");
    RT(bg->gameObject())->Stretch();
    bg->raycastTarget = false;
    auto* change = bg->gameObject()->AddComponent<battle::BGChange>();
    change->BG = bg;
    // The first picture is the one the image already shows, so the backdrop is right before
    // BGChange has done anything.
    change->BGs = {Resources::Load<Sprite>("UI/HubBackdrop"),
                   Resources::Load<Sprite>("UI/HubBackdropNight")};
    UIImage* banner = Image(&canvas->transform(), "Banner", "UI/HubBanner");
    RT(banner->gameObject())->Place({0.5f, 1}, {0, -8}, {420, 96});
    banner->raycastTarget = false;
    Text* title = Label(&banner->transform(), "title", "CORVATH", 48, kGold);
    title->bold = true;
    RT(title->gameObject())->Place({0.5f, 0.5f}, {0, 6}, {400, 64});
}

GameObject* Money(GameObject* canvas) {
    // FinishHub finds the bar, the gem pill and its number by the names "Currency", "Gems" and
    // "amount", so these have to change in both places.
    GameObject* bar = Node(&canvas->transform(), "Currency");
    RT(bar)->Place({0, 1}, {24, -22}, {440, 60});
    // The HUD (BuildHud) keeps the amounts up to date.
    struct Pill {
        const char* name;
        const char* icon;
        float x;
    };
    const Pill pills[2] = {{"Gold", "UI/IconGold", 0}, {"Gems", "UI/Gem", 208}};
    for (const Pill& p : pills) {
        UIImage* pill = Image(&bar->transform(), p.name, "UI/HudPill");
        RT(pill->gameObject())->Place({0, 0.5f}, {p.x + 18, 0}, {176, 50});
        pill->raycastTarget = false;
        // Made after the pill, so it lies over the pill's left end. It covers the pill's first 56
        // - 18 = 38, and the number's left margin of 48 keeps 10 clear of it.
        UIImage* icon = Image(&bar->transform(), "icon", p.icon);
        RT(icon->gameObject())->Place({0, 0.5f}, {p.x, 0}, {56, 56});
        icon->raycastTarget = false;
        Text* t = Label(&pill->transform(), "amount", "0", 28, kParchment, TextAnchor::MiddleRight);
        t->bold = true;
        RT(t->gameObject())->Stretch();
        RT(t->gameObject())->SetOffsetMin({48, 0});
        RT(t->gameObject())->SetOffsetMax({-18, 0});
        // Large amounts take a smaller font rather than leave the pill.
        t->gameObject()->AddComponent<presentation::FitText>()->minSize = 18;
    }
    return bar;
}

}  // namespace

// A panel added after FinishHub has run gets no button, though the keys still see it.
void AddHubPanel(HubPanel panel) {
    Panels().push_back(std::move(panel));
}

const std::vector<HubPanel>& HubPanels() {
    return Panels();
}

void BuildHubScreen() {
    // Entries of an earlier hub would otherwise stay in front, and since FinishHub takes the first
    // match for an id, the buttons would call the old callbacks.
    Panels().clear();
    GameObject* canvas = GameObject::Create("HubCanvas");
    canvas->AddComponent<Canvas>()->sortingOrder = -10;  // the hub's panels draw above
    canvas->AddComponent<RectTransform>()->Stretch();
    Backdrop(canvas);
    Money(canvas);
    canvas->AddComponent<HubKeys>();
    BuildHubItemPanels(canvas);
    BuildLevelPanels();
    BuildHubPresentation(canvas);
    BuildHubProgress(canvas);
    BuildHubGear();
}

void FinishHub() {
    GameObject* canvas = GameObject::Find("HubCanvas");
    if (!canvas) return;
    Transform* c = &canvas->transform();
    std::vector<Ref<GameObject>> shown;
    int left = 0, right = 0, top = 0;
    auto* badge = canvas->AddComponent<hub::HubLevelBadge>();
    // A column of more than four closes up and shrinks its tiles to stay on screen.
    int leftCount = 0, rightCount = 0;
    // Counted before any tile is placed, because the size and spacing of the first tile already
    // depend on how many will follow. The tests and the default group must agree with the placing
    // loops below, or the spacing is worked out for the wrong number.
    for (const HubPanel& p : Panels()) {
        if (p.id.empty() || !p.open) continue;
        Group g = Group::Right;  // where unknown ones go
        for (const Slot& s : kSlots)
            if (s.id == p.id) g = s.group;
        leftCount += g == Group::Left;
        rightCount += g == Group::Right;
    }
    // Up to four tiles keep the full step of 134; five get 436 / 4 = 109 and six 436 / 5 = 87.2.
    // The division is reached only from five upwards, so count - 1 is never zero.
    auto step = [](int count) {
        return count <= 4 ? kColumnStep : kColumnSpan / static_cast<float>(count - 1);
    };
    // The side is -1 for left and 1 for right: it picks the screen edge and turns the margin of 28
    // inwards. The index is taken by reference and moves on with each tile.
    auto column = [&](const Slot& s, const HubPanel& p, float side, int& index, int count) {
        UIImage* face =
            Tile(c, s.button, s.label ? s.label : p.label, s.icon ? s.icon : p.icon,
                 {side > 0 ? 1.0f : 0.0f, 0.5f},
                 {-28 * side, kColumnTop - step(count) * static_cast<float>(index++)}, p.open);
        // The tile shrinks in step with the spacing, caption included: five tiles give 109 / 134,
        // about 0.81, so a 116 tile draws about 94 wide and the gaps remain.
        const float k = step(count) / kColumnStep;
        face->transform().localScale = {k, k};
        return face;
    };
    auto place = [&](const Slot& s, const HubPanel& p) {
        const std::string label = s.label ? s.label : p.label;
        const std::string icon = s.icon ? s.icon : p.icon;
        UIImage* face = nullptr;
        switch (s.group) {
            case Group::Left:
                face = column(s, p, -1, left, leftCount);
                break;
            case Group::Right:
                face = column(s, p, 1, right, rightCount);
                break;
            case Group::Counter:
                return;  // below, with the money
            case Group::Top: {
                face = Image(c, s.button, "UI/Button");
                // Each icon stands 84 + 14 = 98 further left than the one before: -24, -122, -220.
                RT(face->gameObject())
                    ->Place({1, 1}, {-24 - (kTopIcon + 14) * static_cast<float>(top++), -20},
                            {kTopIcon, kTopIcon});
                MakeButton(face, p.open);
                UIImage* pic = Image(&face->transform(), "icon", icon);
                RT(pic->gameObject())->Place({0.5f, 0.5f}, {0, 2}, {54, 54});
                pic->preserveAspect = true;
                pic->raycastTarget = false;
                break;
            }
            case Group::Play: {
                face = Image(c, s.button, "UI/PlayButton");
                RT(face->gameObject())->Place({0.5f, 0}, {0, 34}, {360, 124});
                MakeButton(face, p.open);
                UIImage* pic = Image(&face->transform(), "icon", icon);
                RT(pic->gameObject())->Place({0, 0.5f}, {34, 4}, {80, 80});
                pic->preserveAspect = true;
                pic->raycastTarget = false;
                Text* t = Label(&face->transform(), "label", label, 52, kButtonText);
                t->bold = true;
                RT(t->gameObject())->Place({0.5f, 0.5f}, {36, 14}, {220, 70});
                // The deepest level open to the player (the badge keeps it true).
                Text* level = Label(&face->transform(), "level", "", 24, Color::Rgb(255, 226, 170));
                RT(level->gameObject())->Place({0.5f, 0.5f}, {36, -30}, {220, 30});
                badge->levelText = level;
                break;
            }
            case Group::Arena: {
                face = Tile(c, s.button, label, icon, {0.5f, 0}, {300, 48}, p.open);
                // Locked until level 6: a padlock (the badge shows it; the HUD greys the tile).
                UIImage* lock = Image(&face->transform(), "lock", "UI/IconLock");
                RT(lock->gameObject())->Place({1, 1}, {4, 4}, {40, 40});
                lock->raycastTarget = false;
                badge->arenaLock = Ref<GameObject>(lock->gameObject());
                break;
            }
        }
        shown.emplace_back(face->gameObject());
    };
    // Only the first entry with a given id and an open callback gets the button; the break keeps a
    // duplicate from taking a second place.
    for (const Slot& s : kSlots)
        for (const HubPanel& p : Panels())
            if (p.id == s.id && p.open) {
                place(s, p);
                break;
            }
    // Panels the hub has no place of its own for go under the right column.
    for (const HubPanel& p : Panels()) {
        if (p.id.empty() || !p.open) continue;
        bool known = false;
        for (const Slot& s : kSlots) known = known || p.id == s.id;
        if (known) continue;
        // An id of "pets" gives "PetsButton". The cast to unsigned char is needed because toupper
        // is undefined for negative values, and the empty id was ruled out above, so name[0] is a
        // real letter.
        std::string name = p.id + "Button";
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        // The slot only borrows the text of p.id and name, so it is used at once and not kept past
        // this turn of the loop.
        Slot extra{p.id.c_str(), name.c_str(), nullptr, nullptr, Group::Right};
        place(extra, p);
    }
    if (GameObject* money = GameObject::Find("HubCanvas/Currency")) {
        shown.emplace_back(money);
        // With a gem shop, the gem counter buys more: a tap and a plus.
        GameObject* gems = GameObject::Find("HubCanvas/Currency/Gems");
        for (const HubPanel& p : Panels())
            if (gems && p.id == "gemshop" && p.open) {
                auto* face = gems->GetComponent<UIImage>();
                // Money takes the pill out of hit testing, so it has to be put back before it can
                // be tapped.
                face->raycastTarget = true;
                MakeButton(face, p.open);
                UIImage* plus = Image(&gems->transform(), "plus", "UI/Button");
                RT(plus->gameObject())->Place({1, 0.5f}, {-4, 0}, {44, 44});
                plus->raycastTarget = false;
                Text* sign = Label(&plus->transform(), "label", "+", 34, kButtonText);
                sign->bold = true;
                RT(sign->gameObject())->Stretch();
                // The plus reaches 4 + 44 = 48 in from the pill's right edge. Moving the number's
                // right margin from 18 to 52 keeps the right-aligned digits 4 clear of it.
                if (GameObject* amount = GameObject::Find("HubCanvas/Currency/Gems/amount"))
                    RT(amount)->SetOffsetMax({-52, 0});
            }
    }
    // A dialog hides the hub's buttons; they come back as it closes.
    auto* hide = canvas->AddComponent<battle::HideGo>();
    // Set once the buttons and the money bar have all been gathered, so they hide and return
    // together.
    hide->list = shown;
    hide->showOnDialogClose = true;
    // The HUD over the buttons as laid out: the money and the marks on them.
    BuildHud(canvas, true);
}

}  // namespace scenes
