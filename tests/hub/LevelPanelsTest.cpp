// The level select's pages, the level text, the boss table's bounds, the boss
// panel's text and the arena's start stage.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "combat/Character.h"
#include "core/GameGPS.h"
#include "core/GameManager.h"
#include "core/ItemList.h"
#include "hub/BossTypeData.h"
#include "hub/PanelAboutBoss.h"
#include "hub/PanelArena.h"
#include "hub/PanelSelectDiff.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace {

using namespace platform;
using core::GameManager;
using hub::PanelSelectDiff;

// The panel with its arrows, slots, overlays and texts, as the hub builds it.
class LevelSelect : public testing::Test {
  protected:
    // The construction scope lives until SetUp returns, so the objects are created and the panel's
    // fields filled while it is still open.
    void SetUp() override {
        Engine::ConstructionScope scope;
        GameObject* root = GameObject::Create("PanelSelectDiff");
        panel = root->AddComponent<PanelSelectDiff>();
        panel->Panel = GameObject::Create("Panel", &root->transform());
        // Both helpers hang their object under panel->Panel, so that object has to exist before
        // either is called.
        auto button = [&](const char* name) {
            return GameObject::Create(name, &panel->Panel->transform())->AddComponent<Button>();
        };
        auto image = [&](const char* name) {
            return GameObject::Create(name, &panel->Panel->transform())->AddComponent<UIImage>();
        };
        panel->buttonArrow = {button("prev"), button("next")};
        for (size_t i = 0; i < 5; ++i) {
            panel->buttonLevel[i] = button("level");
            panel->closeImage[i] = image("overlay");
            panel->textLvl[i] =
                GameObject::Create("label", &panel->Panel->transform())->AddComponent<Text>();
        }
        panel->textInfo =
            GameObject::Create("info", &panel->Panel->transform())->AddComponent<Text>();
        // Two separate sprite objects, so a test can tell by pointer which overlay a slot shows:
        // index 0 marks a locked level, index 1 a finished one.
        panel->spriteFinish = {std::make_shared<Sprite>(), std::make_shared<Sprite>()};
        panel->BossData = &bosses;
        // The table is indexed by level, so the empty entry 0 is a filler and level 3 reads {2,
        // 30}. With repeat at 3, levels above 3 go through entries 1 to 3 again.
        bosses.item = {{}, {0, 10}, {1, 20}, {2, 30}};
        bosses.repeat = 3;
    }
    // "26-30": the levels of the labels.
    std::string Labels() const {
        // Cuts the five characters in front of the number. substr throws on a shorter text, so the
        // panel must have been opened before this is called.
        return panel->textLvl[0]->text.substr(5) + "-" + panel->textLvl[4]->text.substr(5);
    }
    PanelSelectDiff* panel = nullptr;
    hub::BossTypeData bosses;
};

// Pages count from 0 but levels from 1: page 6 holds levels 31 to 35.
struct PageCase {
    int lvlMax;
    const char* moves;  // 'p' previous, 'n' next, pressed in turn after opening
    int page, chosen;
    const char* labels;
    bool prev, next;  // the arrows at the end
};

// WithParamInterface adds the parameter without a second testing::Test base, which TestWithParam
// would bring in beside the one from LevelSelect.
class Paging : public LevelSelect, public testing::WithParamInterface<PageCase> {};

// OpenPanel takes the page and the chosen level from lvlMax, so lvlMax is set first. With 31 and
// "p" the panel opens on page 6 with 31 chosen, then turns to page 5 and chooses its first level,
// 26.
TEST_P(Paging, OpensOnTheCurrentLevelAndTurnsFiveAtATime) {
    const PageCase& c = GetParam();
    GameManager::lvlMax = c.lvlMax;
    panel->OpenPanel();
    // Any letter other than 'n' counts as a press of the previous arrow, and an empty string
    // presses nothing.
    for (const char* m = c.moves; *m; ++m) panel->NextorPrev(*m == 'n');
    EXPECT_EQ(panel->pageNum, c.page);
    EXPECT_EQ(panel->selectCurLvl, c.chosen);
    EXPECT_EQ(Labels(), c.labels);
    EXPECT_EQ(panel->buttonArrow[0]->interactable, c.prev);
    EXPECT_EQ(panel->buttonArrow[1]->interactable, c.next);
}

// The page is (lvlMax - 1) / 5 rounded down, so 5 still opens page 0 and 6 is the first to open
// page 1. The next arrow is off on the page that holds lvlMax, and the previous arrow is off on
// page 0. A press that is refused also keeps the chosen level: 7 with "n" stays on 7, not 6.
INSTANTIATE_TEST_SUITE_P(
    Pages, Paging,
    testing::Values(
        // lvlMax, presses, page, chosen level, labels, previous arrow, next arrow
        PageCase{1, "", 0, 1, "1-5", false, false}, PageCase{5, "", 0, 5, "1-5", false, false},
        PageCase{6, "", 1, 6, "6-10", true, false}, PageCase{31, "", 6, 31, "31-35", true, false},
        PageCase{31, "p", 5, 26, "26-30", true, true},
        PageCase{31, "pn", 6, 31, "31-35", true, false}, PageCase{7, "", 1, 7, "6-10", true, false},
        PageCase{7, "p", 0, 1, "1-5", false, true},
        // Arrows that are off do nothing, also when pressed another way.
        PageCase{7, "n", 1, 7, "6-10", true, false}, PageCase{3, "p", 0, 3, "1-5", false, false},
        PageCase{12, "pp", 0, 1, "1-5", false, true}));

// Finished and locked slots both show the overlay and differ by its sprite and by whether the
// button reacts. The current level is the one without an overlay.
TEST_F(LevelSelect, SlotsLookFinishedCurrentOrLocked) {
    GameManager::lvlMax = 7;
    panel->OpenPanel();
    // Page 1: 6 finished, 7 current, 8 to 10 locked.
    EXPECT_TRUE(panel->buttonLevel[0]->interactable);
    EXPECT_TRUE(panel->closeImage[0]->gameObject()->activeSelf());
    EXPECT_EQ(panel->closeImage[0]->sprite, panel->spriteFinish[1]);
    EXPECT_TRUE(panel->buttonLevel[1]->interactable);
    EXPECT_FALSE(panel->closeImage[1]->gameObject()->activeSelf());
    for (size_t i = 2; i < 5; ++i) {
        EXPECT_FALSE(panel->buttonLevel[i]->interactable);
        EXPECT_TRUE(panel->closeImage[i]->gameObject()->activeSelf());
        EXPECT_EQ(panel->closeImage[i]->sprite, panel->spriteFinish[0]);
    }
    // A locked level cannot be chosen; a finished one can, with its boss.
    panel->SelectLvl(3);
    // SelectLvl takes the slot on the page, not the level: slot 3 of page 1 is level 9, above
    // lvlMax 7, so the choice stays on 7.
    EXPECT_EQ(panel->selectCurLvl, 7);
    panel->NextorPrev(false);
    // Back on page 0, slot 2 is level 3, whose table entry is {2, 30}.
    panel->SelectLvl(2);
    EXPECT_EQ(panel->selectCurLvl, 3);
    EXPECT_EQ(PanelSelectDiff::idBoss, 2);
    EXPECT_EQ(PanelSelectDiff::valueBoss, 30);
    // The boss must reach the combat side too, so the choice is checked in Character's own statics
    // as well as in the panel's.
    EXPECT_EQ(combat::Character::idSpellBoss, 2);
    EXPECT_EQ(combat::Character::valueBoss, 30);
    EXPECT_EQ(panel->textInfo->text, PanelSelectDiff::InfoText(3));
}

// Level 1 applies each factor once: damage 1 and 4 times 1.015, health 24 and 31 times 1.065. The
// text rounds to the nearest whole number, so 25.56 reads 26 and 4.06 reads 4.
TEST(LevelText, LevelOneAsTheEnemiesRollIt) {
    const PanelSelectDiff::EnemyStrength s = PanelSelectDiff::StrengthOf(1);
    EXPECT_FLOAT_EQ(s.damageMin, 1.015f);
    EXPECT_FLOAT_EQ(s.damageMax, 4.06f);
    EXPECT_FLOAT_EQ(s.healthMin, 25.56f);
    EXPECT_FLOAT_EQ(s.healthMax, 33.015f);
    EXPECT_EQ(PanelSelectDiff::InfoText(1),
              "Level: 1\nEnemies Damage: <color=#FF4E4E>1-4</color>\n"
              "Enemy health: <color=#FF4E4E>26-33</color>");
}

// Level 7 multiplies seven times, not six, with the same factor in each round. The expected values
// are built by the same repeated float products, giving about 5.41 damage and 55.3 health.
TEST(LevelText, TheMultiplierIsChosenOnceAndAppliedLTimes) {
    float d = 3, h = 25;
    for (int i = 0; i < 7; ++i) {
        d *= 1.088f;
        h *= 1.12f;
    }
    const PanelSelectDiff::EnemyStrength s = PanelSelectDiff::StrengthOf(7);
    EXPECT_FLOAT_EQ(s.damageMin, d);
    EXPECT_FLOAT_EQ(s.healthMin, h);
}

TEST(LevelText, LevelsPastAFloatsRangeStillGiveAText) {
    // 1.24 + 2 to the 200th and beyond is no 32-bit float; the text must not hang.
    const std::string t = PanelSelectDiff::InfoText(400);
    // The level line has to be there and the two non-number spellings must be absent; which
    // figures stand in their place is left open.
    EXPECT_NE(t.find("Level: 400"), std::string::npos);
    EXPECT_EQ(t.find("Infinity"), std::string::npos);
    EXPECT_EQ(t.find("NaN"), std::string::npos);
}

TEST(PageOf, HoldsTheLevel) {
    // level, page
    const std::pair<int, int> cases[] = {{-3, 0}, {0, 0},  {1, 0},  {5, 0},   {6, 1},
                                         {10, 1}, {11, 2}, {31, 6}, {200, 39}};
    // Level 200 gives (200 - 1) / 5 = 39, and levels below 1 land on page 0 instead of a negative
    // page.
    for (auto [level, page] : cases) EXPECT_EQ(PanelSelectDiff::PageOf(level), page) << level;
}

// ---- the boss table ----

TEST(BossTypeData, ReadsWithinItsBounds) {
    hub::BossTypeData d;
    // Entry 0 is again the filler, so level 1 reads {-1, 0}, which means no boss, and level 5
    // reads the last entry, {0, 40}.
    d.item = {{}, {-1, 0}, {0, 10}, {1, 20}, {2, 30}, {0, 40}};
    d.repeat = 3;  // levels 3, 4, 5 again and again
    // level, id, value
    const std::tuple<int, int, int> cases[] = {
        {INT_MIN, -1, 0}, {0, -1, 0}, {1, -1, 0}, {2, 0, 10}, {5, 0, 40},
        {6, 1, 20},       {7, 2, 30}, {8, 0, 40}, {9, 1, 20}, {INT_MAX, 0, 0}};
    // The repeated block starts at entry 6 - 3 = 3. Level 9 is then 3 + (9 - 3) % 3 = 3, which is
    // {1, 20}, and level 8 falls on entry 5.
    for (auto [level, id, value] : cases) {
        const hub::BossTypeItem b = d.For(level);
        // For INT_MAX the id and value in the row are not compared. An id of at least 0 is enough
        // to show that the lookup landed in entries 3 to 5 and did not overflow into the "no boss"
        // answer.
        if (level == INT_MAX) {
            EXPECT_GE(b.id, 0) << "a level of the repeated block";
            continue;
        }
        EXPECT_EQ(b.id, id) << level;
        EXPECT_EQ(b.value, value) << level;
    }
    EXPECT_EQ(hub::BossTypeData{}.For(3), hub::BossTypeItem{});
}

TEST(BossTypeData, TheShippedTableCoversTheLevelsPlayersReach) {
    const hub::BossTypeData& d = hub::BossTypeData::Shipped();
    EXPECT_GE(d.LastLevel(), 200);
    // Running 100 levels past the end also reads the repeated block. The bounds match those
    // FromJson demands, since the value is shown as a percentage.
    for (int level = 1; level <= d.LastLevel() + 100; ++level) {
        const hub::BossTypeItem b = d.For(level);
        EXPECT_GE(b.value, 0);
        EXPECT_LE(b.value, 100);
    }
}

// The messages are compared in full, so changing their wording breaks this test. Entries are
// numbered from 0 in them: the table whose second entry has a text id reports entry 1.
TEST(BossTypeData, RefusesTablesItCannotUse) {
    // text, error
    const std::pair<const char*, const char*> cases[] = {
        {"[]", "not a JSON object"},
        {R"({"item": []})", "\"repeat\" must be a whole number of at least 1"},
        {R"({"repeat": 0, "item": []})", "\"repeat\" must be a whole number of at least 1"},
        {R"({"repeat": 2, "item": {}})", "\"item\" must be a list"},
        {R"({"repeat": 2, "item": [{"id": 0, "value": 101}]})",
         "entry 0 needs a whole \"id\" and a \"value\" from 0 to 100"},
        {R"({"repeat": 2, "item": [{"id": 0, "value": 5}, {"id": "x", "value": 5}]})",
         "entry 1 needs a whole \"id\" and a \"value\" from 0 to 100"},
    };
    for (auto [text, error] : cases) {
        hub::BossTypeData d;
        // One entry is put in beforehand so that a refused text which had already cleared or
        // partly filled the table would show.
        d.item = {{1, 1}};
        std::string why;
        EXPECT_FALSE(hub::BossTypeData::FromJson(text, d, why)) << text;
        EXPECT_EQ(why, error) << text;
        EXPECT_EQ(d.item.size(), 1u) << "left as it was";
    }
}

TEST(PanelAboutBoss, SaysTheAbility) {
    // id, value, text
    const std::tuple<int, int, const char*> cases[] = {
        {0, 20, "Magic Damage Resistance by <color=#FF4E4E>20</color> %"},
        {1, 5, "Physical Damage Resistance by <color=#FF4E4E>5</color> %"},
        {2, 35, "Poison Damage Resistance by <color=#FF4E4E>35</color> %"},
        {-1, 0, ""},
        {3, 50, ""},
    };
    // GetAbilityDesc takes no arguments and reads the two statics, so they are set before each
    // call. Ids outside 0 to 2 give an empty text whatever the value is.
    for (auto [id, value, text] : cases) {
        PanelSelectDiff::idBoss = id;
        PanelSelectDiff::valueBoss = value;
        EXPECT_EQ(hub::PanelAboutBoss::GetAbilityDesc(), text) << id;
    }
}

// ---- the arena ----

TEST(PanelArena, StartsAFewStagesBelowTheRecord) {
    // record, first stage, its dungeon level
    const std::tuple<int, int, int> cases[] = {{1, 1, 4}, {2, 1, 4},   {4, 1, 4},
                                               {5, 2, 7}, {10, 7, 22}, {0, 1, 4}};
    // The start is three stages below the record but not under 1: 10 gives 7, while 4 and 0 both
    // give 1. A stage maps to level 3 * stage + 1, so stage 7 is level 22.
    for (auto [record, stage, level] : cases) {
        EXPECT_EQ(hub::PanelArena::StartStage(record), stage) << record;
        EXPECT_EQ(hub::PanelArena::LevelOfStage(stage), level) << record;
    }
}

class Arena : public testing::Test {
  protected:
    void SetUp() override {
        Engine::ConstructionScope scope;
        GameObject* root = GameObject::Create("PanelArena");
        arena = root->AddComponent<hub::PanelArena>();
        arena->Panel = GameObject::Create("Panel", &root->transform());
        arena->txtLvl = GameObject::Create("txt", &root->transform())->AddComponent<Text>();
        // The hook is static, so each SetUp points it at its own fixture and the messages collect
        // in that fixture's list.
        hub::PanelArena::alert = [this](const std::string& t) { alerts.push_back(t); };
    }
    hub::PanelArena* arena = nullptr;
    std::vector<std::string> alerts;
};

TEST_F(Arena, IsLockedBeforeLevelSix) {
    GameManager::lvlMax = 5;
    Engine::Step(1.0f / 60);
    arena->OpenPanel();
    EXPECT_FALSE(arena->isOpen());
    // ASSERT rather than EXPECT, because the next line reads the first element and the list could
    // be empty.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Unlocked at level 6");

    // The same panel opens as soon as lvlMax reaches 6, the lowest level allowed, without being
    // built again.
    GameManager::lvlMax = 6;
    GameManager::recordLvlArena = 10;
    arena->OpenPanel();
    EXPECT_TRUE(arena->isOpen());
    EXPECT_EQ(arena->txtLvl->text, "Record passing: Level 10\nStarting from Level 7");
}

// Loot, gold and arena health are given leftover values first, so the checks prove that Fight
// clears them and not that they were empty anyway.
TEST_F(Arena, FightStartsAtTheStartStageWithTheRunLootEmpty) {
    GameManager::lvlMax = 9;
    GameManager::recordLvlArena = 10;
    Engine::Step(1.0f / 60);
    core::ItemList::Add("Rare", "Bow", 3);
    core::ItemList::goldList = 12;
    core::GameGPS::SetFloat(combat::Character::kArenaHealthKey, 55);
    arena->OpenPanel();
    arena->Fight();
    EXPECT_FALSE(arena->isOpen());
    EXPECT_EQ(GameManager::curLvlArena, 7);
    EXPECT_EQ(GameManager::lvlGeneral, 22);
    EXPECT_TRUE(GameManager::arena);
    EXPECT_EQ(core::ItemList::Count(), 0u);
    EXPECT_EQ(core::ItemList::goldList, 0);
    // The fallback of -1 tells a stored 0 from a key that is missing.
    EXPECT_EQ(core::GameGPS::GetFloat(combat::Character::kArenaHealthKey, -1), 0);
}

}  // namespace
