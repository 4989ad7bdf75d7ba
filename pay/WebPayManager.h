#pragma once
// The client of the pay side of the backend: the remote configuration (the shop
// catalogue, the rating-prompt switches and settings), the 5-second poll for web
// payments the server has recorded and their claim, the mail history, the player's
// gem balance on the server, and the start of a web payment. One component on its own
// object that survives scene changes (instance()).
//
//   auto& pay = pay::WebPayManager::instance();
//   pay.StartCheckWebRecharge(true);          // after a login: poll now and every 5 s
//   pay.GetMailHistory([](const std::vector<pay::PayNetReward>& mails) { ... });
//
// Calling rules:
// - Main thread only. Plain requests (PayNetType) run one routine each on this
//   component and are not serialised; none opens the loading page. Sealed requests go
//   through PayManager.
// - A failed or empty answer changes nothing (no flag, record or credit) and calls no
//   callback, except the shop configuration, whose `answered` runs either way.
// - Gems of a claimed reward are credited once per order id in a run, even when two
//   claim answers carry the same order (a poll may overlap a slow claim). Rewards of
//   other item types are claimed and not credited.
// - The poll runs only while an account is logged in (PayAccount); it is the timer
//   "WebRechargeTimer" on the boot object's timer list.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "net/NetResponseData.h"
#include "net/PayNetType.h"
#include "net/PlainRequestClient.h"
#include "pay/PayNetRecords.h"
#include "pay/ShopGoodItem.h"
#include "platform/engine/Component.h"

namespace platform {
class Sprite;
}

namespace pay {

// The configuration keys of the rating prompts (Get with version -1).
enum class GuideConfigKey {
    LevelGuideOpen = 0,
    GameDurationOpen = 1,
    LevelGuideData = 2,
    GameDurationData = 3
};
const char* KeyName(GuideConfigKey key);

class WebPayManager : public platform::Component {
  public:
    template <class T>
    using NetResponseData = net::NetResponseData<T>;
    using OnMails = std::function<void(const std::vector<PayNetReward>& rewards)>;

    static constexpr const char* kWebRechargeTimer = "WebRechargeTimer";
    static constexpr float kPollSeconds = 5;
    // Order ids in one claim (the server takes no more); the rest go with the next poll.
    static constexpr size_t kMaxClaimIds = 100;
    // Longest order id taken from an answer, bytes.
    static constexpr size_t kMaxOrderIdBytes = 64;

    // The play-time rating prompt's countdown (the account shell registers it); runs
    // when its settings arrived.
    static std::function<void()> onGameDurationConfig;

    WebPayManager();
    WebPayManager(const WebPayManager&) = delete;
    WebPayManager& operator=(const WebPayManager&) = delete;

    static WebPayManager& instance();

    // Full URL per request type, built on construction from ParamConfigs.
    std::map<net::PayNetType, std::string> urls;
    // A plain request of this client is in flight.
    bool isRequesting() const { return inFlight_ > 0; }
    // A gem upload is on its way (or waiting for the one that is).
    bool isUploading() const { return uploading_ || nextUpload_.has_value(); }
    // The logged-in account has a balance the server has not confirmed (UnsentGems):
    // on its way, or refused or lost, and then sent again with the next poll and the
    // next login.
    bool hasUnsentBalance() const;

    // --- remote configuration
    // Asks for "Shop" with the stored version. A new catalogue is stored (when it
    // reads as rows; otherwise the stored one stays), the rows rebuilt, and then the
    // store purchases start (IapModel) or SPlayer's OnGetShopConfigFinish fires.
    // answered runs in every case, success or not (it closes the start's loading page).
    void GetShopConfigData(std::function<void()> answered = {});
    void GetGuideOpenData(GuideConfigKey key);
    void GetGuideConfigData(GuideConfigKey key);

    // --- web recharges
    void StartCheckWebRecharge(bool atOnce);
    void StopCheckWebRecharge();
    void RequestRewardList();
    void RequestClaim(std::vector<std::string> ids);
    // The last poll was answered, and so was its claim when it had one.
    bool lastPollOk() const { return lastPollOk_; }
    // Orders whose gems were credited in this run.
    const std::set<std::string>& creditedOrders() const { return creditedOrders_; }

    // --- mail, gems
    void GetMailHistory(OnMails callback);
    // Loads the logged-in account's balance; calls back on success only, with the
    // balance the game is to hold. That is the server's, except where the game has
    // a change the server has not confirmed (UnsentGems), which first meets it:
    // - the server holds the marked balance already: the mark goes;
    // - the server still holds the balance the change was made from: the marked
    //   balance is handed back instead and sent again;
    // - the server's balance moved meanwhile (another device, a claim the game did
    //   not hear of): the server's stands, the mark goes, with a warning; unless an
    //   upload is on its way, which will replace it: the game's balance is handed
    //   back and the upload's answer settles the mark;
    // and except where an upload was confirmed while the load was on its way (its
    // answer may be older): the game's balance is handed back.
    void GetGemNum(std::function<void(const LoadGameData& data)> callback);
    // Sends the whole balance as the server's new value. One upload at a time: a
    // balance that changes while one is on its way goes out when it is back, so the
    // server never ends on an older value than the last one sent. While an account is
    // logged in, the balance is marked unsent in the stored settings before it goes
    // and the mark is cleared only by the server's confirmation; a marked balance
    // goes again with the next poll while it is still the balance, and with the next
    // login of the account (GetGemNum), in this run or a later one.
    void SaveGemNum(int num);

    // --- web payment
    // The purchase gate, the goods item, the pay configuration (with the loading
    // page), then the payment-channel dialog. onPayOk is not used.
    void RequestPay(int goodsId, std::function<void()> onPayOk);

    // --- configuration seeding (no screen starts these; answers are logged)
    void SetConfigData();
    void SetLevelGuideData1();
    void SetGameDurationGuideData1();
    void SetLevelGuideData2();
    void SetGameDurationGuideData2();
    void SendSet(const std::string& key, int version, const std::string& value);

    // --- class-wide helpers
    // GET "https://" + url as a picture; action(sprite) on success, nothing (a log
    // line "Error: ...") otherwise.
    static void LoadPayIcon(const std::string& url,
                            std::function<void(std::shared_ptr<platform::Sprite>)> action);
    // Dollars as the pay server's currency: times 100, rounded down, when IsRUS.
    static double ToCurrencyWithUSD(double usd);
    static bool IsRUS();
    static bool IsReleasePay();
    // The goods list, built once from the shop rows.
    static const std::vector<ShopGoodItem>& goodItems();
    static const ShopGoodItem* GetGoodsItem(int goodsId);
    static const ShopGoodItem* GetGoodsItemByTypeAndRewardCount(int itemType, int rewardCount);

  private:
    template <class T, class Record>
    void Send(net::PayNetType type, Record* record,
              std::function<void(const NetResponseData<T>&)> handle);
    std::optional<PayNetPostRewardList> RewardListRecord() const;
    void OnClaimed(const PayNetGetClaim& claim);
    // The one place claimed gems are credited.
    void CreditReward(const PayNetReward& reward);

    net::PlainRequestClientDef def_;
    void SendUpload(int num);
    void MarkUnsent(int num);
    void OnUploadConfirmed(int32_t account, int num);
    // What a loaded server balance becomes (see GetGemNum).
    int TakeServerBalance(std::optional<int32_t> account, int confirmedAtSend, int serverGems);
    // The server added claimed gems itself.
    void ServerCredited(int gems);

    int inFlight_ = 0;
    bool lastPollOk_ = false;
    std::set<std::string> creditedOrders_;
    bool uploading_ = false;
    std::optional<int> nextUpload_;
    // The server's balance as last heard in this run (a load, a confirmed upload, a
    // claim), and whose: what a change is made from.
    struct ServerBalance {
        int32_t account = 0;
        int gems = 0;
    };
    std::optional<ServerBalance> server_;
    int confirmedUploads_ = 0;
};

}  // namespace pay
