/*
 * Talks to the pay server for the shop: remote configuration, rewards of web payments, the gem
 * balance and the payment dialog's data. Send carries the requests whose records are built here.
 * Rewards run from poll to claim to credit. Gem changes are first marked in UnsentGems and then
 * uploaded one at a time; an upload's answer, a later poll or a balance loaded from the server
 * settles or repeats the mark. The last server balance heard, the count of confirmed uploads and
 * the stored mark together decide whose balance stands.
 */
#include "pay/WebPayManager.h"

#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "core/Currency.h"
#include "core/GameConfig.h"
#include "core/RunReport.h"
#include "core/SDialogManager.h"
#include "core/SManager.h"
#include "core/SPlayer.h"
#include "core/Util.h"
#include "net/NetClient.h"
#include "net/NetLog.h"
#include "net/ResponseReader.h"
#include "pay/ParamConfigs.h"
#include "pay/PayAccount.h"
#include "pay/PayManager.h"
#include "pay/PayUi.h"
#include "pay/PaymentComponentDialog.h"
#include "pay/PurchaseController.h"
#include "pay/SGameDataManager.h"
#include "pay/ShopItemCfg.h"
#include "pay/UnsentGems.h"
#include "pay/Util.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/render/Image.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "sdk/Sdk.h"

namespace pay {

std::function<void()> WebPayManager::onGameDurationConfig;

namespace {

using net::PayNetType;

// The goods list shared class-wide: unset until goodItems builds it, and unset again when a shop
// request succeeds.
std::optional<std::vector<ShopGoodItem>>& Goods() {
    static std::optional<std::vector<ShopGoodItem>> goods;
    return goods;
}

const platform::ClassState::Registrar kReset("pay::WebPayManager", [] {
    WebPayManager::onGameDurationConfig = nullptr;
    Goods().reset();
});

constexpr const char* kTag = "WebPayManager";

void Info(const std::string& text) {
    platform::log::Info(std::string(kTag) + ": " + text);
}

// Pictures larger than this a side are refused: a channel icon is small, and a
// tiny compressed file may claim a huge picture.
constexpr int kMaxIconSide = 1024;

// Width and height from a PNG's header; nullopt when the bytes are no PNG.
std::optional<std::pair<int64_t, int64_t>> PngSize(std::string_view bytes) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 24 bytes are the 8 of the signature, 4 of the chunk length, 4 for "IHDR" and 4 each for
    // width and height, so the reads at 16 and 20 stay inside the data.
    if (bytes.size() < 24 ||
        bytes.compare(0, 8, std::string_view(reinterpret_cast<const char*>(kSignature), 8)) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    // Reads four bytes, highest first: 00 00 02 00 gives 512. The 64-bit result keeps FF FF FF FF
    // positive, so a huge claimed side meets the size limit and does not pass as a negative
    // number.
    auto be32 = [&](size_t at) {
        int64_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return std::make_pair(be32(16), be32(20));
}

template <class T>
std::optional<T> ParseGuide(const std::string& text) {
    nlohmann::json doc = net::ResponseReader::Parse(text);
    if (!doc.is_object()) return std::nullopt;
    T out;
    try {
        // The two settings types have different members, so the branch must be chosen at compile
        // time; an ordinary if would not compile.
        if constexpr (std::is_same_v<T, core::LevelGuideConfigData>) {
            net::ResponseReader::Take(doc, "IntervalLevel", out.IntervalLevel);
            net::ResponseReader::Take(doc, "num", out.num);
            net::ResponseReader::Take(doc, "FirstLevelOpen", out.FirstLevelOpen);
            net::ResponseReader::Take(doc, "JumpToClose", out.JumpToClose);
        } else {
            net::ResponseReader::Take(doc, "IntervalDuration", out.IntervalDuration);
            net::ResponseReader::Take(doc, "num", out.num);
            net::ResponseReader::Take(doc, "JumpToClose", out.JumpToClose);
        }
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    return out;
}

}  // namespace

const char* KeyName(GuideConfigKey key) {
    switch (key) {
        case GuideConfigKey::LevelGuideOpen:
            return "LevelGuideOpen";
        case GuideConfigKey::GameDurationOpen:
            return "GameDurationOpen";
        case GuideConfigKey::LevelGuideData:
            return "LevelGuideData";
        case GuideConfigKey::GameDurationData:
            return "GameDurationData";
    }
    return "";
}

WebPayManager::WebPayManager() {
    const std::string base = ParamConfigs::instance().h5_tss_url;
    for (const auto& [type, url] : net::PayNetUrls(base)) urls[static_cast<PayNetType>(type)] = url;
    def_.rules = net::NetRules::Pay;
    def_.urls = net::PayNetUrls(base);
    // Read when a request asks for it, not once at construction.
    def_.productId = [] { return core::GameConfig::instance().ProductId(); };
    // No pay request opens the loading page; these are never called.
    def_.showLoading = [] {};
    def_.hideLoading = [] {};
}

WebPayManager& WebPayManager::instance() {
    return *core::SManager<WebPayManager>::instance();
}

// Sends one record and hands the decoded answer to handle. The callback shares ownership of the
// client, which has to be there still to decode the answer, and it tests the manager first, since
// that may be gone by then. A missing answer also reaches handle as an envelope, so handlers have
// to test isSuccess themselves.
template <class T, class Record>
void WebPayManager::Send(PayNetType type, Record* record,
                         std::function<void(const NetResponseData<T>&)> handle) {
    // One client per request: requests overlap, and each keeps its own state.
    auto client = std::make_shared<net::PlainRequestClient>(def_);
    net::EncryptionData body = client->RequestDataToJson(record);
    // Raised here and lowered in the callback before handle runs, so a handler that sends a
    // follow-up request does not find its own request still counted.
    ++inFlight_;
    platform::Ref<WebPayManager> self(this);
    StartCoroutine(client->DoSendRequest(
        static_cast<int>(type), body,
        [self, client, handle = std::move(handle)](const std::optional<std::string>& bytes) {
            if (!self) return;
            --self->inFlight_;
            auto env = client->ByteToResponseData<NetResponseData<T>>(bytes);
            if (handle) handle(env);
        },
        false));
}

// --- remote configuration

void WebPayManager::GetShopConfigData(std::function<void()> answered) {
    GetCustomizeConfig record;
    record.configKey = "Shop";
    record.configVersion = Util::GetLocalShopConfigVersion();
    Send<SetCustomizeConfiCallBack>(
        PayNetType::Get, &record,
        [answered = std::move(answered)](const NetResponseData<SetCustomizeConfiCallBack>& env) {
            if (env.isSuccess() && env.dataObject) {
                const SetCustomizeConfiCallBack& c = *env.dataObject;
                // A version of -1 brings no catalogue to store; the stored one is then used as it
                // is.
                if (c.configVersion != -1) {
                    std::vector<ShopItemCfg::Row> rows;
                    // A catalogue that does not read as rows never replaces a good one.
                    if (ShopItemCfg::ParseRows(c.configVal, rows)) {
                        Util::SaveLocalShopConfigVersion(c.configVersion);
                        Util::SaveLocalShopConfig(c.configVal);
                    } else {
                        platform::log::Warn(std::string(kTag) + ": the shop catalogue of version " +
                                            std::to_string(c.configVersion) +
                                            " is not usable; the stored one stays");
                    }
                }
                // The tables in memory are rebuilt from the stored text in either case, as a new
                // run starts without them.
                Util::ShopItemInit();
                // With nothing stored, "[]" yields an empty table, which Deserialize accepts.
                ShopItemCfg::Deserialize(Util::GetLocalShopConfig().value_or("[]"));
                Goods().reset();
                // Set before the event and before answered, because ShopDialog's callback reads it
                // to tell success from failure.
                core::Util::ShopConfigInit = true;
                if (core::GameConfig::instance().IapModel)
                    PurchaseController::instance().Init();
                else
                    core::SPlayer::listener.EmitEvent(
                        core::SPlayer::EventType::OnGetShopConfigFinish);
            }
            // Runs after a failure too, which is how the dialog learns to offer a retry.
            if (answered) answered();
        });
}

void WebPayManager::GetGuideOpenData(GuideConfigKey key) {
    GetCustomizeConfig record;
    record.configKey = KeyName(key);
    record.configVersion = -1;
    platform::Ref<WebPayManager> self(this);
    Send<SetCustomizeConfiCallBack>(
        PayNetType::Get, &record,
        [self, key](const NetResponseData<SetCustomizeConfiCallBack>& env) {
            if (!env.isSuccess() || !env.dataObject) return;
            // Exactly "true": "True" and the like leave the prompt off.
            bool open = env.dataObject->configVal == "true";
            if (key == GuideConfigKey::LevelGuideOpen) {
                core::Util::LevelGuideOpen = open;
                if (open && self) self->GetGuideConfigData(GuideConfigKey::LevelGuideData);
            } else if (key == GuideConfigKey::GameDurationOpen) {
                core::Util::GameDurationOpen = open;
                if (open && self) self->GetGuideConfigData(GuideConfigKey::GameDurationData);
            }
        });
}

void WebPayManager::GetGuideConfigData(GuideConfigKey key) {
    GetCustomizeConfig record;
    record.configKey = KeyName(key);
    record.configVersion = -1;
    Send<SetCustomizeConfiCallBack>(
        PayNetType::Get, &record, [key](const NetResponseData<SetCustomizeConfiCallBack>& env) {
            if (!env.isSuccess() || !env.dataObject || env.dataObject->configVal.empty()) return;
            const std::string& text = env.dataObject->configVal;
            if (key == GuideConfigKey::LevelGuideData) {
                if (auto data = ParseGuide<core::LevelGuideConfigData>(text))
                    core::Util::LevelGuideConfigData = data;
                else
                    Info("the level prompt's settings do not read; ignored");
            } else if (key == GuideConfigKey::GameDurationData) {
                if (auto data = ParseGuide<core::GameDurationGuideConfigData>(text)) {
                    // Stored before the callback runs, so that the callback finds the new
                    // settings.
                    core::Util::GameDurationGuideConfigData = data;
                    if (onGameDurationConfig) onGameDurationConfig();
                } else {
                    Info("the play-time prompt's settings do not read; ignored");
                }
            }
        });
}

// --- web recharges

void WebPayManager::StartCheckWebRecharge(bool atOnce) {
    if (!PayAccount::IsLogin()) return;
    // Comes before the timer test, so a caller who asks for it gets a poll even while the timer is
    // already running.
    if (atOnce) RequestRewardList();
    core::STimer& timer = core::SPlayer::timer;
    if (timer.HasTimer(kWebRechargeTimer)) return;
    platform::Ref<WebPayManager> self(this);
    timer.SetTimer(
        kPollSeconds,
        [self] {
            if (self) self->RequestRewardList();
        },
        kWebRechargeTimer, -1);
}

void WebPayManager::StopCheckWebRecharge() {
    core::SPlayer::timer.RemoveTimer(kWebRechargeTimer);
}

// Builds the record shared by the reward poll and the mail history; nullopt without a numeric
// login id.
std::optional<PayNetPostRewardList> WebPayManager::RewardListRecord() const {
    auto id = PayAccount::LoginIdNumber();
    if (!id) return std::nullopt;
    PayNetPostRewardList record;
    record.uuid = sdk::Sdk::GetGaId();
    record.userId = *id;
    return record;
}

void WebPayManager::RequestRewardList() {
    auto record = RewardListRecord();
    if (!record) return;  // logged out, or an id that is no decimal number
    core::RunReport::Emit("reward_poll");
    // A balance the server did not take goes again, unless it has been replaced since
    // (a login takes the server's balance, and that must not be overwritten).
    if (!isUploading())
        if (auto unsent = UnsentGems::Read(record->userId);
            unsent && unsent->gems == core::Currency::gems)
            SaveGemNum(unsent->gems);
    // Stays false until the list turns out to hold no usable order or the claim succeeds; a listed
    // reward whose claim fails does not make a good poll.
    lastPollOk_ = false;
    platform::Ref<WebPayManager> self(this);
    Send<PayNetGetRewardList>(
        PayNetType::RewardList, &*record, [self](const NetResponseData<PayNetGetRewardList>& env) {
            if (!self || !env.isSuccess() || !env.dataObject) return;
            std::vector<std::string> ids;
            for (const PayNetReward& r : env.dataObject->rewards) {
                if (r.orderId.empty() || r.orderId.size() > kMaxOrderIdBytes) {
                    Info("a listed reward has no usable order id; skipped");
                    continue;
                }
                if (ids.size() == kMaxClaimIds) break;  // the next poll takes the rest
                ids.push_back(r.orderId);
            }
            if (ids.empty())
                self->lastPollOk_ = true;
            else
                self->RequestClaim(std::move(ids));
        });
}

void WebPayManager::RequestClaim(std::vector<std::string> ids) {
    // Looked up again, since the player may have logged out while the list was on its way.
    auto id = PayAccount::LoginIdNumber();
    if (!id || ids.empty()) return;
    PayNetPostClaim record;
    record.rewardOrderIds = std::move(ids);
    record.userId = *id;
    platform::Ref<WebPayManager> self(this);
    Send<PayNetGetClaim>(PayNetType::Claim, &record,
                         [self](const NetResponseData<PayNetGetClaim>& env) {
                             if (!self || !env.isSuccess() || !env.dataObject) return;
                             self->lastPollOk_ = true;
                             self->OnClaimed(*env.dataObject);
                         });
}

void WebPayManager::OnClaimed(const PayNetGetClaim& claim) {
    for (const PayNetReward& r : claim.claim_rewards) {
        if (r.itemType != 1) {
            Info("claimed order " + net::NetLog::Text(r.orderId) + " of item type " +
                 std::to_string(r.itemType) + "; nothing to credit");
            continue;
        }
        CreditReward(r);
    }
}

void WebPayManager::CreditReward(const PayNetReward& reward) {
    // insert reports false for an order seen before, so an order that is listed again adds its
    // gems only once.
    if (!creditedOrders_.insert(reward.orderId).second) {
        Info("order " + net::NetLog::Text(reward.orderId) +
             " was credited already in this run; not again");
        return;
    }
    if (reward.itemCount <= 0) {
        Info("order " + net::NetLog::Text(reward.orderId) + " carries no gems; nothing credited");
        return;
    }
    // Goes before AddGems: a mark written for the new balance takes its base from the figures
    // corrected here. In the other order that base would lack the reward.
    ServerCredited(reward.itemCount);
    SGameDataManager::AddGems(reward.itemCount);
    core::RunReport::Emit("web_payment_credited",
                          {{"gems", reward.itemCount}, {"balance", core::Currency::gems}});
    Info("order " + net::NetLog::Text(reward.orderId) +
         " credited: " + std::to_string(reward.itemCount) + " gems");
    const ShopGoodItem* item = GetGoodsItemByTypeAndRewardCount(1, reward.itemCount);
    PayUi::ShowReward(reward.itemCount, item ? item->iconUrl : std::string());
}

// --- mail, gems

void WebPayManager::GetMailHistory(OnMails callback) {
    auto record = RewardListRecord();
    if (!record) return;
    Send<PayNetGetRewardList>(
        PayNetType::List_History, &*record,
        [callback = std::move(callback)](const NetResponseData<PayNetGetRewardList>& env) {
            if (!env.isSuccess() || !env.dataObject) return;
            // A copy, because the answer is read-only and the gem entries get their customize text
            // changed for the callback.
            std::vector<PayNetReward> rewards = env.dataObject->rewards;
            for (PayNetReward& r : rewards)
                if (r.itemType == 1) r.customize = "diamonds";
            if (callback) callback(rewards);
        });
}

void WebPayManager::GetGemNum(std::function<void(const LoadGameData& data)> callback) {
    // Account and upload count are noted at the moment of asking; TakeServerBalance compares them
    // with those at the answer to spot a login change or an upload confirmed in between.
    const auto account = PayAccount::LoginIdNumber();
    const int confirmed = confirmedUploads_;
    platform::Ref<WebPayManager> self(this);
    PayManager::LoadData([self, account, confirmed, callback = std::move(callback)](
                             bool ok, const LoadGameData& data) {
        if (!ok) return;
        LoadGameData held = data;
        // The caller sees the balance decided here in place of the server's own, which may be
        // behind the game's.
        if (self && held.clientData)
            held.clientData->wallet.gem =
                self->TakeServerBalance(account, confirmed, held.clientData->wallet.gem);
        if (callback) callback(held);
    });
}

// Decides which balance the game goes on with after the server has reported one. Without a mark
// that is the server's, unless an upload was confirmed meanwhile; with one, Resolve picks the
// case, and an upload on its way changes the outcome of a superseded mark. Along the way it may
// renew server_ and clear or send the mark.
int WebPayManager::TakeServerBalance(std::optional<int32_t> account, int confirmedAtSend,
                                     int serverGems) {
    if (!account || PayAccount::LoginIdNumber() != account) return serverGems;
    // The server may have read its balance before that upload reached it. Example: the load starts
    // at 500, an upload of 400 is confirmed, then the old 500 arrives; the game keeps its own
    // balance.
    if (confirmedUploads_ != confirmedAtSend) {
        Info("the server's balance " + std::to_string(serverGems) +
             " may be older than the upload confirmed meanwhile; the game keeps " +
             std::to_string(core::Currency::gems));
        return core::Currency::gems;
    }
    // A later change made without an older mark takes this as its base.
    server_ = ServerBalance{*account, serverGems};
    auto mark = UnsentGems::Read(*account);
    if (!mark) return serverGems;
    switch (mark->Resolve(serverGems)) {
        case UnsentGems::Outcome::Confirmed:
            Info("the server holds the unsent balance " + std::to_string(mark->gems) + " already");
            UnsentGems::Clear(*account);
            return serverGems;
        case UnsentGems::Outcome::Send:
            Info("the server has not had the balance " + std::to_string(mark->gems) +
                 "; sending it");
            // With the mark {400, base 500} and a server still at 500, 400 is uploaded and becomes
            // the game's balance.
            SaveGemNum(mark->gems);
            return mark->gems;
        case UnsentGems::Outcome::Superseded:
            break;
    }
    if (uploading_) {
        // The server will end on the balance on its way (the last writer wins); its
        // answer settles the mark.
        Info("the server's balance " + std::to_string(serverGems) +
             " is about to be replaced by the upload on its way; the game keeps " +
             std::to_string(core::Currency::gems));
        return core::Currency::gems;
    }
    platform::log::Warn(std::string(kTag) + ": the server's balance moved from " +
                        (mark->base ? std::to_string(*mark->base) : std::string("an unknown one")) +
                        " to " + std::to_string(serverGems) + " while " +
                        std::to_string(mark->gems) + " was unsent; the server's balance stands");
    // The mark must go, or a later change would inherit its outdated base in MarkUnsent.
    UnsentGems::Clear(*account);
    return serverGems;
}

bool WebPayManager::hasUnsentBalance() const {
    auto account = PayAccount::LoginIdNumber();
    return account && UnsentGems::Read(*account).has_value();
}

void WebPayManager::SaveGemNum(int num) {
    // Marked before sending, so that the balance outlives an app that ends before the answer.
    MarkUnsent(num);
    // Two uploads on the way at once could reach the server in either order, and the
    // last to arrive is what it keeps.
    if (uploading_) {
        // Only the newest waiting balance is kept: with 400 on its way, 380 and then 350 send just
        // 350 afterwards. That is enough, as each upload carries a whole balance and not a change.
        nextUpload_ = num;
        return;
    }
    SendUpload(num);
}

void WebPayManager::MarkUnsent(int num) {
    auto account = PayAccount::LoginIdNumber();
    if (!account) return;  // an upload that names nobody is nobody's balance
    if (num < 0) {
        Info("a negative balance is not kept for the server, which takes none");
        return;
    }
    UnsentGems mark;
    mark.gems = num;
    // The balance the change was made from: an older mark's (nothing confirmed since),
    // else the server's as last heard.
    auto held = UnsentGems::Read(*account);
    // With the server at 500 and gems spent offline to 450 and then 400, the second mark keeps
    // base 500 and reads {400, base 500}. Were 450 taken as the base, the server's 500 would match
    // neither number and the change would be dropped.
    if (held && held->base)
        mark.base = held->base;
    else if (server_ && server_->account == *account)
        mark.base = server_->gems;
    // A retry of the same balance (every poll while offline) has its mark already.
    if (held && held->gems == mark.gems && held->base == mark.base) return;
    UnsentGems::Write(*account, mark);
}

void WebPayManager::SendUpload(int num) {
    uploading_ = true;
    // Noted now, so that the confirmation goes to the account that was logged in when the upload
    // started.
    const auto account = PayAccount::LoginIdNumber();
    platform::Ref<WebPayManager> self(this);
    PayManager::UpLoadData(num, [self, num, account](bool ok) {
        if (!self) return;
        // The order matters. The flag is lowered before the next upload raises it again, the
        // confirmation moves the mark's base before the next balance leaves, and the waiting
        // number is taken out of nextUpload_ so that it is sent once. After a failure the mark
        // stays, and a later poll can send the balance again.
        self->uploading_ = false;
        if (ok && account) self->OnUploadConfirmed(*account, num);
        if (auto next = std::exchange(self->nextUpload_, std::nullopt)) self->SendUpload(*next);
    });
}

void WebPayManager::OnUploadConfirmed(int32_t account, int num) {
    // Lets a balance load that was started earlier recognise that its answer may be out of date.
    ++confirmedUploads_;
    server_ = ServerBalance{account, num};
    auto mark = UnsentGems::Read(account);
    if (!mark) return;
    // 400 confirmed while the mark reads {350, base 500} leaves {350, base 400}; the same number
    // clears the mark.
    if (mark->gems == num) {
        UnsentGems::Clear(account);
    } else {
        mark->base = num;  // a later change waits, made from what the server now holds
        UnsentGems::Write(account, *mark);
    }
}

void WebPayManager::ServerCredited(int gems) {
    auto account = PayAccount::LoginIdNumber();
    if (!account) return;
    // Adds without overflow by stopping at the largest int. gems is above 0 here, as CreditReward
    // turns away other counts, so the subtraction cannot overflow either.
    auto add = [gems](int to) {
        return to > std::numeric_limits<int>::max() - gems ? std::numeric_limits<int>::max()
                                                           : to + gems;
    };
    if (server_ && server_->account == *account) server_->gems = add(server_->gems);
    // The base follows a reward that is counted as added on the server. Mark {400, base 500} and a
    // reward of 100 give base 600; a server found at 600 is then still recognised as holding the
    // base, where an unmoved 500 would make the mark look superseded.
    if (auto mark = UnsentGems::Read(*account); mark && mark->base) {
        mark->base = add(*mark->base);
        UnsentGems::Write(*account, *mark);
    }
}

// --- web payment

void WebPayManager::RequestPay(int goodsId, std::function<void()> onPayOk) {
    (void)onPayOk;
    if (!PayAccount::CheckValidBuy()) return;
    const ShopGoodItem* found = GetGoodsItem(goodsId);
    if (!found) {
        Info("no goods item " + std::to_string(goodsId) + "; no payment");
        return;
    }
    // Copied, since the pointer leads into the goods list, which a shop answer can drop while the
    // pay configuration is on its way.
    ShopGoodItem item = *found;
    PayUi::ShowLoading();
    PayManager::GetPayConfig([item](bool ok, const PayConfigResp& resp) {
        // Before the success test, or a failed request would leave the loading page up.
        PayUi::HideLoading();
        if (!ok) return;
        PaymentComponentData data;
        data.priceTxt = PaymentComponentDialog::PriceText(item.price);
        data.goodsIcon = item.iconUrl;
        data.goods = item.rewardCount;
        data.itemType = item.itemType;
        data.payList = resp;
        core::SDialogManager::instance().OpenDialog<PaymentComponentDialog>({data});
    });
}

// --- seeding

void WebPayManager::SendSet(const std::string& key, int version, const std::string& value) {
    SetCustomizeConfig record;
    record.configKey = key;
    record.configVersion = version;
    record.configVal = value;
    Send<SetCustomizeConfigCallBack>(
        PayNetType::Set, &record, [key](const NetResponseData<SetCustomizeConfigCallBack>& env) {
            Info("seeding " + key + ": code " + std::to_string(env.code) +
                 (env.message.empty() ? "" : ", " + net::NetLog::Text(env.message)));
        });
}

void WebPayManager::SetConfigData() {
    SendSet("shop", 3, ShopItemCfg::ReferenceJson());
}
void WebPayManager::SetLevelGuideData1() {
    // Any value but "true" keeps the prompt off, see GetGuideOpenData.
    SendSet("LevelGuideOpen", 1, "false");
}
void WebPayManager::SetGameDurationGuideData1() {
    SendSet("GameDurationOpen", 1, "false");
}
void WebPayManager::SetLevelGuideData2() {
    SendSet("LevelGuideData", 1,
            R"({"IntervalLevel":1,"num":3,"FirstLevelOpen":1,"JumpToClose":0})");
}
void WebPayManager::SetGameDurationGuideData2() {
    SendSet("GameDurationData", 1, R"({"JumpToClose":0,"IntervalDuration":20,"num":2})");
}

// --- class-wide helpers

void WebPayManager::LoadPayIcon(const std::string& url,
                                std::function<void(std::shared_ptr<platform::Sprite>)> action) {
    // The address comes without its scheme, which is added here. action runs only after a picture
    // was decoded; a failure on the way ends the call without it.
    platform::HttpClient::instance().Send(
        platform::HttpRequestDef::Get("https://" + url, 30.0),
        [url, action = std::move(action)](const platform::HttpResponse& r) {
            if (!r.ok) {
                platform::log::Warn("Error: " + net::NetLog::Text(r.error));
                return;
            }
            // The size is read from the header first: a small file may claim a huge
            // picture, which must not be decoded at all.
            auto size = PngSize(r.body);
            if (!size) {
                platform::log::Warn("Error: the pay icon " + net::NetLog::Url("https://" + url) +
                                    " is not a PNG picture");
                return;
            }
            if (size->first > kMaxIconSide || size->second > kMaxIconSide) {
                platform::log::Warn("Error: the pay icon is " + std::to_string(size->first) + "x" +
                                    std::to_string(size->second) + ", larger than allowed");
                return;
            }
            auto image = platform::Image::Decode(r.body, "pay icon");
            if (!image) return;
            auto texture = std::make_shared<platform::Texture>(net::NetLog::Url("https://" + url),
                                                               image->width, image->height);
            texture->mutablePixels() = std::move(image->pixels);
            texture->Apply();
            auto sprite = platform::Sprite::Create(texture, {}, {0.5f, 0.5f});
            sprite->name = texture->name();
            if (action) action(sprite);
        });
}

double WebPayManager::ToCurrencyWithUSD(double usd) {
    if (!IsRUS()) return usd;
    // 5 gives 50000.001 * 0.01 = 500.00001 and floors to 500. The small addend keeps a product
    // that comes out a hair under a whole number from dropping by one.
    return std::floor((usd * 10000 + 0.001) * 0.01);
}

bool WebPayManager::IsRUS() {
    return ParamConfigs::instance().IsRUS();
}

bool WebPayManager::IsReleasePay() {
    return ParamConfigs::instance().IsReleasePay();
}

const std::vector<ShopGoodItem>& WebPayManager::goodItems() {
    auto& goods = Goods();
    // A list made before any catalogue was known is made again.
    if (!goods || goods->empty()) goods = Util::GetShopGoodItem();
    return *goods;
}

// The pointer leads into the class-wide list, so it holds only until that list is dropped or made
// again; copy the item to keep it longer, as RequestPay does.
const ShopGoodItem* WebPayManager::GetGoodsItem(int goodsId) {
    for (const ShopGoodItem& g : goodItems())
        if (g.id == goodsId) return &g;
    return nullptr;
}

const ShopGoodItem* WebPayManager::GetGoodsItemByTypeAndRewardCount(int itemType, int rewardCount) {
    for (const ShopGoodItem& g : goodItems())
        if (g.itemType == itemType && g.rewardCount == rewardCount) return &g;
    return nullptr;
}

}  // namespace pay
