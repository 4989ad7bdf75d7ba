/*
 * Carries native ad events to one placement: the constructor registers a callback with Mgr,
 * OnAction picks out the events for this position and queues them, and Handle turns each key into
 * listener calls and virtual handlers. The flag _canCallBack gates the events that belong to a
 * show cycle, so it has to be set before a request for them to arrive. The default onAdShow leads
 * to OnFilterShow, which moves the stored count and the filters together.
 */
#include "sdk/AdPosition.h"

#include <algorithm>
#include <climits>

#include "core/PlayerPrefsMgr.h"
#include "sdk/AdFilterVip.h"
#include "sdk/KeyCompare.h"
#include "sdk/MainThreadQueue.h"
#include "sdk/Mgr.h"
#include "sdk/SdkAd.h"
#include "sdk/SdkConst.h"

namespace sdk {

// The key is built from the member Name, because the parameter has been moved from by then; this
// relies on Name being declared before _key.
AdPosition::AdPosition(std::string name, int positionId)
    : PositionId(positionId), Name(std::move(name)), _key(std::string(Prefix) + Name) {
    dailyCount_ = core::PlayerPrefsMgr::GetInt(_key, 0);
    _onAction =
        sdk::OnAction([this](const std::string& key, int intValue, const std::string& strValue) {
            OnAction(key, intValue, strValue);
        });
    Mgr::addAction(_onAction);
}

AdPosition::~AdPosition() {
    // The bridge outlives placements; without this it would call a dead object.
    if (Mgr::HasBridge()) Mgr::removeAction(_onAction);
}

std::string AdPosition::MakeTag(std::string_view className) const {
    return "[" + std::string(className) + ",name:" + Name + ",pId:" + std::to_string(PositionId) +
           "]";
}

AdPosition& AdPosition::AddAdFilter(std::initializer_list<std::shared_ptr<IAdFilter>> filters) {
    // Even an empty list creates the vector, so AdFilters() then holds a value. Null filters are
    // skipped below, which lets the later loops call each filter without a check.
    if (!adFilters_) adFilters_.emplace();
    for (const auto& f : filters)
        if (f) adFilters_->push_back(f);
    return *this;
}

void AdPosition::AddAdListener(const AdAction& listener) {
    _adActions.push_back(listener);
}

// Removes the first equal entry only: a listener added twice is still called once after one
// removal.
void AdPosition::RemoveAdListener(const AdAction& listener) {
    auto it = std::find(_adActions.begin(), _adActions.end(), listener);
    if (it != _adActions.end()) _adActions.erase(it);
}

void AdPosition::LoadAd() {
    SdkAd::LoadAd(PositionId);
}

bool AdPosition::HadCache() {
    return SdkAd::HadCache(PositionId);
}

bool AdPosition::CheckFilter4Show() {
    if (!adFilters_) return true;
    for (const auto& f : *adFilters_)
        if (!f->Filter(*this)) return false;
    return true;
}

// Filters of other kinds are passed over without being asked, so their limits do not hold back a
// load.
bool AdPosition::CheckVipFilters() {
    if (!adFilters_) return true;
    for (const auto& f : *adFilters_) {
        if (dynamic_cast<AdFilterVip*>(f.get()) && !f->Filter(*this)) return false;
    }
    return true;
}

void AdPosition::setDailyCount(int count) {
    dailyCount_ = count;
    core::PlayerPrefsMgr::SetInt(_key, dailyCount_);
}

void AdPosition::OnFilterShow() {
    // The count comes from the stored settings: it stops at the largest int.
    if (dailyCount_ < INT_MAX) setDailyCount(dailyCount_ + 1);
    if (!adFilters_) return;
    for (const auto& f : *adFilters_) f->OnShow(*this);
}

void AdPosition::OnNewDay() {
    setDailyCount(0);
    if (!adFilters_) return;
    for (const auto& f : *adFilters_) f->Reset();
}

void AdPosition::OnAction(const std::string& key, int intValue, const std::string&) {
    if (intValue != PositionId) return;
    // The queued task holds a raw this, so it also carries a weak reference to alive_, which
    // expires with the placement.
    std::weak_ptr<int> alive = alive_;
    MainThreadQueue::QueueOnMainThread([this, alive, key] {
        if (alive.expired()) return;
        Handle(key);
    });
}

void AdPosition::Notify(AdType type) {
    // Works on a copy, so a listener can add or remove listeners during the loop; the change
    // counts from the next event.
    const auto listeners = _adActions;
    for (const AdAction& l : listeners) l(PositionId, type);
}

void AdPosition::Handle(const std::string& key) {
    using C = SdkConst;
    auto is = [&](std::string_view k) { return EqualsIgnoreCase(key, k); };
    if (is(C::AD_ON_AD_LOADED)) {
        onAdLoaded();
    } else if (is(C::AD_ON_AD_FAILED)) {
        if (!_canCallBack) return;
        Notify(AdType::AdFail);
        onAdFailed();
        _canCallBack = false;
    } else if (is(C::AD_ON_AD_EXPANDED)) {
        onAdExpanded();
    } else if (is(C::AD_ON_AD_COLLAPSED)) {
        onAdCollapsed();
    } else if (is(C::AD_ON_AD_VIDEO_STARTED)) {
        if (_canCallBack) onAdVideoStarted();
    } else if (is(C::AD_ON_AD_VIDEO_COMPLETE)) {
        if (_canCallBack) onAdVideoComplete();
    } else if (is(C::AD_ON_AD_SHOW)) {
        if (!_canCallBack) return;
        Notify(AdType::AdShow);
        // Listeners hear of the show before the count moves: with a stored count of 2 they still
        // read 2, and the default onAdShow then makes it 3.
        onAdShow();
    } else if (is(C::AD_ON_AD_CLICKED)) {
        if (!_canCallBack) return;
        Notify(AdType::AdClick);
        onAdClicked();
    } else if (is(C::AD_ON_AD_CLOSED)) {
        if (!_canCallBack) return;
        Notify(AdType::AdClose);
        onAdClosed();
        _canCallBack = false;
    } else if (is(C::AD_ON_AD_REWARD_VERIFY)) {
        if (!_canCallBack) return;
        Notify(AdType::AdReward);
        onAdReward();
    }
}

}  // namespace sdk
