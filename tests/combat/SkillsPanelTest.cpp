// The skill loadout: what is listed at a level, selecting, appointing a spell to
// an attack button, the notices of new spells, and the stat icons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/ActiveSpellManager.h"
#include "combat/SkillsPanel.h"
#include "core/GameGPS.h"
#include "core/GameManager.h"
#include "core/TutorialFlags.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "presentation/UIScript.h"
#include "tests/support/TempDir.h"

namespace {

using namespace platform;
using combat::SkillIdSet;
using combat::SkillsPanel;
using A = combat::ActiveSpellManager;
using presentation::UIScript;

// A panel with every part the screen has, without the pictures.
class SkillsPanelTest : public testing::Test {
  protected:
    // The stored settings live in a directory that belongs to the fixture, which gtest makes anew
    // for each test, so a loadout written by one test is not read by the next. The data directory
    // is set before the store is opened.
    void SetUp() override {
        Paths::SetDataDir(dir.path());
        PlayerPrefs::Open(dir.path() / "settings.db");
        core::TutorialFlags::isOverTut = true;
    }
    // Closes the store before the fixture's members are destroyed, dir among them, so the file is
    // no longer in use when the directory object goes.
    void TearDown() override {
        PlayerPrefs::Close();
        Paths::SetDataDir({});
    }
    // Builds a full panel by hand for a given highest level. The level is set before anything is
    // created, because it decides which spells are open and which button slots are unlocked. The
    // construction scope lasts until the function returns and so covers every object and field set
    // here.
    void Make(int lvlMax) {
        core::GameManager::lvlMax = lvlMax;
        Engine::ConstructionScope scope;
        GameObject* root = GameObject::Create("Skills");
        panel = root->AddComponent<SkillsPanel>();
        GameObject* p = GameObject::Create("Panel", &root->transform());
        panel->Panel = Ref<GameObject>(p);
        auto text = [&](const char* name) {
            return Ref<Text>(GameObject::Create(name, &p->transform())->AddComponent<Text>());
        };
        panel->titleSkill = text("title");
        panel->descrSkill = text("descr");
        panel->buttonAppoint =
            Ref<Button>(GameObject::Create("appoint", &p->transform())->AddComponent<Button>());
        for (size_t i = 0; i < 2; ++i) {
            // The label is a child of its icon, so hiding the icon hides the text with it.
            // StatsShown relies on this and asks the icon alone.
            auto* img = GameObject::Create("stat", &p->transform())->AddComponent<UIImage>();
            panel->imageStat[i] = Ref<UIImage>(img);
            panel->textStat[i] =
                Ref<Text>(GameObject::Create("label", &img->transform())->AddComponent<Text>());
        }
        // The panel's lists run in parallel: entry i has its name, level text, icon, highlight and
        // check mark at index i of each. Every pass must push exactly once to each list, or later
        // entries would be shown with another's parts.
        for (int i = 0; i < combat::kSpellCount; ++i) {
            GameObject* e = GameObject::Create("entry", &p->transform());
            auto* set = e->AddComponent<SkillIdSet>();
            set->btn = Ref<Button>(e->AddComponent<Button>());
            set->Notif = Ref<GameObject>(GameObject::Create("Notif", &e->transform()));
            panel->SkillObj.push_back(Ref<GameObject>(e));
            panel->nameSkill.push_back(text("name"));
            panel->textLvl.push_back(text("lvl"));
            panel->iconSkill.push_back(
                Ref<UIImage>(GameObject::Create("icon", &e->transform())->AddComponent<UIImage>()));
            panel->selectBG.push_back(
                Ref<UIImage>(GameObject::Create("sel", &e->transform())->AddComponent<UIImage>()));
            panel->checkMark.push_back(
                Ref<GameObject>(GameObject::Create("check", &e->transform())));
            panel->activeSpell.push_back(i);
        }
    }
    void Step() { Engine::Step(1.0f / 60); }
    SkillIdSet* Entry(size_t i) { return panel->SkillObj[i]->GetComponent<SkillIdSet>(); }
    // The entry that shows spell id.
    SkillIdSet* EntryOf(int id) {
        // Make leaves the ids to the panel, so a spell's place in the list cannot be taken for
        // granted. The result is null when no entry shows the spell; Select and Checked use it
        // without a test, so they need a listed spell.
        for (size_t i = 0; i < panel->SkillObj.size(); ++i)
            if (Entry(i)->id == id) return Entry(i);
        return nullptr;
    }
    bool Checked(const SkillIdSet* e) const {
        // Two numbers are in play: id is the spell, idNum the entry's index in the parallel lists.
        return panel->checkMark[size_t(e->idNum)]->activeSelf();
    }
    void Select(int id) {
        // Calls the entry's handler directly instead of feeding a click. The frame after it lets
        // the panel refresh its title, highlight and appoint button before a test reads them.
        EntryOf(id)->SetIdSkill();
        Step();
    }
    // Lists the labels of the active icons in slot order, so a comparison checks the order too.
    // With both icons hidden it is empty.
    std::vector<std::string> StatsShown() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < 2; ++i)
            if (panel->imageStat[i]->gameObject()->activeSelf())
                out.push_back(panel->textStat[i]->text);
        return out;
    }

    testsupport::TempDir dir;
    SkillsPanel* panel = nullptr;
};

TEST_F(SkillsPanelTest, AtLevelOneOnlyTheFirstTwoSpellsAreOpen) {
    Make(1);
    Step();
    EXPECT_FALSE(panel->Panel->activeSelf()) << "built hidden";
    panel->OpenSkillPanel();
    EXPECT_EQ(Entry(0)->id, 0);
    EXPECT_EQ(Entry(1)->id, 1);
    EXPECT_EQ(panel->textLvl[0]->text, "Level: 1");
    EXPECT_EQ(panel->nameSkill[1]->text, "Explosion");
    EXPECT_TRUE(Checked(Entry(0))) << "the basic attack is always on its button";
    EXPECT_TRUE(Checked(Entry(1))) << "Explosion starts on button 1";
    // From the third entry on everything is locked: the button does not react, and icon and name
    // are faded to a quarter of full opacity.
    for (size_t i = 2; i < panel->SkillObj.size(); ++i) {
        EXPECT_FALSE(Entry(i)->btn->interactable) << "entry " << i;
        EXPECT_FLOAT_EQ(panel->iconSkill[i]->color.a, 0.25f);
        EXPECT_FLOAT_EQ(panel->nameSkill[i]->color.a, 0.25f);
    }
    const SkillIdSet* stun = EntryOf(3);
    ASSERT_NE(stun, nullptr);
    // The text names the level to pass, one below the lvlMax that opens the spell: Stun opens at
    // 2, so it says level 1.
    EXPECT_EQ(panel->textLvl[size_t(stun->idNum)]->text, "Unlocked upon passing level 1");
    EXPECT_EQ(panel->textLvl[size_t(EntryOf(10)->idNum)]->text, "Unlocked upon passing level 26");
}

TEST_F(SkillsPanelTest, TheBasicAttackCanNeverBeAppointed) {
    // At 30 every spell is open, so the refusal below comes from the basic attack itself and not
    // from a lock.
    Make(30);
    Step();
    panel->OpenSkillPanel();
    Select(0);
    EXPECT_EQ(panel->titleSkill->text, "Slash");
    EXPECT_FALSE(panel->buttonAppoint->interactable);
    EXPECT_TRUE(panel->selectBG[0]->gameObject()->activeSelf());
}

TEST_F(SkillsPanelTest, AppointingStunToButtonTwoStoresItAndChecksIt) {
    Make(2);
    Step();
    panel->OpenSkillPanel();
    Select(3);
    EXPECT_TRUE(panel->buttonAppoint->interactable);
    // Appointing takes two calls. AppointSkill makes the panel wait and show its prompt;
    // AppointSkillFinish names the button, stores the choice and ends the wait.
    panel->AppointSkill();
    Step();
    EXPECT_EQ(panel->descrSkill->text, SkillsPanel::kChooseToReplace);
    panel->AppointSkillFinish(2);
    EXPECT_EQ(A::skillId[2], 3);
    EXPECT_EQ(core::GameGPS::GetInt("skillId2"), 3);
    EXPECT_EQ(core::GameGPS::GetInt("skillId1"), 1) << "all five are written";
    EXPECT_FALSE(panel->isAppointExecute);
    // Read without a frame after AppointSkillFinish, so the rebuild must happen inside that call.
    // The appoint button is checked after a frame.
    EXPECT_TRUE(Checked(EntryOf(3))) << "after the rebuild";
    Step();
    EXPECT_FALSE(panel->buttonAppoint->interactable) << "it is on a button now";
}

TEST_F(SkillsPanelTest, TheBasicButtonAndLockedSlotsTakeNoSpell) {
    Make(2);  // slots 1 and 2 open, 3 and 4 locked
    Step();
    panel->OpenSkillPanel();
    Select(3);
    panel->AppointSkill();
    // Button 0 belongs to the basic attack, 3 and 4 are locked at this level, and 7 and -1 are no
    // buttons. A refused call leaves the wait running, which is why the calls can follow one
    // another.
    for (int button : {0, 3, 4, 7, -1}) panel->AppointSkillFinish(button);
    EXPECT_TRUE(panel->isAppointExecute) << "still waiting for a slot that can take it";
    EXPECT_EQ(A::skillId, (std::array<int, 5>{0, 1, 0, 0, 0}));
    // A successful appointment writes all five keys, so the lack of the first one shows that no
    // refused call stored anything.
    EXPECT_FALSE(core::GameGPS::HasKey("skillId0"));
    panel->AppointSkillFinish(1);
    EXPECT_EQ(A::skillId, (std::array<int, 5>{0, 3, 0, 0, 0})) << "Stun replaces Explosion";
}

TEST_F(SkillsPanelTest, ASpellOnAButtonIsNeverPutOnASecond) {
    Make(2);
    Step();
    panel->OpenSkillPanel();
    Select(3);
    panel->AppointSkill();
    Select(1);  // Explosion, already on button 1, chosen while waiting
    // The spell taken is the one selected now, not the one selected when the wait began. Explosion
    // already has a button, so nothing changes and Stun is not placed either; unlike a button that
    // cannot take a spell, this does end the wait.
    panel->AppointSkillFinish(2);
    EXPECT_EQ(A::skillId, (std::array<int, 5>{0, 1, 0, 0, 0}));
    EXPECT_FALSE(panel->isAppointExecute);
}

TEST_F(SkillsPanelTest, HidingThePanelClearsTheSelection) {
    Make(5);
    Step();
    panel->OpenSkillPanel();
    Select(3);
    panel->ClosePanel();
    // The selection is checked after one frame with the panel closed, so this step has to come
    // before it opens again.
    Step();
    EXPECT_EQ(panel->chooseIdSkill, SkillsPanel::kNone);
    panel->OpenSkillPanel();
    Step();
    EXPECT_EQ(panel->descrSkill->text, SkillsPanel::kPleaseSelect);
    EXPECT_EQ(panel->titleSkill->text, "");
    EXPECT_FALSE(panel->buttonAppoint->interactable);
    for (auto& s : panel->selectBG) EXPECT_FALSE(s->gameObject()->activeSelf());
}

TEST_F(SkillsPanelTest, StatIconsFollowTheSelectionAndSpellTenKeepsThem) {
    Make(30);
    Step();
    panel->OpenSkillPanel();
    struct Case {
        int id;
        std::vector<std::string> stats;
    };
    // spell, stats shown
    const Case cases[] = {{0, {"Power"}},
                          {3, {"Agility"}},
                          {2, {"Intelligence", "Power"}},
                          {5, {"Intelligence", "Power"}},
                          {8, {"Power", "Agility"}},
                          {6, {}},
                          {1, {"Power", "Agility"}},
                          {10, {"Power", "Agility"}}};  // 10 keeps what 1 showed
    for (const Case& c : cases) {
        Select(c.id);
        EXPECT_EQ(StatsShown(), c.stats) << "spell " << c.id;
    }
    // The last rows leave "Power" in the first slot, so that label must have Power's colour.
    EXPECT_EQ(panel->textStat[0]->color, SkillsPanel::StatColor("Power"));
}

TEST_F(SkillsPanelTest, ANewSpellRaisesTheMarkUntilItIsSelected) {
    Make(2);  // Stun opens at 2
    Step();
    panel->OpenSkillPanel();
    Step();
    EXPECT_TRUE(UIScript::isNotifSkill);
    const SkillIdSet* stun = EntryOf(3);
    EXPECT_TRUE(stun->Notif->activeSelf());
    EXPECT_FALSE(Entry(0)->Notif->activeSelf()) << "the first two never show a dot";
    EXPECT_FALSE(EntryOf(2)->Notif->activeSelf()) << "a locked spell shows none";
    Select(3);
    // The click is stored under the spell's id, here 3, and from then on the spell no longer
    // counts as new.
    EXPECT_TRUE(core::GameGPS::GetBool("isClick3"));
    EXPECT_FALSE(stun->Notif->activeSelf());
    // The test lowers the shared flag itself and runs a frame, so a true value afterwards would
    // mean that the panel had raised it again.
    UIScript::isNotifSkill = false;
    Step();
    EXPECT_FALSE(UIScript::isNotifSkill) << "nothing new is left";
}

TEST_F(SkillsPanelTest, TheStoredLoadoutIsReadWithoutASpellCaster) {
    // The values are stored before Make because the panel reads them as it starts. No
    // ActiveSpellManager component exists here, so the panel has to load its static loadout
    // itself. Button 2's stored 42 is no spell and gives way to its default of 0.
    core::GameGPS::SetInt("skillId1", 3);
    core::GameGPS::SetInt("skillId2", 42);  // no spell: the default
    core::GameGPS::SetInt("lvlSpell3", 4);
    Make(2);
    Step();
    EXPECT_EQ(A::skillId, (std::array<int, 5>{0, 3, 0, 0, 0}));
    panel->OpenSkillPanel();
    EXPECT_EQ(panel->textLvl[size_t(EntryOf(3)->idNum)]->text, "Level: 4");
    EXPECT_FALSE(Checked(EntryOf(1))) << "Explosion is on no button now";
}

}  // namespace
