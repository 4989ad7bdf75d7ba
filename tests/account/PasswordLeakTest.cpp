// After registering, signing in (with a wrong password first), resetting the
// password and a quiet sign-in at the next start, with debug logging on: no
// password and no secure code is in the log or in any file of the data dir outside
// the protected credential store, which holds the last password only.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "account/ForgotPasswordDialog.h"
#include "account/LoginDialog.h"
#include "account/RegisterDialog.h"
#include "account/RegisterEmailConfirmDialog.h"
#include "account/ResetPasswordDialog.h"
#include "account/UserLoginObj.h"
#include "core/PlayerPrefsMgr.h"
#include "core/Util.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SecureStore.h"
#include "tests/account/AccountDialogTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using namespace account;
using accounttest::AccountDialogTest;

// Binary mode and stream-buffer iterators keep the bytes exactly as stored, whitespace and zero
// bytes included, so a search can't miss text through conversion. A file that can't be opened
// reads as empty.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class PasswordLeak : public AccountDialogTest {
  protected:
    // The count is the total for that path since the test began, which is why the login waits
    // below rise from 1 to 4. After the answer, a short run lets the dialogs react. A failed
    // assertion leaves only this helper, not the test that called it.
    void Wait(const std::string& path, size_t count) {
        ASSERT_TRUE(
            StepUntil([&] { return service.Count(path) >= count && !client().isRequesting(); }));
        Run(0.3f);
    }
};

TEST_F(PasswordLeak, NoSecretOutsideTheProtectedStore) {
    // The three passwords share no text, so a hit identifies which one leaked and through which
    // step.
    const std::string first = "Fjord-Lantern-71";
    const std::string wrong = "Wrong-Quill-52";
    const std::string renewed = "Ember-Sextant-38";
    core::Util::IsLog = true;  // request bodies and answers are logged too
    // Created before the first dialog opens, so the registration request is captured as well.
    testsupport::LogCapture log;

    auto reg = Open<RegisterDialog>();
    reg->form()->SetEmailText("ana@example.com");
    reg->form()->SetPwdText(first);
    reg->form()->SetPwdConfirmText(first);
    Flip(*reg, "AgreeToggle");
    Press(*reg, "SignBtn");
    Press(*core::SDialogManager::instance().GetDialog<RegisterEmailConfirmDialog>(), "Confirm");
    // No login button was pressed: confirming the registration leads to a login by itself.
    Wait("login", 1);
    ASSERT_TRUE(client().isLogin());
    client().SendLogout(nullptr);

    auto login = Open<LoginDialog>();
    login->form()->SetEmailText("ana@example.com");
    login->form()->SetPwdText(wrong);
    Press(*login, "LoginBtn");
    Wait("login", 2);
    ASSERT_FALSE(client().isLogin());

    Press(*login, "ForgetPassword");
    Run(0.3f);
    auto forgot = core::SDialogManager::instance().GetDialog<ForgotPasswordDialog>();
    forgot->form()->SetEmailText("ana@example.com");
    Press(*forgot, "ConfirmBtn");
    Wait("password/find", 1);
    // Taken from the service, as the user would take it from the message. The wait above is needed
    // because no code exists until the request has been answered.
    const std::string code = service.LatestCode("ana@example.com");
    auto reset = core::SDialogManager::instance().GetDialog<ResetPasswordDialog>();
    reset->form()->SetSecureCodeText(code);
    reset->form()->SetPwdText(renewed);
    reset->form()->SetPwdConfirmText(renewed);
    Press(*reset, "ConfirmBtn");
    Wait("login", 3);
    ASSERT_TRUE(client().isLogin());

    // The next start: a new client signs in quietly from what is stored.
    platform::DestroyImmediate(client().gameObject());
    // The old client is gone along with anything it held in memory, so a successful fourth login
    // must have used the stored password.
    platform::GameObject::Create("UserLoginObj")->AddComponent<UserLoginObj>();
    Wait("login", 4);
    ASSERT_TRUE(client().isLogin());
    EXPECT_TRUE(log.Contains("signed in quietly"));
    platform::PlayerPrefs::Close();  // everything on disk, WAL included

    const fs::path credentials = platform::SecureStore::Folder();
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(platform::Paths::DataDir())) {
        if (!entry.is_regular_file()) continue;
        const std::string bytes = ReadFile(entry.path());
        // Only files directly inside the credential folder count as protected. A file in a
        // subfolder of it would be held to the stricter rule.
        const bool protectedStore = entry.path().parent_path() == credentials;
        ++files;
        // These three may not appear even in the protected store: the first password was replaced,
        // the wrong one was refused, and the code is no password. Only the renewed one is exempt
        // there.
        for (const std::string& secret : {first, wrong, code}) {
            EXPECT_EQ(bytes.find(secret), std::string::npos) << entry.path() << " holds " << secret;
        }
        if (!protectedStore) {
            EXPECT_EQ(bytes.find(renewed), std::string::npos) << entry.path();
        }
    }
    // Without this, an empty or wrong data directory would let the loop pass with nothing
    // examined.
    EXPECT_GE(files, 2) << "the settings and the credential store were written";
    EXPECT_EQ(platform::SecureStore::Get("user_last_password"), renewed);

    // Shows that request bodies did reach the log, which gives the search below its meaning. With
    // logging off, it would find no secret either.
    EXPECT_TRUE(log.Contains("\"password\":\"***\"")) << "request bodies are logged, redacted";
    for (const std::string& line : log.Lines())
        for (const std::string& secret : {first, wrong, renewed, code})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

}  // namespace
