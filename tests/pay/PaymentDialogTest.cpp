// The web payment from the shop's buy button to the payment page: the purchase gate,
// the pay configuration, the channel dialog with its icons, and the pay link. The
// real server for the journey; a scripted one for answers a real server never gives.

#include "pay/PaymentComponentDialog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/NetLoadingDialog.h"
#include "core/SDialogManager.h"
#include "core/UGUIExtensions.h"
#include "net/NetClient.h"
#include "pay/ParamConfigs.h"
#include "pay/PayPages.h"
#include "pay/ShopItemCfg.h"
#include "pay/Util.h"
#include "pay/WebPayManager.h"
#include "platform/crypto/AESHelper.h"
#include "platform/engine/Application.h"
#include "platform/engine/Config.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Image.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "tests/pay/PayTestSupport.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/LogCapture.h"

namespace paytest {
namespace {

using core::SDialogManager;
using core::UGUIExtensions;
using pay::PaymentComponentDialog;
using platform::Transform;

// Null until a dialog has been made, so callers test the pointer before isOpen. The waits call
// this afresh on every frame, because the dialog appears only once the pay configuration has been
// answered.
std::shared_ptr<PaymentComponentDialog> Dialog() {
    return SDialogManager::instance().GetDialog<PaymentComponentDialog>();
}

std::string TextAt(Transform* root, const char* path) {
    auto* t = UGUIExtensions::FindCom<platform::Text>(root, path);
    return t ? t->text : "<none>";
}

// The channel buttons on show, in order.
std::vector<platform::GameObject*> Channels() {
    std::vector<platform::GameObject*> out;
    auto d = Dialog();
    if (!d || !d->panel()) return out;
    // Buttons are siblings of one name: the search finds the first, and its parent's children give
    // the rest in display order. Inactive ones are skipped, so a hidden button does not count as a
    // channel.
    Transform* first = UGUIExtensions::FindChildByName(d->panel(), "payChannel");
    if (!first) return out;
    for (Transform* t : first->parent()->children())
        if (t->gameObject()->name == "payChannel" && t->gameObject()->activeSelf())
            out.push_back(t->gameObject());
    return out;
}

// The order matters: the catalogue must be stored before ShopItemInit, which builds the goods from
// the stored text. RequestPay looks goods up by id, so without this step even id 0 would open
// nothing.
void Prepare() {
    pay::RegisterPayPages();
    pay::Util::SaveLocalShopConfig(pay::ShopItemCfg::ReferenceJson());
    pay::Util::ShopItemInit();
}

class WebPayFlowTest : public PayServerTest {
  protected:
    // The base goes first because Prepare writes the catalogue into the settings store that the
    // base set-up opens.
    void SetUp() override {
        PayServerTest::SetUp();
        Prepare();
    }
};

TEST_F(WebPayFlowTest, AProductPricedTenShowsTenDollarsAndItsPageOpens) {
    LogIn("flow@example.com");
    pay::WebPayManager::instance().RequestPay(1, nullptr);  // Gem Pack 2: 6100 for 10
    // The dialog opens only after the server has answered the configuration request, so frames are
    // run until it is there. The ASSERT stops the test before the panel of a null dialog is used.
    ASSERT_TRUE(StepUntil([] { return Dialog() && Dialog()->isOpen(); }));
    Transform* root = Dialog()->panel();
    EXPECT_EQ(TextAt(root, "bg/top/price/cash"), "$10");
    EXPECT_EQ(TextAt(root, "bg/top/goods/cash"), "6100");
    auto* icon = UGUIExtensions::FindCom<platform::UIImage>(root, "bg/top/goods/icon");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->sprite, nullptr);
    EXPECT_EQ(icon->sprite->name, "ima/Gem2");

    // The server's two groups of one channel each, with their labels and icons.
    auto channels = Channels();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(TextAt(&channels[0]->transform(), "default/channelText"), "Card");
    EXPECT_EQ(TextAt(&channels[1]->transform(), "default/channelText"), "Wallet");
    // The image node turns active when its icon has been downloaded, which takes more frames than
    // opening the dialog. Channels is read again on each frame, and its size is checked before
    // indexing.
    ASSERT_TRUE(StepUntil([&] {
        auto c = Channels();
        return c.size() == 2 && c[0]->transform().Find("image")->gameObject()->activeSelf() &&
               c[1]->transform().Find("image")->gameObject()->activeSelf();
    }));
    // With the icon in place the button swaps layouts: the default node with its own label goes
    // away, and the label now stands in the caption.
    EXPECT_FALSE(channels[0]->transform().Find("default")->gameObject()->activeSelf());
    EXPECT_EQ(TextAt(&channels[0]->transform(), "caption"), "Card");

    // Pressing a channel closes the dialog and opens the page the server made for the
    // amount "10".
    size_t opened = platform::Application::OpenedUrls().size();
    channels[0]->GetComponent<platform::Button>()->Press();
    // Checked without running a frame: the press itself closes the dialog, while the link request
    // is still on its way.
    EXPECT_FALSE(Dialog() && Dialog()->isOpen());
    // The list of opened addresses grows, so it is compared with its size before the press. Only
    // then is the last entry sure to be this payment's page.
    ASSERT_TRUE(StepUntil([&] { return platform::Application::OpenedUrls().size() > opened; }));
    std::string url = platform::Application::OpenedUrls().back();
    // A find from the end limited to position 0 is a prefix test: the address must start with this
    // server's /pay/ path.
    EXPECT_EQ(url.rfind(server->Url("/pay/"), 0), 0u) << url;
    EXPECT_NE(url.find("?uniwebview=1"), std::string::npos);
    // The page sells what the shop showed: paying it brings 6100 gems.
    EXPECT_EQ(server->FinishPayment(url), "paid");
}

TEST_F(WebPayFlowTest, TheGateStopsAPlayerWhoCannotBuy) {
    allowBuy = false;
    pay::WebPayManager::instance().RequestPay(1, nullptr);
    // A few frames give a wrongly opened dialog time to show up. The count of one proves that the
    // request reached the gate and was stopped there, not somewhere earlier.
    StepFrames(5);
    EXPECT_EQ(gateCalls, 1);
    EXPECT_FALSE(Dialog());
}

TEST_F(WebPayFlowTest, AGoodsIdThatIsNotSoldOpensNothing) {
    LogIn("unknown@example.com");
    // The catalogue's ids run from 0 to 6, so 42 matches no goods. The player is logged in and the
    // gate open, which leaves the unknown id as the reason that no dialog comes.
    pay::WebPayManager::instance().RequestPay(42, nullptr);
    StepFrames(30);
    EXPECT_FALSE(Dialog());
}

TEST_F(WebPayFlowTest, AFailedPayConfigurationClosesTheLoadingPageAndShowsNothing) {
    LogIn("down@example.com");
    // Stopped after the login, which needs the server, and before the request, so that the pay
    // configuration is what fails.
    server->Stop();
    pay::WebPayManager::instance().RequestPay(0, nullptr);
    // The loading page must be up as soon as RequestPay returns. Without this check the wait below
    // would also pass if the page had never been shown.
    EXPECT_TRUE(SDialogManager::instance().HasDialog<core::NetLoadingDialog>());
    ASSERT_TRUE(
        StepUntil([] { return !SDialogManager::instance().HasDialog<core::NetLoadingDialog>(); }));
    EXPECT_FALSE(Dialog());
}

// At most two decimals, with trailing zeros dropped: 10.5 stays "10.5", not "10.50". Two inputs
// are not what they seem in binary: 4.99f widens to about 4.98999977 and must still read "4.99",
// and the double 0.295 lies just below 0.295, so rounding its exact value to two places would give
// 0.29 instead of the expected 0.3.
TEST(PriceText, DollarPricesAreWrittenShortest) {
    // price    text
    const std::pair<double, const char*> cases[] = {
        {5, "5"}, {4.99, "4.99"}, {10, "10"}, {10.5, "10.5"}, {0.295, "0.3"}, {4.99f, "4.99"},
    };
    for (const auto& [price, text] : cases)
        EXPECT_EQ(PaymentComponentDialog::PriceText(price), text) << price;
}

// A scripted pay server: sealed answers of our choice, and a picture for the icons.
class ScriptedPayTest : public PrefsTest {
  protected:
    void SetUp() override {
        PrefsTest::SetUp();
        // The scripted server speaks https with a certificate of its own, so the client is given
        // the matching CA file before the first request.
        platform::Config::SetString("net.ca_file", server.CaFile().string());
        pay::ParamConfigs c;
        c.h5_tss_url = server.Url("");
        pay::ParamConfigs::Set(c);
        // There is no login in these tests; fixed answers stand in for the account that the pay
        // side asks about.
        pay::PayAccount::Use({[] { return std::string("123456789"); },
                              [] { return std::string("a@b.c"); }, [] { return true; }});
        Prepare();
        platform::Image png;
        png.width = png.height = 8;
        // One colour for all 8 x 8 = 64 pixels. The picture takes the way over a file because
        // SavePNG writes to a path while the reply needs the encoded bytes, read in binary mode so
        // that none is changed.
        png.pixels.assign(64, platform::Rgba8{200, 180, 40, 255});
        ASSERT_TRUE(png.SavePNG(dir.path() / "icon.png"));
        std::ifstream in(dir.path() / "icon.png", std::ios::binary);
        iconBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        server.Get("/icons/a.png",
                   testsupport::HttpsTestServer::Reply(200, iconBytes, {}, "image/png"));
        server.Get("/icons/b.png",
                   testsupport::HttpsTestServer::Reply(200, iconBytes, {}, "image/png"));
    }
    // Answers the sealed request at path with this payload.
    void Sealed(const std::string& path, const nlohmann::json& payload) {
        // The payload is encrypted with the IV the client uses for responses and put in the data
        // field. The code inside the envelope is separate from the HTTP status, and both say 200
        // here.
        nlohmann::json env{
            {"code", 200},
            {"message", ""},
            {"data", platform::AESHelper::Encrypt(payload.dump(), net::NetClient::ResponseIV())}};
        server.Post(path, testsupport::HttpsTestServer::Reply(200, env.dump()));
    }
    // One number n serves as the group's id, its sort key and the attribution code of each of its
    // channels, so groups numbered upwards also show in that order.
    nlohmann::json Group(int n, const std::string& desc, const std::string& icon,
                         std::vector<std::string> codes) {
        nlohmann::json channels = nlohmann::json::array();
        for (const auto& code : codes)
            channels.push_back(
                {{"channel_code", code},
                 {"channel_function", 1},
                 {"initialize_key",
                  {{"h5_host", "127.0.0.1:" + std::to_string(server.Port())}, {"host", ""}}},
                 {"attribution_code", n}});
        return {{"attribution", n},
                {"icon", icon},
                {"channel_infos", channels},
                {"desc", desc},
                {"sort", n}};
    }
    // The buttons come from the attributions and not from the two pay lists: those stay at A,B,C
    // in every test, even where no button may show. A failed ASSERT in here leaves only this
    // helper, and the calling test goes on.
    void Open(const nlohmann::json& attributions) {
        Sealed("/hpay/config", {{"pay_list", "A,B,C"},
                                {"original_pay_list", "A,B,C"},
                                {"h5_version", "7"},
                                {"attributions", attributions},
                                {"interface_version", "2"}});
        pay::WebPayManager::instance().RequestPay(0, nullptr);
        ASSERT_TRUE(StepUntil([] { return Dialog() && Dialog()->isOpen(); }));
    }
    testsupport::HttpsTestServer server;
    testsupport::LogCapture log;
    std::string iconBytes;
};

TEST_F(ScriptedPayTest, TwoGroupsOfTwoAndOneChannelGiveThreeButtons) {
    Open(nlohmann::json::array({Group(1, "Cards", "/icons/a.png", {"VISA", "MASTER"}),
                                Group(2, "Wallets", "/icons/b.png", {"PAYPAL"})}));
    auto channels = Channels();
    ASSERT_EQ(channels.size(), 3u);
    // A button is made per channel, not per group, and takes the label of its group: two channels
    // under Cards and one under Wallets give 2 + 1 = 3.
    const char* labels[] = {"Cards", "Cards", "Wallets"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(TextAt(&channels[i]->transform(), "default/channelText"), labels[i]);
    // The third asks for the second group's icon.
    ASSERT_TRUE(StepUntil([&] { return server.RequestCount() >= 4; }));
    // The wait for four requests covers the configuration and an icon for each of the three
    // buttons, 1 + 3. Only the third button belongs to the second group, so its icon is fetched
    // once.
    size_t b = 0;
    for (const auto& r : server.Requests()) b += r.path == "/icons/b.png";
    EXPECT_EQ(b, 1u);
    // The channel infos stand in the same order as the buttons, so index 2 is the button pressed
    // below.
    EXPECT_EQ(Dialog()->channelInfos()[2].channel_code, "PAYPAL");

    // The pay link carries the channel and what the configuration said.
    Sealed("/hpay/link", {{"ks", "K1"}, {"link", "https://pay.example/p/1"}});
    channels[2]->GetComponent<platform::Button>()->Press();
    ASSERT_TRUE(StepUntil([] { return !platform::Application::OpenedUrls().empty(); }));
    EXPECT_EQ(platform::Application::OpenedUrls().back(), "https://pay.example/p/1?uniwebview=1");
}

TEST_F(ScriptedPayTest, NoChannelsShowThePriceAndIconButNoButton) {
    Open(nlohmann::json::array());
    EXPECT_TRUE(Channels().empty());
    // Open asks for goods 0, the first gem pack, priced 5 in the reference catalogue.
    EXPECT_EQ(TextAt(Dialog()->panel(), "bg/top/price/cash"), "$5");
    auto* icon = UGUIExtensions::FindCom<platform::UIImage>(Dialog()->panel(), "bg/top/goods/icon");
    EXPECT_TRUE(icon && icon->gameObject()->activeSelf());
}

struct LinkCase {
    const char* link;
    bool opened;
};

class PayLinkTest : public ScriptedPayTest, public testing::WithParamInterface<LinkCase> {};

TEST_P(PayLinkTest, OnlyWebAddressesAreOpened) {
    Open(nlohmann::json::array({Group(1, "Cards", "/icons/a.png", {"VISA"})}));
    Sealed("/hpay/link", {{"ks", "K"}, {"link", GetParam().link}});
    // Called directly instead of through a button press, so that only the handling of the returned
    // link is under test.
    Dialog()->GetLink("VISA");
    // The loading page goes away once the link has been answered, whether or not an address is
    // opened. This makes it a signal that works for both kinds of case; the two extra frames leave
    // room for a late opening.
    ASSERT_TRUE(
        StepUntil([] { return !SDialogManager::instance().HasDialog<core::NetLoadingDialog>(); }));
    StepFrames(2);
    EXPECT_EQ(platform::Application::OpenedUrls().size(), GetParam().opened ? 1u : 0u);
    if (!GetParam().opened) {
        // A refusal must leave a trace in the log; an unopened address alone could also mean that
        // the answer never arrived.
        EXPECT_TRUE(log.Contains("not opened"));
    }
}

// link                                  opened
const LinkCase kLinks[] = {
    {"https://pay.example/p/1", true}, {"HTTP://pay.example/p/1", true},
    {"javascript:alert(1)", false},    {"file:///etc/passwd", false},
    {"-n https://x", false},           {"https://pay.example/p 1", false},
    {"https:///nohost", false},        {"", false},
};
// The scheme is matched without regard to case, so HTTP passes. Refused are other schemes, a text
// that begins like a command-line option, a space inside the address, a missing host and an empty
// link.
INSTANTIATE_TEST_SUITE_P(Links, PayLinkTest, testing::ValuesIn(kLinks));

TEST_F(ScriptedPayTest, AnIconThatArrivesAfterItsPageClosedIsDropped) {
    server.Get("/icons/slow.png",
               server.Slow(std::chrono::milliseconds(300),
                           testsupport::HttpsTestServer::Reply(200, iconBytes, {}, "image/png")));
    Open(nlohmann::json::array({Group(1, "Cards", "/icons/slow.png", {"VISA"})}));
    // Closed while the icon's answer is still held back for 300 ms, so the picture comes in when
    // its button is gone.
    Dialog()->Close();
    // Open again at once: the new page's channel waits for an icon that never comes.
    Open(nlohmann::json::array({Group(1, "Cards", "/icons/none.png", {"VISA"})}));
    // Makes sure that the slow icon was really asked for; otherwise the checks below would hold
    // without any late picture.
    ASSERT_TRUE(StepUntil([&] {
        size_t slow = 0;
        for (const auto& r : server.Requests()) slow += r.path == "/icons/slow.png";
        return slow == 1;
    }));
    // The condition never holds, so this simply runs frames for 500 ms, longer than the 300 ms
    // delay.
    StepUntil([] { return false; }, std::chrono::milliseconds(500));
    auto channels = Channels();
    ASSERT_EQ(channels.size(), 1u);
    // A late picture put on the wrong page would turn this image on and hide the default layout,
    // since both pages have one channel with the same code.
    EXPECT_FALSE(channels[0]->transform().Find("image")->gameObject()->activeSelf());
    EXPECT_TRUE(channels[0]->transform().Find("default")->gameObject()->activeSelf());
}

TEST_F(ScriptedPayTest, ThePageResultHookPollsOnlyAfterAPaidConfirmation) {
    Open(nlohmann::json::array());
    // Holding the pointer keeps the dialog alive for the checks after it has closed.
    auto d = Dialog();
    d->H5PayBack("pay_failed");
    EXPECT_EQ(d->payStatue, 2);
    d->H5PayBack("pay_success");
    EXPECT_EQ(d->payStatue, 1);
    d->H5PayBack("something else");
    // A text the hook does not know leaves the state as it was, here 1 from pay_success.
    EXPECT_EQ(d->payStatue, 1);
    d->H5PayBack("pay_confirm");
    // The confirmation arrives in state 1, so it closes the dialog and starts asking the server
    // for the payment.
    EXPECT_FALSE(d->isOpen());
    EXPECT_TRUE(pay::WebPayManager::instance().isRequesting()) << "a poll went out at once";
}

}  // namespace
}  // namespace paytest
