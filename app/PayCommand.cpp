// corvath pay: the game's pay client without a window, for support and tests. Each
// subcommand runs the same client code the game runs and prints what came back as
// JSON on stdout (exit 0 when the server answered):
//   corvath pay config                    the shop catalogue, the prompt switches and,
//                                         for an account, the payment channels
//   corvath pay link --goods 1            a payment page for a product (not opened)
//   corvath pay poll                      one reward poll: claims, credits the save
//   corvath pay mail                      the mail history
//   corvath pay gems [--set N]            the server's gem balance (or replace it)
// The account is the one signed in on the data dir (corvath account login), signed in
// again quietly as the game does, or the one --user-id names (the id the pay protocol
// names a player by). The backend is the game's: [backend] url, or the data dir's own
// server for the command.

#include <iostream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "account/LoginNetManager.h"
#include "app/Commands.h"
#include "app/EmbeddedBackend.h"
#include "core/Currency.h"
#include "core/GameGPS.h"
#include "core/Util.h"
#include "net/NetClient.h"
#include "pay/PayAccount.h"
#include "pay/PayBoot.h"
#include "pay/PayManager.h"
#include "pay/PayUi.h"
#include "pay/PaymentComponentDialog.h"
#include "pay/SGameDataManager.h"
#include "pay/ShopItemCfg.h"
#include "pay/Util.h"
#include "pay/WebPayManager.h"
#include "platform/engine/LogText.h"
#include "platform/engine/Paths.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/PlayerPrefs.h"

namespace app {
namespace {

using nlohmann::ordered_json;

struct PayOptions {
    CommonOptions common;
    std::string userId;
    int goods = -1;
    std::string channel;
    int64_t setGems = -1;
} g_pay;

constexpr double kLimit = 45;  // a little over the longest time-out

void Print(const ordered_json& out) {
    std::cout << platform::log::TerminalSafeJson(
                     out.dump(2, ' ', false, ordered_json::error_handler_t::replace))
              << "\n";
}

// The data dir's own server while a command runs, unless the settings name one.
EmbeddedBackend g_backend;

// The settings, the stored settings of the data dir, the backend and the account;
// false with the reason on stderr when the command cannot go on.
bool Begin(bool needsAccount, bool writesSave) {
    ApplyCommonOptions(g_pay.common);
    if (std::string problem = platform::HttpClient::CaFileProblem(); !problem.empty()) {
        std::cerr << "Cannot send: " << problem << "\n";
        return false;
    }
    if (writesSave) {
        // A running game would write its own save over what the poll credits.
        if (std::string busy; !platform::Paths::LockDataDir(platform::DataDirUse::Edit, busy)) {
            std::cerr << busy << "\n";
            return false;
        }
        platform::PlayerPrefs::Open(platform::Paths::DataDir() / "settings.db");
    } else {
        platform::PlayerPrefs::Open(platform::Paths::DataDir() / "settings.db");
    }
    if (std::string bad; !g_backend.Start(bad)) {
        std::cerr << "corvath: " << bad << "\n";
        return false;
    }
    if (!g_pay.userId.empty()) {
        const std::string id = g_pay.userId;
        pay::PayAccount::Use(
            {[id] { return id; }, [] { return std::string(); }, [] { return true; }});
        if (!pay::PayAccount::LoginIdNumber()) {
            std::cerr << "An account id is a decimal number, not " << platform::log::Escaped(id)
                      << "\n";
            return false;
        }
    } else if (needsAccount) {
        // The last account of the data dir, signed in again as a starting game does.
        std::optional<bool> signedIn;
        auto& login = account::LoginNetManager::instance();
        login.QuiteLoginLastUser([&](bool ok) { signedIn = ok; });
        RunFramesUntil([&] { return signedIn.has_value(); }, kLimit, FrameQueue::WithSdk);
        if (!signedIn.value_or(false) || !pay::PayAccount::IsLogin()) {
            std::cerr << "No account is signed in on this data dir: sign in with corvath account "
                         "login, or name one with --user-id\n";
            return false;
        }
        pay::PayAccount::Use({[] { return account::LoginNetManager::instance().loginId; },
                              [] { return account::LoginNetManager::instance().account; },
                              [] { return true; }});
    }
    // No window: rewards and pages are printed, not shown.
    pay::PayUi::showLoading = [] {};
    pay::PayUi::hideLoading = [] {};
    pay::PayUi::openUrl = [](const std::string&) {};
    return true;
}

ordered_json Rows() {
    ordered_json rows = ordered_json::array();
    for (const auto& p : pay::Util::GetShopItemData())
        rows.push_back({{"ProductId", p.ProductId},
                        {"ProductTitle", p.ProductTitle},
                        {"IapProductId", p.IapProductId},
                        {"Price", p.Price},
                        {"propCount", p.propCount},
                        {"itemType", p.itemType}});
    return rows;
}

int Config() {
    if (!Begin(false, false)) return 1;
    auto& client = pay::WebPayManager::instance();
    bool answered = false;
    client.GetShopConfigData([&] { answered = true; });
    client.GetGuideOpenData(pay::GuideConfigKey::LevelGuideOpen);
    client.GetGuideOpenData(pay::GuideConfigKey::GameDurationOpen);
    RunFramesUntil([&] { return answered && !client.isRequesting(); }, kLimit, FrameQueue::WithSdk);
    ordered_json out;
    out["shopReady"] = core::Util::ShopConfigInit;
    out["shopVersion"] = pay::Util::GetLocalShopConfigVersion();
    out["shop"] = Rows();
    out["levelGuideOpen"] = core::Util::LevelGuideOpen;
    out["gameDurationOpen"] = core::Util::GameDurationOpen;
    if (!g_pay.userId.empty()) {
        std::optional<std::pair<bool, pay::PayConfigResp>> config;
        pay::PayManager::GetPayConfig(
            [&](bool ok, const pay::PayConfigResp& r) { config = std::make_pair(ok, r); });
        RunFramesUntil([&] { return config.has_value(); }, kLimit, FrameQueue::WithSdk);
        out["payConfig"] =
            config && config->first ? ordered_json(config->second) : ordered_json(nullptr);
    }
    platform::PlayerPrefs::Close();
    Print(out);
    return core::Util::ShopConfigInit ? 0 : 1;
}

int Link() {
    if (!Begin(true, false)) return 1;
    auto& client = pay::WebPayManager::instance();
    bool answered = false;
    client.GetShopConfigData([&] { answered = true; });
    RunFramesUntil([&] { return answered; }, kLimit, FrameQueue::WithSdk);
    const pay::ShopGoodItem* item = pay::WebPayManager::GetGoodsItem(g_pay.goods);
    if (!item) {
        std::cerr << "No product " << g_pay.goods << " in the shop catalogue\n";
        return 1;
    }
    std::optional<std::pair<bool, pay::PayConfigResp>> config;
    pay::PayManager::GetPayConfig(
        [&](bool ok, const pay::PayConfigResp& r) { config = std::make_pair(ok, r); });
    RunFramesUntil([&] { return config.has_value(); }, kLimit, FrameQueue::WithSdk);
    if (!config || !config->first) {
        std::cerr << "The pay configuration did not come\n";
        return 1;
    }
    std::string channel = g_pay.channel;
    if (channel.empty())
        for (const auto& a : config->second.attributions)
            for (const auto& c : a.channel_infos)
                if (channel.empty()) channel = c.channel_code;
    pay::PaymentComponentData data;
    data.priceTxt = pay::PaymentComponentDialog::PriceText(item->price);
    data.goodsIcon = item->iconUrl;
    data.goods = item->rewardCount;
    data.itemType = item->itemType;
    data.payList = config->second;
    std::optional<std::pair<bool, pay::PayLinkResp>> link;
    pay::PayManager::GetPayLink(
        data, data.priceTxt, pay::PayConfig::OrderType, channel, config->second,
        [&](bool ok, const pay::PayLinkResp& r) { link = std::make_pair(ok, r); });
    RunFramesUntil([&] { return link.has_value(); }, kLimit, FrameQueue::WithSdk);
    if (!link || !link->first) {
        std::cerr << "No payment page for product " << g_pay.goods << "\n";
        return 1;
    }
    ordered_json out;
    out["goods"] = g_pay.goods;
    out["amount"] = data.priceTxt;
    out["channel"] = channel;
    out["order"] = link->second.ks;
    bool web = pay::PayUi::IsWebAddress(link->second.link);
    out["page"] = web ? ordered_json(pay::PaymentComponentDialog::PageAddress(link->second.link))
                      : ordered_json(nullptr);
    platform::PlayerPrefs::Close();
    Print(out);
    if (!web) std::cerr << "The server's page address is no http(s) address\n";
    return web ? 0 : 1;
}

int Poll() {
    if (!Begin(true, true)) return 1;
    bool ok = true, polled = false, unsent = false;
    ordered_json out;
    ok = platform::PlayerPrefs::Transact([&] {
        core::GameGPS::Authenticated();
        // The stored balance; the server's replaces it below.
        core::Currency::gems = core::GameGPS::GetInt(core::Currency::kGems, 0);
        pay::ConnectToBoot();
        // The catalogue, for the rewards' pictures.
        pay::Util::ShopItemInit();
        ordered_json credited = ordered_json::array();
        pay::PayUi::rewardView = [&](int count, const std::string& icon) {
            credited.push_back({{"gems", count}, {"icon", icon}});
        };
        auto& client = pay::WebPayManager::instance();
        // The server's balance first, as a logged-in start takes it.
        bool loaded = false;
        client.GetGemNum([&](const pay::LoadGameData& d) {
            if (d.clientData) pay::SGameDataManager::SetGems(d.clientData->wallet.gem);
            loaded = true;
        });
        RunFramesUntil([&] { return loaded; }, kLimit, FrameQueue::WithSdk);
        client.RequestRewardList();
        RunFramesUntil([&] { return !client.isRequesting() && !client.isUploading(); }, kLimit,
                       FrameQueue::WithSdk);
        out["loaded"] = loaded;
        out["credited"] = credited;
        out["gems"] = core::Currency::gems;
        polled = client.lastPollOk();
        unsent = client.hasUnsentBalance();
        // An explicit edit of the save, as save set is: what was credited is kept
        // even when the server did not take the new balance.
        return loaded && core::GameGPS::WriteProfile();
    });
    platform::PlayerPrefs::Close();
    Print(out);
    if (ok && !polled) std::cerr << "The reward poll got no answer; nothing was claimed\n";
    if (ok && unsent)
        std::cerr << "The server did not take the new balance; the save holds it, the server "
                     "still the old one\n";
    return ok && polled && !unsent ? 0 : 1;
}

int Mail() {
    if (!Begin(true, false)) return 1;
    std::optional<std::vector<pay::PayNetReward>> mails;
    pay::WebPayManager::instance().GetMailHistory(
        [&](const std::vector<pay::PayNetReward>& m) { mails = m; });
    RunFramesUntil(
        [&] { return mails.has_value() || !pay::WebPayManager::instance().isRequesting(); },
        kLimit);
    platform::PlayerPrefs::Close();
    if (!mails) {
        std::cerr << "The mail history did not come\n";
        return 1;
    }
    ordered_json out = ordered_json::array();
    for (const auto& m : *mails) out.push_back(ordered_json::parse(nlohmann::json(m).dump()));
    Print(out);
    return 0;
}

int Gems() {
    if (!Begin(true, false)) return 1;
    if (g_pay.setGems >= 0) {
        std::optional<bool> done;
        pay::PayManager::UpLoadData(static_cast<int>(g_pay.setGems), [&](bool ok) { done = ok; });
        RunFramesUntil([&] { return done.has_value(); }, kLimit, FrameQueue::WithSdk);
        if (!done.value_or(false)) {
            std::cerr << "The server did not take the balance\n";
            return 1;
        }
    }
    std::optional<int> gems;
    bool answered = false;
    pay::PayManager::LoadData([&](bool ok, const pay::LoadGameData& d) {
        answered = true;
        if (ok) gems = d.clientData ? d.clientData->wallet.gem : -1;
    });
    RunFramesUntil([&] { return answered; }, kLimit, FrameQueue::WithSdk);
    platform::PlayerPrefs::Close();
    if (!gems) {
        std::cerr << "The gem balance did not come\n";
        return 1;
    }
    Print(ordered_json{{"gems", *gems >= 0 ? ordered_json(*gems) : ordered_json(nullptr)}});
    return 0;
}

CliCommand Sub(CliCommand& pay, const char* name, const char* help, int (*run)()) {
    CliCommand cmd = pay.Subcommand(name, help);
    AddCommonOptions(cmd, g_pay.common);
    cmd.Option("--user-id", g_pay.userId,
               "Account id the requests name (a decimal number); without it, the account "
               "signed in on the data dir");
    cmd.Runs(run);
    return cmd;
}

}  // namespace

void AddPayCommand(CliCommand& cli) {
    CliCommand pay = cli.Subcommand("pay", "The pay client without a window (support, tests)");
    pay.RequireSubcommand();
    Sub(pay, "config", "Shop catalogue, prompt switches and payment channels", Config);
    CliCommand link = Sub(pay, "link", "A payment page for a product of the catalogue", Link);
    link.Option("--goods", g_pay.goods, "The product's ProductId").Required().AtLeast(0);
    link.Option("--channel", g_pay.channel, "Payment channel code (default: the first)");
    Sub(pay, "poll", "One reward poll: claim and credit what was paid", Poll);
    Sub(pay, "mail", "The mail history of the account", Mail);
    CliCommand gems = Sub(pay, "gems", "The account's gem balance on the server", Gems);
    gems.Option("--set", g_pay.setGems, "Replace the server's balance first")
        .Between(0, 2147483647);
}

}  // namespace app
