// The payment page in a real browser: Debian's headless Chromium, driven through
// chromedriver by tests/server/browser/pay_page.py, pays one order and cancels
// another; the game's reward poll then lists the paid one only.

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/engine/Paths.h"
#include "tests/server/EngineFixture.h"

namespace servertest {
namespace {

using net::LoginNetType;
using net::PayNetType;

// Follows a payment from the game's request for a link, through the page in a browser, to the
// reward list the game polls. The test makes two orders for one account and hands both links to
// the Python script, which pays one and cancels the other. The script reports back through its
// exit code alone, and its output serves as the explanation. It has to finish before the list is
// read, because the reward appears only after the payment.
class PayPageBrowserTest : public EngineTest {};

std::string Link(Client& c, const std::string& id, int count, const std::string& amount) {
    auto r = c.Sealed(LoginNetType::GetPayLink, {{"account_info", {{"user_id", id}}},
                                                 {"amount", amount},
                                                 {"currency", "USD"},
                                                 {"channel", "DEV_CARD"},
                                                 {"item_type", 1},
                                                 {"item_count", count}});
    EXPECT_TRUE(r.ok) << r.message;
    return Client::Payload(r).value("link", "");
}

TEST_P(PayPageBrowserTest, PayInTheBrowserAndThePollListsTheReward) {
    Client c(*server);
    std::string id = SignUp(c, "browser@example.com");
    // The two orders differ in gem count, 3000 and 6100, so the count in the reward list later
    // tells which one was credited.
    std::string paid = Link(c, id, 3000, "5");
    std::string cancelled = Link(c, id, 6100, "10");
    ASSERT_FALSE(paid.empty());

    std::string script =
        (platform::Paths::SourceRoot() / "tests/server/browser/pay_page.py").string();
    // Null when the variable is unset; the screenshot option is then left off the command.
    const char* shots = std::getenv("CORVATH_BROWSER_SCREENSHOTS");
    // Debian's own Python, which has Debian's selenium.
    std::string command = "/usr/bin/python3 '" + script + "' --cert '" +
                          (server->DataDir() / "server.pem").string() + "' --pay '" + paid +
                          "' --cancel '" + cancelled +
                          "' --expect-title 'Gem Pack 1' --expect-price '$5 USD'"
                          " --expect-channel Card" +
                          (shots ? std::string(" --screenshots '") + shots + "'" : "") + " 2>&1";
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[1024];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = ::pclose(p);
    // A script ended by a signal becomes -1, so it counts as a failure and not as a skip.
    int rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The script uses exit code 2 for a run that should be skipped, with the reason in its output.
    // This has to come before the check for 0, which would turn the skip into a failure.
    if (rc == 2) GTEST_SKIP() << out;
    ASSERT_EQ(rc, 0) << out;

    auto listed = c.Pay(PayNetType::RewardList, {{"uuid", ""}, {"userId", std::stoll(id)}});
    // Exactly one entry: two would mean that the cancelled order was granted as well, none that
    // the payment was lost.
    ASSERT_EQ(listed.data["rewards"].size(), 1u);
    EXPECT_EQ(listed.data["rewards"][0]["itemCount"], 3000);
}

INSTANTIATE_TEST_SUITE_P(Engines, PayPageBrowserTest, testing::Values("sqlite"), EngineName);

}  // namespace
}  // namespace servertest
