/*
 * Reports page views and clicks of a rewarded ad placement, requests its shows and holds the
 * caller's two actions until an outcome arrives. Either outcome clears both, so a reward and a
 * failure cannot both run for one show.
 */
#include "sdk/RewardAd.h"

#include "sdk/SdkAd.h"

namespace sdk {

void RewardAd::PreShow(AdEvent* event) {
    AdEvent fresh;
    AdEvent& e = event ? *event : fresh;
    // A passed event must not hold this key yet, since Put throws on a repeated one.
    e.Put(AdEvent::ExtKey1, Name);
    SdkAd::AdPageShow(PositionId, &e);
    _hasPerShow = true;
    SdkAd::LoadRewardAd(PositionId);
}

void RewardAd::LoadRewardAd() {
    SdkAd::LoadRewardAd(PositionId);
}

// Reports at most one click per PreShow: a second show without a new PreShow sends none.
void RewardAd::ClickPage(AdEvent& e) {
    e.Put(AdEvent::ExtKey1, Name);
    if (_hasPerShow) SdkAd::AdPageClick(PositionId, &e);
    _hasPerShow = false;
}

void RewardAd::ShowRewardAd(std::function<void()> rewardAction, std::function<void()> failAction,
                            AdEvent* event) {
    AdEvent fresh;
    AdEvent& e = event ? *event : fresh;
    ClickPage(e);
    _canCallBack = true;
    if (SdkAd::ShowRewardAd(PositionId, &e)) {
        _rewardAction = std::move(rewardAction);
        _failAction = std::move(failAction);
    } else {
        _canCallBack = false;
    }
}

void RewardAd::Load2ShowRewardAd(std::function<void()> rewardAction,
                                 std::function<void()> failAction, AdEvent* event) {
    AdEvent fresh;
    AdEvent& e = event ? *event : fresh;
    ClickPage(e);
    // Stored before the request, so an outcome that arrives during the call finds them.
    _rewardAction = std::move(rewardAction);
    _failAction = std::move(failAction);
    _canCallBack = true;
    SdkAd::Load2ShowRewardAd(PositionId, &e);
}

int RewardAd::GetRewardAdTimes() {
    return SdkAd::GetRewardAdTimes();
}

void RewardAd::onAdReward() {
    // Forget both first: the action may start the next show.
    auto reward = std::move(_rewardAction);
    _rewardAction = nullptr;
    _failAction = nullptr;
    if (reward) reward();
}

void RewardAd::onAdFailed() {
    // Moved out before the call, so a show started by the action keeps its own callbacks.
    auto fail = std::move(_failAction);
    _rewardAction = nullptr;
    _failAction = nullptr;
    if (fail) fail();
}

}  // namespace sdk
