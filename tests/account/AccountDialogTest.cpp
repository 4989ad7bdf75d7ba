// The account page: who is signed in, logout, and the deletion that wipes the device
// only once the server confirmed it.

#include "account/AccountDialog.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "account/AccountButton.h"
#include "account/AccountDeletionDialog.h"
#include "account/AccountFlows.h"
#include "account/AccountKeys.h"
#include "account/LoginDialog.h"
#include "account/LoginUIManager.h"
#include "account/RegisterDialog.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsMgr.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SecureStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/account/AccountDialogTestSupport.h"

namespace {

using namespace account;
using accounttest::AccountDialogTest;
using core::PlayerPrefsMgr;

// Adds to the dialog fixture a reader for the account line of the page and a shortcut that signs
// an account in without opening the login form.
class AccountPage : public AccountDialogTest {
  protected:
    std::string AccountText(const AccountDialog& d) {
        return Node(d, "accountText")->GetComponent<platform::Text>()->text;
    }
    // A signed-in account with the stored keys a login through the forms leaves.
    std::string SignedIn(const std::string& email, const std::string& phone) {
        const std::string id = service.AddAccount(email, phone, "secret1");
        LoginNetSendLogin record;
        record.email = email;
        record.phone = phone;
        record.password = "secret1";
        // No form runs here, so the attempt is remembered by a direct call. The refused deletion
        // below expects to find this password still stored.
        AccountFlows::RememberLoginAttempt(record);
        // The callback ignores what it is given, so done only says that an answer came. Whether
        // the login was accepted is checked separately through isLogin.
        bool done = false;
        client().SendLogin(
            record, [&](const auto&) { done = true; }, false);
        EXPECT_TRUE(StepUntil([&] { return done; }));
        EXPECT_TRUE(client().isLogin());
        // This is the id the service gave the account, which a test can compare with the stored
        // kCurLoginId.
        return id;
    }
};

TEST_F(AccountPage, WithNobodySignedInOffersLoginAndSignUpOnly) {
    auto d = Open<AccountDialog>();
    EXPECT_EQ(AccountText(*d), "No User");
    EXPECT_TRUE(Shown(*d, "noUser"));
    EXPECT_FALSE(Shown(*d, "haveLogin"));
    for (const char* link : {"TAC", "PP", "CU"}) EXPECT_TRUE(Shown(*d, link)) << link;
    // Sign-up replaces the page instead of opening on top of it, hence the two checks that follow.
    Press(*d, "noUser/signUp");
    EXPECT_TRUE(IsOpen<RegisterDialog>());
    EXPECT_FALSE(IsOpen<AccountDialog>());
}

TEST_F(AccountPage, NamesAPhoneAccountByItsPhoneAndAnEmailAccountByItsEmail) {
    // An empty e-mail makes this an account with a phone only; the second sign-in below is the
    // reverse.
    SignedIn("", "447700900123");
    auto d = Open<AccountDialog>();
    EXPECT_EQ(AccountText(*d), "447700900123");
    EXPECT_TRUE(Shown(*d, "haveLogin"));
    EXPECT_FALSE(Shown(*d, "noUser"));
    client().SendLogout(nullptr);
    SignedIn("ana@example.com", "");
    // Refresh is called by hand because this test is about which name is chosen. The next one
    // covers the page refreshing by itself.
    d->Refresh();
    EXPECT_EQ(AccountText(*d), "ana@example.com");
}

TEST_F(AccountPage, RefreshesWhenALoginOpenedMeanwhileCloses) {
    // The account is only registered here, not signed in, so the login has to come through the
    // form.
    service.AddAccount("ana@example.com", "", "secret1");
    auto d = Open<AccountDialog>();
    auto login = Open<LoginDialog>();
    login->form()->SetEmailText("ana@example.com");
    login->form()->SetPwdText("secret1");
    Press(*login, "LoginBtn");
    // Waiting for the dialog to be gone covers both the answer and the closing. Nothing in this
    // test calls Refresh, so the new text must come from the page itself.
    ASSERT_TRUE(StepUntil([&] { return !Live<LoginDialog>(); }));
    EXPECT_EQ(AccountText(*d), "ana@example.com");
    EXPECT_TRUE(Shown(*d, "haveLogin"));
}

TEST_F(AccountPage, LogoutSignsOutAndSaysSo) {
    SignedIn("ana@example.com", "");
    auto d = Open<AccountDialog>();
    Press(*d, "haveLogin/Logout");
    // The whole list is compared, so a second toast would fail the test as well as a missing one.
    EXPECT_EQ(toasts, std::vector<std::string>{"Logout Successful"});
    EXPECT_FALSE(client().isLogin());
    EXPECT_EQ(AccountText(*d), "No User");
    // Logging out must clear the remembered account too, not just the client's session.
    EXPECT_EQ(Str(keys::kUserLastAccount), "");
    EXPECT_EQ(Int(keys::kUserIndex), 2);
}

TEST_F(AccountPage, TheLegalLinksOpenTheirPages) {
    auto d = Open<AccountDialog>();
    Press(*d, "CU");
    const auto& opened = platform::Application::OpenedUrls();
    // This has to be an ASSERT: back() on an empty list is undefined, so the test must stop here
    // if no page was opened.
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), core::GameConfig::instance().contactUsUrl);
}

TEST_F(AccountPage, TheDeletionQuestionCanBeDeclined) {
    SignedIn("ana@example.com", "");
    auto d = Open<AccountDialog>();
    // The page's own Cancel node is the one that asks about deleting the account. The Cancel
    // pressed further down belongs to the question and declines it.
    Press(*d, "haveLogin/Cancel");
    auto ask = core::SDialogManager::instance().GetDialog<AccountDeletionDialog>();
    ASSERT_TRUE(ask && ask->isOpen());
    Press(*ask, "Cancel");
    // A deletion sent by mistake gets time to reach the service here. Without the wait, the count
    // of zero could pass too early.
    Run(0.3f);
    EXPECT_EQ(service.Count("del"), 0u);
    EXPECT_TRUE(client().isLogin());
}

TEST_F(AccountPage, ARefusedDeletionKeepsEverythingOnTheDevice) {
    const std::string id = SignedIn("ana@example.com", "");
    // This stands for the player's progress, which a deletion the server refuses must not touch.
    PlayerPrefsMgr::SetString("profile", "the save");
    PlayerPrefsMgr::Save();
    // The answer has to be scripted before Delete is pressed, as it applies to the next del
    // request.
    service.ScriptNext("del", 1002104, "The account is locked");
    auto d = Open<AccountDialog>();
    Press(*d, "haveLogin/Cancel");
    Press(*core::SDialogManager::instance().GetDialog<AccountDeletionDialog>(), "Delete");
    // The service may count the request before the client has dealt with the answer. Waiting for
    // both keeps the checks below from running in between.
    ASSERT_TRUE(StepUntil([&] { return service.Count("del") == 1 && !client().isRequesting(); }));
    // The toast is a fixed prefix followed by the message the service sent.
    EXPECT_EQ(toasts, std::vector<std::string>{"Logout Error: The account is locked"});
    EXPECT_FALSE(platform::Application::QuitRequested());
    EXPECT_TRUE(client().isLogin());
    EXPECT_EQ(Str("profile"), "the save");
    EXPECT_EQ(Str(keys::kUserLastPassword), "secret1");
    EXPECT_EQ(Str(keys::kCurLoginId), id);
    EXPECT_TRUE(IsOpen<AccountDialog>());
}

TEST_F(AccountPage, AConfirmedDeletionWipesTheDeviceForGoodAndEndsTheGame) {
    SignedIn("ana@example.com", "");
    PlayerPrefsMgr::SetString("profile", "the save");
    // This key is built from a name and an e-mail address, so a wipe that removed only a fixed
    // list of keys would leave it behind.
    PlayerPrefsMgr::SetString(std::string(keys::kUserLastAccount) + "ana@example.com", "x");
    PlayerPrefsMgr::Save();
    auto d = Open<AccountDialog>();
    Press(*d, "haveLogin/Cancel");
    Press(*core::SDialogManager::instance().GetDialog<AccountDeletionDialog>(), "Delete");
    // The wipe is checked only after the quit request, so what is left by then is what the game
    // would leave on the device.
    ASSERT_TRUE(StepUntil([] { return platform::Application::QuitRequested(); }));
    EXPECT_EQ(toasts, std::vector<std::string>{"Cancel Account Successful"});
    EXPECT_TRUE(platform::PlayerPrefs::Keys().empty());
    // The password is looked up in SecureStore as well, because an empty PlayerPrefs says nothing
    // about that store.
    EXPECT_FALSE(platform::SecureStore::Has(keys::kUserLastPassword));

    // What still flushes on the way out (the save, the clock) brings nothing back.
    platform::PlayerPrefs::SetString("profile", "written after the wipe");
    platform::PlayerPrefs::Save();
    // The store is closed and settings.db opened afresh, so the last check reads what is on disk
    // and not what was held in memory. The late write above must not show up there.
    platform::PlayerPrefs::Close();
    ASSERT_TRUE(platform::PlayerPrefs::OpenReadOnly(platform::Paths::DataDir() / "settings.db"));
    EXPECT_TRUE(platform::PlayerPrefs::Keys().empty());
}

TEST_F(AccountPage, TheAccountButtonOpensThePage) {
    // The object is put together by hand, so the test depends on just the two components it adds.
    auto* go = platform::GameObject::Create("Account");
    auto* button = go->AddComponent<platform::Button>();
    go->AddComponent<AccountButton>();
    Run(0.1f);  // Start binds the click
    button->Press();
    EXPECT_TRUE(IsOpen<AccountDialog>());
}

}  // namespace
