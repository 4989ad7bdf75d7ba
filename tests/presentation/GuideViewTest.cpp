/*
 * Opens the rating dialog on a hand-built page, presses its stars and go button, and checks what
 * is lit, which address is opened and which guide is marked as done. The fixture gives each test
 * its own data directory, preferences and game configuration, and these must be in place before
 * Open() creates the dialog. The last tests need no dialog: they call the address and package name
 * checks directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "core/PlayerPrefsMgr.h"
#include "core/SDialogManager.h"
#include "core/Util.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Resources.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "presentation/GuideView.h"
#include "presentation/StorePage.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using namespace platform;
using presentation::GuideView;
using presentation::StorePage;

// The page's parts at the paths the dialog finds them by.
GameObject* Page() {
    // Parents must exist before their children, so the tree is built from the root down. The
    // dialog looks its parts up by path, so a changed name or level here breaks the lookup.
    auto node = [](Transform* parent, const std::string& name, bool button = false) {
        GameObject* g = GameObject::Create(name, parent);
        g->AddComponent<RectTransform>();
        if (button) g->AddComponent<Button>();
        return g;
    };
    GameObject* root = GameObject::Create("GuidePage");
    root->AddComponent<RectTransform>();
    node(&root->transform(), "close", true);
    GameObject* bg = node(&root->transform(), "bg");
    GameObject* stars = node(&bg->transform(), "Image");
    for (int n = 1; n <= 5; ++n)
        node(&node(&stars->transform(), "star" + std::to_string(n), true)->transform(), "clicked");
    for (int n = 1; n <= 3; ++n) node(&bg->transform(), "text" + std::to_string(n));
    node(&node(&bg->transform(), "gobtn")->transform(), "go", true);
    return root;
}

class Guide : public testing::Test {
  protected:
    // The data directory is set before the preferences open inside it, and TearDown() undoes the
    // two in reverse. The temporary directory is a member, so it is destroyed only after
    // TearDown() has closed the preferences.
    void SetUp() override {
        Paths::SetDataDir(dir.path());
        PlayerPrefs::Open(dir.path() / "settings.db");
        core::GameConfig config;
        config.GameName = "Corvath";
        config.contactUsUrl = "https://www.lanternvale.example/corvath/contact.html";
        config.PackageName = "com.lanternvale.corvath";
        core::GameConfig::SetInstance(config);
        Resources::RegisterTemplate("Prefab/GuidePage", Page);
    }
    void TearDown() override {
        PlayerPrefs::Close();
        Paths::SetDataDir({});
    }
    // Forty frames of 1/60 s are about 0.67 s, enough to pass the half second the go button asks
    // for. The step after opening lets the dialog run one frame before a test touches it.
    std::shared_ptr<GuideView> Open(core::EventArgs args = {}) {
        // The go button takes presses half a second apart, the first one too: the
        // game has run a while before a rating prompt.
        for (int i = 0; i < 40; ++i) Engine::Step(1.0f / 60);
        auto d = core::SDialogManager::instance().OpenDialog<GuideView>(args);
        Engine::Step(1.0f / 60);
        return d;
    }
    // Calls the button directly, without pointer input or a raycast. A failed ASSERT here leaves
    // only this helper, and the calling test goes on.
    void Press(const std::shared_ptr<GuideView>& d, const std::string& path) {
        Transform* t = d->panel()->Find(path);
        ASSERT_NE(t, nullptr) << path;
        t->gameObject()->GetComponent<Button>()->Press();
    }
    // Entries may be null, so each is checked before its active state is read.
    int Marks(const GuideView& d) const {
        int n = 0;
        for (auto& s : d.starObjs) n += s && s->activeSelf();
        return n;
    }
    // Gives the first active text counted from 1, or 0 when none is active.
    int Text(const GuideView& d) const {
        for (int i = 0; i < 3; ++i)
            if (d.textObjs[size_t(i)]->activeSelf()) return i + 1;
        return 0;
    }
    testsupport::TempDir dir;
};

// Pressing star n lights n marks and selects n; pressing the selected star again clears it. So {3,
// 3} ends at 0 and {2, 2, 2} ends at 2, while {5, 2} lowers the rating to 2. Text 1 stands for no
// selection, text 2 for five stars and text 3 for one to four.
struct StarCase {
    std::vector<int> presses;
    int marks, text, selection;
};
class Stars : public Guide, public testing::WithParamInterface<StarCase> {};

TEST_P(Stars, PressesLightTheStarsAndPickTheText) {
    auto d = Open();
    for (int n : GetParam().presses) Press(d, "bg/Image/star" + std::to_string(n));
    EXPECT_EQ(Marks(*d), GetParam().marks);
    EXPECT_EQ(Text(*d), GetParam().text);
    EXPECT_EQ(d->currentSelectIndex, GetParam().selection);
}

// star presses, marks lit, text shown, selection
INSTANTIATE_TEST_SUITE_P(Presses, Stars,
                         testing::Values(StarCase{{}, 0, 1, 0}, StarCase{{1}, 1, 3, 1},
                                         StarCase{{4}, 4, 3, 4}, StarCase{{5}, 5, 2, 5},
                                         StarCase{{3, 3}, 0, 1, 0}, StarCase{{3, 5}, 5, 2, 5},
                                         StarCase{{5, 2}, 2, 3, 2}, StarCase{{2, 2, 2}, 2, 3, 2}));

TEST_F(Guide, FiveStarsLeadToTheContactPage) {
    auto d = Open();
    Press(d, "bg/Image/star5");
    Press(d, "bg/gobtn/go");
    // back() on an empty list is undefined, so the test stops here if nothing was opened.
    ASSERT_FALSE(Application::OpenedUrls().empty());
    EXPECT_EQ(Application::OpenedUrls().back(), core::GameConfig::instance().contactUsUrl);
    EXPECT_TRUE(core::Util::GetLevelJumpToClose()) << "not counted as a store visit";
}

// The guide key decides which of the two marks is set, and the platform decides the form of the
// address. LevelGuideData sets the same mark as LevelGuideOpen.
struct GoCase {
    const char* what;
    core::GuideConfigKey from;
    RuntimePlatform platform;
    const char* opened;
    bool levelMarked, durationMarked;
};
class GoToStore : public Guide, public testing::WithParamInterface<GoCase> {};

TEST_P(GoToStore, FewerStarsRecordTheVisitAndOpenTheStore) {
    const GoCase& c = GetParam();
    Application::SetPlatform(c.platform);
    // The key is handed to the dialog as its only event argument, and the platform is already set
    // by then.
    auto d = Open({c.from});
    Press(d, "bg/gobtn/go");  // no star selected
    ASSERT_FALSE(Application::OpenedUrls().empty()) << c.what;
    EXPECT_EQ(Application::OpenedUrls().back(), c.opened) << c.what;
    // Both getters return true until the guide is marked, hence the negation. Checking the two
    // together also shows that the other guide stays unmarked.
    EXPECT_EQ(!core::Util::GetLevelJumpToClose(), c.levelMarked) << c.what;
    EXPECT_EQ(!core::Util::GetGameDurationJumpToClose(), c.durationMarked) << c.what;
}

// what, guide, platform, address opened, level guide marked, play-time guide marked
INSTANTIATE_TEST_SUITE_P(
    Guides, GoToStore,
    testing::Values(GoCase{"level guide on Android", core::GuideConfigKey::LevelGuideOpen,
                           RuntimePlatform::Android,
                           "market://details?id=com.lanternvale.corvath&reviewId=0", true, false},
                    GoCase{"play-time guide on Android", core::GuideConfigKey::GameDurationOpen,
                           RuntimePlatform::Android,
                           "market://details?id=com.lanternvale.corvath&reviewId=0", false, true},
                    GoCase{"no store app: the web page", core::GuideConfigKey::LevelGuideData,
                           RuntimePlatform::Linux,
                           "https://play.google.com/store/apps/details?id=com.lanternvale.corvath",
                           true, false}));

struct AddressCase {
    const char* url;
    bool openable;
};
class Addresses : public testing::TestWithParam<AddressCase> {};

TEST_P(Addresses, OnlyWebAndStoreSchemesOpen) {
    EXPECT_EQ(StorePage::IsOpenable(GetParam().url), GetParam().openable) << GetParam().url;
}

// address, opened
INSTANTIATE_TEST_SUITE_P(Cases, Addresses,
                         testing::Values(AddressCase{"https://example.org/page", true},
                                         AddressCase{"HTTP://example.org", true},
                                         AddressCase{"market://details?id=a.b", true},
                                         AddressCase{"javascript:alert(1)", false},
                                         AddressCase{"file:///etc/passwd", false},
                                         AddressCase{"intent://x#Intent;end", false},
                                         AddressCase{"https://", false},
                                         AddressCase{"https://a.example/ x", false},
                                         AddressCase{"https://a\n.example", false},
                                         AddressCase{"", false}));

// A name needs at least two parts joined by single dots, and "9com.x" shows that a part may not
// start with a digit. The name becomes the id in the store address's query, where an & would start
// another parameter.
TEST(StorePage, OnlyPackageNamesMakeAStoreAddress) {
    for (const char* ok : {"com.lanternvale.corvath", "a.b", "org.game_2.x9"})
        EXPECT_TRUE(StorePage::IsPackageName(ok)) << ok;
    for (const char* bad : {"", "corvath", "com..x", "com.x.", ".com.x", "9com.x", "com.x&id=y",
                            "com.x;rm", "com x.y"})
        EXPECT_FALSE(StorePage::IsPackageName(bad)) << bad;
    // The capture must exist before Open() is called, or the error would be logged unseen. A
    // refused name gives false as well as the log entry.
    testsupport::LogCapture log;
    EXPECT_FALSE(StorePage::Open("com.x&reviewId=1"));
    EXPECT_TRUE(log.ContainsError("StorePage"));
}

}  // namespace
