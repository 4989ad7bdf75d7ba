// corvath pay as support runs it, and a headless game as a player runs it, against a
// real corvath-server: a payment made through its page arrives with a poll, in the
// save of the data dir and on the server alike.

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "tests/app/CorvathProcess.h"
#include "tests/support/BackendServer.h"
#include "tests/support/TempDir.h"

namespace {

struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class PayToolTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.Running());
        // The server's keys, its CA and its address: what a support machine is given.
        nlohmann::json c = server.ClientSettings();
        std::ofstream toml(config());
        toml << "[net]\n";
        for (const char* key :
             {"ca_file", "transport_key", "response_iv", "sign_key", "rsa_public_key_xml"})
            toml << key << " = " << nlohmann::json(c.value(key, "")).dump() << "\n";
        toml << "[backend]\nurl = \"" << server.Url() << "\"\n";
    }
    std::string config() const { return (dir.path() / "client.toml").string(); }
    // The program with its standard input from `input` (a password, as a person types it).
    RunResult Run(std::vector<std::string> args, const std::string& input = "") {
        static int counter = 0;
        const std::string base = (dir.path() / ("run" + std::to_string(counter++))).string();
        std::ofstream(base + ".in") << input;
        args.insert(args.end(),
                    {"--config", config(), "--data-dir", (dir.path() / "data").string()});
        std::vector<std::string> argv = {CORVATH_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        pid_t pid = fork();
        if (pid == 0) {
            int in = open((base + ".in").c_str(), O_RDONLY);
            int out = open((base + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int err = open((base + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
                dup2(err, 2) < 0)
                _exit(120);
            std::vector<char*> raw;
            for (auto& arg : argv) raw.push_back(arg.data());
            raw.push_back(nullptr);
            execv(raw[0], raw.data());
            _exit(122);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        RunResult r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadFile(base + ".out");
        r.err = ReadFile(base + ".err");
        return r;
    }
    static nlohmann::json Json(const RunResult& r) {
        auto j = nlohmann::json::parse(r.out, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << r.out << r.err;
        return j;
    }
    // Signs an account up through the wire records (not on this data dir); returns its id.
    std::string SignUp(const std::string& email) {
        const std::string record =
            R"({"email":")" + email + R"(","phone":"","password":"secret12"})";
        EXPECT_EQ(Run({"call", "plain", server.Url("/hpay/sys/register"), record}).exitCode, 0);
        auto login = Run({"call", "plain", server.Url("/hpay/sys/login"), record});
        EXPECT_EQ(login.exitCode, 0) << login.err;
        return Json(login)["payload"].value("id", "");
    }
    // Registers and signs in on the data dir, as a player does with the account tool.
    void SignIn(const std::string& email) {
        auto reg = Run({"account", "register", "--email", email}, "secret12\n");
        ASSERT_EQ(reg.exitCode, 0) << reg.err;
        auto login = Run({"account", "login", "--email", email}, "secret12\n");
        ASSERT_EQ(login.exitCode, 0) << login.err;
    }

    testsupport::BackendServer server;
    testsupport::TempDir dir;
};

TEST_F(PayToolTest, APaymentMadeThroughThePageArrivesWithAPollInTheSaveAndOnTheServer) {
    SignIn("support@example.com");

    auto link = Run({"pay", "link", "--goods", "1"});
    ASSERT_EQ(link.exitCode, 0) << link.err;
    auto page = Json(link);
    EXPECT_EQ(page["amount"], "10");
    EXPECT_EQ(page["channel"], "DEV_CARD");
    const std::string address = page.value("page", "");
    EXPECT_EQ(address.rfind(server.Url("/pay/"), 0), 0u) << address;
    ASSERT_EQ(server.FinishPayment(address), "paid");

    auto poll = Run({"pay", "poll"});
    ASSERT_EQ(poll.exitCode, 0) << poll.err;
    auto credited = Json(poll);
    ASSERT_EQ(credited["credited"].size(), 1u);
    EXPECT_EQ(credited["credited"][0]["gems"], 6100);
    EXPECT_EQ(credited["credited"][0]["icon"], "ima/Gem2");
    EXPECT_EQ(credited["gems"], 6100);

    // The save and the server agree.
    auto dump = Run({"save", "dump"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    std::string saved;
    const nlohmann::json table = Json(dump);
    for (const auto& item : table["items"])
        if (item["Key"] == "gems") saved = item["Value"];
    EXPECT_EQ(saved, "6100");
    auto gems = Run({"pay", "gems"});
    ASSERT_EQ(gems.exitCode, 0) << gems.err;
    EXPECT_EQ(Json(gems)["gems"], 6100);

    // A second poll finds nothing new.
    EXPECT_TRUE(Json(Run({"pay", "poll"}))["credited"].empty());

    auto mail = Run({"pay", "mail"});
    ASSERT_EQ(mail.exitCode, 0) << mail.err;
    ASSERT_EQ(Json(mail).size(), 1u);
    EXPECT_EQ(Json(mail)[0]["itemCount"], 6100);
    EXPECT_EQ(Json(mail)[0]["customize"], "diamonds");
}

// The lines of a play report, read while the game writes it.
std::vector<nlohmann::json> ReportLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object()) lines.push_back(j);
    }
    return lines;
}

// The frame of the last line of this event; -1 when there is none.
int64_t LastFrame(const std::vector<nlohmann::json>& lines, const std::string& event) {
    int64_t frame = -1;
    for (const auto& l : lines)
        if (l.value("event", "") == event) frame = l.value("frame", int64_t{-1});
    return frame;
}

TEST_F(PayToolTest, AHeadlessGameCreditsAPaymentWithTheNextPollAndShowsItsReward) {
    SignIn("player@example.com");
    // The order is made first; the player pays it on the page while the game runs.
    auto link = Run({"pay", "link", "--goods", "1"});
    ASSERT_EQ(link.exitCode, 0) << link.err;
    const std::string address = Json(link).value("page", "");

    const std::string report = (dir.path() / "report.jsonl").string();
    apptest::CorvathProcess game({"play", "--headless", "--report", report, "--config", config(),
                                  "--data-dir", (dir.path() / "data").string()});
    // Waits (reading the game's output meanwhile) until the report satisfies done.
    auto waitFor = [&](const std::function<bool(const std::vector<nlohmann::json>&)>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (!done(ReportLines(report))) {
            if (std::chrono::steady_clock::now() > limit) return false;
            game.WaitForError("\x01", std::chrono::milliseconds(100));  // reads, never finds
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    };
    // Signed in again quietly at the start, the game polls at once and then every 5 s.
    ASSERT_TRUE(waitFor([](const auto& l) { return LastFrame(l, "reward_poll") >= 0; }))
        << game.Wait(std::chrono::seconds(1)).err;
    const int64_t pollBefore = LastFrame(ReportLines(report), "reward_poll");
    ASSERT_EQ(server.FinishPayment(address), "paid");

    ASSERT_TRUE(waitFor([](const auto& l) { return LastFrame(l, "reward_view_opened") >= 0; }))
        << game.Wait(std::chrono::seconds(1)).err;
    const auto lines = ReportLines(report);
    // Within 6 s of game time (60 frames a second) of the poll before the payment,
    // so within 6 s of the payment.
    const int64_t credited = LastFrame(lines, "web_payment_credited");
    ASSERT_GE(credited, 0);
    EXPECT_LE(credited - pollBefore, 6 * 60);
    for (const auto& l : lines) {
        if (l["event"] == "web_payment_credited") {
            EXPECT_EQ(l["balance"], 6100) << l;
        }
        if (l["event"] == "reward_view_opened") {
            EXPECT_EQ(l["gems"], 6100);
            EXPECT_EQ(l["icon"], "ima/Gem2");
        }
    }
    game.Signal(SIGTERM);
    auto ended = game.Wait(std::chrono::seconds(60));
    ASSERT_EQ(ended.exitCode, 0) << ended.err;

    // The save the game left and the server agree.
    std::string saved;
    const nlohmann::json table = Json(Run({"save", "dump"}));
    for (const auto& item : table["items"])
        if (item["Key"] == "gems") saved = item["Value"];
    EXPECT_EQ(saved, "6100");
    EXPECT_EQ(Json(Run({"pay", "gems"}))["gems"], 6100);
}

TEST_F(PayToolTest, TheConfigurationShowsTheCatalogueAndTheChannels) {
    auto plain = Run({"pay", "config"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(Json(plain)["shop"].size(), 7u);
    EXPECT_EQ(Json(plain)["shopVersion"], 3);
    EXPECT_FALSE(Json(plain).contains("payConfig"));

    const std::string id = SignUp("channels@example.com");
    auto config = Run({"pay", "config", "--user-id", id});
    ASSERT_EQ(config.exitCode, 0) << config.err;
    EXPECT_EQ(Json(config)["payConfig"]["attributions"].size(), 2u);
}

TEST_F(PayToolTest, SettingTheBalanceReplacesTheServersValue) {
    const std::string id = SignUp("setter@example.com");
    auto set = Run({"pay", "gems", "--user-id", id, "--set", "250"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(Json(set)["gems"], 250);
}

struct BadCall {
    std::vector<std::string> args;
    const char* says;  // a piece of the message on stderr
};

class PayToolRefusalTest : public PayToolTest, public testing::WithParamInterface<BadCall> {};

TEST_P(PayToolRefusalTest, ABadCallSaysWhyAndFails) {
    auto r = Run(GetParam().args);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
}

// arguments                                            message
const BadCall kBadCalls[] = {
    {{"pay", "mail"}, "No account is signed in on this data dir"},
    {{"pay", "poll", "--user-id", "abc"}, "An account id is a decimal number"},
    {{"pay", "link", "--goods", "99", "--user-id", "123456789"}, "No product 99"},
    {{"pay", "link", "--user-id", "123456789"}, "--goods is required"},
    {{"pay", "gems", "--user-id", "123456789", "--set", "-5"}, "--set"},
    {{"pay", "gems", "--user-id", "123456789"}, "did not come"},
};
INSTANTIATE_TEST_SUITE_P(Calls, PayToolRefusalTest, testing::ValuesIn(kBadCalls));

}  // namespace
