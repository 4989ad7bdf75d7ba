// corvath account: the account client of the game without a window, for support and
// tests. It runs the same client code as the dialogs and leaves the same stored keys:
//   corvath account register --email ana@example.com [--phone 44 7700900123]
//   corvath account login --email ana@example.com      (or --phone 44 7700900123)
//   corvath account reset --email ana@example.com      (asks for the mailed code)
//   corvath account logout | delete [--yes] | status
// It talks to the backend the game of the data dir talks to ([backend] url, or the
// game's own local server). Passwords (and the secure code) come from standard
// input, one a line, or from a prompt without echo on a terminal; never from the
// command line. Exit 0 on success;
// otherwise the server's code and message are printed and the exit code is 1 (2 for
// bad input).

#include <termios.h>
#include <unistd.h>

#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "account/AccountFlows.h"
#include "account/AccountKeys.h"
#include "account/AccountUi.h"
#include "account/CountryAreCode.h"
#include "account/LoginNetManager.h"
#include "account/LoginUIManager.h"
#include "app/Commands.h"
#include "app/EmbeddedBackend.h"
#include "core/PlayerPrefsMgr.h"
#include "core/Util.h"
#include "platform/engine/Paths.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SecureStore.h"

namespace app {
namespace {

using account::AccountFlows;
using account::LoginNetManager;
using account::LoginUIManager;

struct AccountOptions {
    CommonOptions common;
    std::string action;
    std::string email;
    std::vector<std::string> phone;  // dial code, number
    bool yes = false;
} g_opts;

constexpr int kBadInput = 2;
// Outside text on the terminal: whole as far as a stored e-mail goes, never endless.
constexpr size_t kTerminalChars = 300;

// --- reading secrets

// One line of standard input without its line end; nullopt at the end of input.
std::optional<std::string> ReadLine() {
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Says what was missing when the input ended before it.
std::optional<std::string> Said(std::optional<std::string> line, const std::string& prompt) {
    if (!line) {
        const std::string what = prompt.substr(0, prompt.find(':'));
        std::cerr << what << ": nothing read, the input ended (type it at the prompt, or give "
                  << "it on standard input, one a line)\n";
    }
    return line;
}

// A prompt on a terminal (without echo when secret), else the next line of input.
std::optional<std::string> Ask(const std::string& prompt, bool secret) {
    const bool tty = isatty(STDIN_FILENO);
    if (!tty) return Said(ReadLine(), prompt);
    std::cerr << prompt << std::flush;
    termios old{};
    const bool hide = secret && tcgetattr(STDIN_FILENO, &old) == 0;
    if (hide) {
        termios quiet = old;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    auto line = ReadLine();
    if (hide) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::cerr << "\n";
    }
    return Said(std::move(line), prompt);
}

// A new password: asked twice on a terminal, read once from piped input.
std::optional<std::string> AskNewPassword(const std::string& prompt) {
    auto pwd = Ask(prompt, true);
    if (!pwd) return std::nullopt;
    if (isatty(STDIN_FILENO)) {
        auto again = Ask("The same password again: ", true);
        if (!again) return std::nullopt;
        if (!LoginUIManager::IsSamePassword(*pwd, *again)) {
            std::cerr << "The two passwords differ\n";
            return std::nullopt;
        }
    }
    return pwd;
}

// --- running the client

constexpr double kWaitSeconds = 25;  // beyond the request time-out

// The answer of one request, or an explained failure.
struct Outcome {
    bool done = false;
    bool ok = false;
    int code = -1;
    std::string message;
};

template <class T>
std::function<void(const LoginNetManager::Envelope<T>&)> Into(Outcome& out) {
    return [&out](const LoginNetManager::Envelope<T>& env) {
        out.done = true;
        out.ok = env.isSuccess();
        out.code = env.code;
        out.message = env.message;
    };
}

// Waits for the answer; prints why it failed. True on success.
bool Await(Outcome& out, bool sent, const std::string& what) {
    if (!sent) {
        std::cerr << what << ": the account client is busy\n";
        return false;
    }
    if (!RunFramesUntil([&] { return out.done; }, kWaitSeconds)) {
        std::cerr << what << ": no answer in time\n";
        return false;
    }
    if (out.ok) return true;
    if (out.code == -1)
        std::cerr << what << ": no answer from the server (code -1)\n";
    else
        std::cerr << what << " Error: " << out.code << " "
                  << AccountFlows::ServerText(out.message, kTerminalChars) << "\n";
    return false;
}

bool NetworkUsable() {
    if (const std::string problem = platform::HttpClient::CaFileProblem(); !problem.empty()) {
        std::cerr << "Cannot send: " << problem << "\n";
        return false;
    }
    if (!LoginUIManager::IsNetworkOk()) {
        std::cerr << "No network\n";
        return false;
    }
    return true;
}

// The phone as the forms send it: a listed dial code and the digits of the number.
std::optional<std::string> PhoneArgument() {
    if (g_opts.phone.empty()) return std::string();
    const std::string& code = g_opts.phone[0];
    const std::string& number = g_opts.phone[1];
    bool listed = false;
    for (std::string_view c : account::CountryAreCode::List) listed = listed || c == code;
    if (!listed) {
        std::cerr << "Unknown dial code " << code << " (digits without a plus, e.g. 44)\n";
        return std::nullopt;
    }
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        std::cerr << "The phone number must be digits only\n";
        return std::nullopt;
    }
    return code + number;
}

bool EmailOk(bool isRegister) {
    std::string message;
    if (LoginUIManager::VerifyEmail(g_opts.email, isRegister, message)) return true;
    std::cerr << message << "\n";
    return false;
}

// Signs in with the stored last credentials, as a game start does.
bool QuietLogin() {
    Outcome out;
    bool sent = LoginNetManager::instance().QuiteLoginLastUser([&out](bool ok) {
        out.done = true;
        out.ok = ok;
    });
    if (!sent || !RunFramesUntil([&] { return out.done; }, kWaitSeconds) || !out.ok) {
        std::cerr << "Nobody is signed in on this device (no stored account, or its login was "
                     "refused); sign in with `corvath account login` first\n";
        return false;
    }
    return true;
}

// Logs in with a record as the forms do after registration or reset.
bool LoginWith(const account::LoginNetSendLogin& record) {
    Outcome out;
    bool sent =
        LoginNetManager::instance().SendLogin(record, Into<account::LoginNetBackLogin>(out), true);
    if (!Await(out, sent, "Login")) return false;
    AccountFlows::AfterLogin(record);
    std::cout << "Login Successful\n";
    return true;
}

// --- actions

int Register() {
    if (!EmailOk(true)) return kBadInput;
    auto phone = PhoneArgument();
    if (!phone) return kBadInput;
    auto pwd = AskNewPassword("Password: ");
    if (!pwd) return kBadInput;
    if (!LoginUIManager::VerifyPassword(*pwd)) {
        std::cerr << "The password has at least 6 characters\n";
        return kBadInput;
    }
    if (!NetworkUsable()) return 1;
    account::LoginNetSendRegister record;
    record.email = g_opts.email;
    record.phone = *phone;
    record.password = *pwd;
    auto& client = LoginNetManager::instance();
    if (!client.loginId.empty()) record.user_id = client.loginId;

    Outcome out;
    if (!Await(out, client.SendRegisterAccount(record, Into<nlohmann::json>(out)), "Register"))
        return 1;
    AccountFlows::AfterRegister(record);
    std::cout << "Register Successful\n";
    auto last = AccountFlows::LastCredentials();
    return last && LoginWith(*last) ? 0 : 1;
}

int Login() {
    auto phone = PhoneArgument();
    if (!phone) return kBadInput;
    if (phone->empty() && !EmailOk(false)) return kBadInput;
    auto pwd = Ask("Password: ", true);
    if (!pwd) return kBadInput;
    if (!LoginUIManager::VerifyPassword(*pwd)) {
        std::cerr << "The password has at least 6 characters\n";
        return kBadInput;
    }
    if (!NetworkUsable()) return 1;
    account::LoginNetSendLogin record;
    record.email = phone->empty() ? g_opts.email : std::string();
    record.phone = *phone;
    record.password = *pwd;
    AccountFlows::RememberLoginAttempt(record);
    return LoginWith(record) ? 0 : 1;
}

int Reset() {
    if (!EmailOk(false)) return kBadInput;
    if (!NetworkUsable()) return 1;
    auto& client = LoginNetManager::instance();
    account::LoginNetSendGetSecureCode ask;
    ask.email = g_opts.email;
    Outcome sent;
    if (!Await(sent, client.SendGetSecureCode(ask, Into<account::LoginEmpty>(sent)), "Secure code"))
        return 1;
    std::cout << "Send Secure Code Successful: a secure code was sent to " << g_opts.email << "\n";
    auto code = Ask("Secure code: ", false);
    if (!code) return kBadInput;
    if (!LoginUIManager::VerifySecureCode(*code)) {
        std::cerr << "The code has at least 4 characters\n";
        return kBadInput;
    }
    auto pwd = AskNewPassword("New password: ");
    if (!pwd) return kBadInput;
    if (!LoginUIManager::VerifyPassword(*pwd)) {
        std::cerr << "The password has at least 6 characters\n";
        return kBadInput;
    }
    account::LoginNetSendResetPwd reset;
    reset.email = g_opts.email;
    reset.captcha = *code;
    reset.newPassword = *pwd;
    Outcome out;
    if (!Await(out, client.SendResetPwd(reset, Into<account::LoginNetBackResetPwd>(out)), "Reset"))
        return 1;
    AccountFlows::AfterReset(reset.email, reset.newPassword);
    std::cout << "The password was changed\n";
    account::LoginNetSendLogin login;
    login.email = reset.email;
    login.password = reset.newPassword;
    return LoginWith(login) ? 0 : 1;
}

int Logout() {
    if (!NetworkUsable() || !QuietLogin()) return 1;
    Outcome out;
    if (!Await(out, LoginNetManager::instance().SendLogout(Into<bool>(out)), "Logout")) return 1;
    std::cout << "Logout Successful\n";
    return 0;
}

int Delete() {
    if (!NetworkUsable() || !QuietLogin()) return 1;
    auto& client = LoginNetManager::instance();
    const std::string email = client.account;
    const std::string who = !client.phono.empty() ? client.phono : email;
    if (!g_opts.yes) {
        auto answer =
            Ask("Delete the account " + who + " and everything stored on this device? Type yes: ",
                false);
        if (!answer || *answer != "yes") {
            std::cerr << "Nothing was deleted\n";
            return 1;
        }
    }
    Outcome out;
    if (!Await(out, client.SendDeleteAccount(Into<bool>(out)), "Logout")) {
        std::cerr << "Nothing was deleted\n";
        return 1;
    }
    std::cout << "Cancel Account Successful\n";
    // The device's stored settings go with it (saved empty), as in the game.
    core::PlayerPrefsMgr::DeleteAccount(email);
    return 0;
}

// --- status: read-only, so it also works beside a running game

std::string Shown(std::string_view key) {
    using platform::PlayerPrefs;
    using platform::PrefKind;
    auto kind = PlayerPrefs::KindOf(key);
    if (!kind) return "(absent)";
    if (*kind == PrefKind::Int) return std::to_string(PlayerPrefs::GetInt(key));
    if (*kind == PrefKind::Float) return std::to_string(PlayerPrefs::GetFloat(key));
    return "\"" + AccountFlows::ServerText(PlayerPrefs::GetString(key), kTerminalChars) + "\"";
}

int Status() {
    const auto file = platform::Paths::DataDir() / "settings.db";
    if (!platform::PlayerPrefs::OpenReadOnly(file)) {
        std::cerr << "No stored settings at " << file.string() << "\n";
        return 1;
    }
    namespace k = account::keys;
    auto line = [](std::string_view key, const std::string& value) {
        constexpr size_t kColumn = 34;  // the longest key and two blanks
        std::cout << key << std::string(key.size() + 2 < kColumn ? kColumn - key.size() : 2, ' ')
                  << value << "\n";
    };
    for (std::string_view key : {k::kUserLastAccount, k::kUserLastPhone}) line(key, Shown(key));
    // Never the value: whether one is kept, and where.
    std::string pwd = "(absent)";
    if (auto secret = platform::SecureStore::Get(k::kUserLastPassword))
        pwd = secret->empty() ? "empty, in the protected credential store"
                              : "set, in the protected credential store";
    if (platform::PlayerPrefs::HasKey(k::kUserLastPassword))
        pwd += " (a copy from an older build is in the plain store; the next start moves it)";
    line(k::kUserLastPassword, pwd);
    for (std::string_view key :
         {k::kUserLastVistorUserId, k::kCurLoginId, k::kUserIndex, k::kCurLoginIndex})
        line(key, Shown(key));
    const std::string id = platform::PlayerPrefs::GetString(k::kCurLoginId);
    if (!id.empty()) line(id + " (slot)", Shown(id));
    for (const char* suffix : {"_GameDurationFirstGuide", "_LevelFirstGuide",
                               "_GameDurationJumpToClose", "_LevelJumpToClose"}) {
        const std::string key = core::Util::GuideKey(suffix);
        line(key, Shown(key));
    }
    return 0;
}

int RunAccount() {
    ApplyCommonOptions(g_opts.common);
    if (g_opts.action == "status") return Status();
    if ((g_opts.action == "register" || g_opts.action == "reset") && g_opts.email.empty()) {
        std::cerr << "corvath account " << g_opts.action << " needs --email\n";
        return kBadInput;
    }
    if (g_opts.action == "reset" && !g_opts.phone.empty()) {
        std::cerr << "A password is reset by e-mail only\n";
        return kBadInput;
    }
    if (g_opts.action == "login" && g_opts.email.empty() == g_opts.phone.empty()) {
        std::cerr << "corvath account login needs --email or --phone (one of them)\n";
        return kBadInput;
    }
    // A running game would write its own copy of these keys over ours.
    if (std::string busy; !platform::Paths::LockDataDir(platform::DataDirUse::Edit, busy)) {
        std::cerr << busy << "\n";
        return 1;
    }
    platform::PlayerPrefs::Open(platform::Paths::DataDir() / "settings.db");
    // The backend the game of this data dir uses: [backend] url, or its own local one.
    EmbeddedBackend backend;
    if (std::string bad; !backend.Start(bad)) {
        std::cerr << "corvath: " << bad << "\n";
        platform::PlayerPrefs::Close();
        return kBadInput;
    }
    // No window: toasts are printed, no loading page, and the gem balance belongs to
    // the game (its save is not loaded here).
    account::AccountUi::toast = [](const std::string& m) { std::cout << m << "\n"; };
    account::AccountUi::loadingPage = false;
    LoginNetManager::hooks.setGemBalance = [](int) {};

    int rc = 1;
    if (g_opts.action == "register")
        rc = Register();
    else if (g_opts.action == "login")
        rc = Login();
    else if (g_opts.action == "reset")
        rc = Reset();
    else if (g_opts.action == "logout")
        rc = Logout();
    else if (g_opts.action == "delete")
        rc = Delete();
    platform::PlayerPrefs::Close();
    return rc;
}

}  // namespace

void AddAccountCommand(CliCommand& cli) {
    CliCommand cmd = cli.Subcommand(
        "account", "Register, sign in, reset, sign out or delete an account; show the stored keys");
    AddCommonOptions(cmd, g_opts.common);
    cmd.Option("ACTION", g_opts.action, "register, login, reset, logout, delete or status")
        .Required()
        .OneOf({"register", "login", "reset", "logout", "delete", "status"});
    cmd.Option("--email", g_opts.email, "E-mail of the account (register, login, reset)");
    cmd.Option("--phone", g_opts.phone,
               "Dial code and number, e.g. --phone 44 7700900123 (login instead of the "
               "e-mail; register beside it)")
        .Values(2);
    cmd.Flag("--yes", g_opts.yes, "delete: do not ask before deleting");
    cmd.Footer(
        "The password is read from standard input (one a line) or asked for on a terminal; "
        "it is never taken from the command line.");
    cmd.Runs(RunAccount);
}

}  // namespace app
