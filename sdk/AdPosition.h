#pragma once
// Base of the ad placements: one object per ad slot. A placement knows its
// position id (the native SDK's slot id, intValue of every call), keeps a stored
// show count ("Daily_Count_" + name), asks its filters, and turns the native ad
// callbacks into listener events and virtual handlers on the main thread.
//
// Show cycle: idle -> request sent (callbacks delivered) -> "closed" or "failed"
// ends it. "Loaded", "expanded" and "collapsed" are delivered in any state;
// callbacks for another position, outside a cycle, or of unknown keys are dropped.
// Callbacks may come on any thread; their handling runs in the next
// MainThreadQueue::Update(), never inside the request.
//
// Main thread, except OnAction. A placement removes its callback from the bridge
// when destroyed, and handling still queued for it is dropped.

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/AdType.h"
#include "sdk/IAdFilter.h"
#include "sdk/SdkAction.h"

namespace sdk {

class AdPosition {
  public:
    static constexpr std::string_view Prefix = "Daily_Count_";

    AdPosition(std::string name, int positionId);
    virtual ~AdPosition();
    AdPosition(const AdPosition&) = delete;
    AdPosition& operator=(const AdPosition&) = delete;

    const int PositionId;
    const std::string Name;

    // "[RewardAd,name:" + Name + ",pId:" + PositionId + "]" and so on by class.
    virtual std::string LogTag() const = 0;

    AdPosition& AddAdFilter(std::initializer_list<std::shared_ptr<IAdFilter>> filters);
    // None until the first AddAdFilter.
    const std::optional<std::vector<std::shared_ptr<IAdFilter>>>& AdFilters() const {
        return adFilters_;
    }
    void AddAdListener(const AdAction& listener);
    void RemoveAdListener(const AdAction& listener);
    void setCanCallBack(bool canCallBack) { _canCallBack = canCallBack; }
    bool canCallBack() const { return _canCallBack; }

    void LoadAd();
    bool HadCache();
    virtual bool CheckFilter4Load() { return true; }
    // Every filter in order, stopping at the first refusal; true without filters.
    bool CheckFilter4Show();
    // dailyCount + 1 (stored), then every filter's OnShow.
    void OnFilterShow();
    // dailyCount back to 0 (stored), then every filter's Reset.
    void OnNewDay();

    int dailyCount() const { return dailyCount_; }
    void setDailyCount(int count);

    // The bridge callback of this placement (any thread).
    void OnAction(const std::string& key, int intValue, const std::string& strValue);

  protected:
    virtual void onAdLoaded() {}
    virtual void onAdFailed() {}
    virtual void onAdExpanded() {}
    virtual void onAdCollapsed() {}
    virtual void onAdVideoStarted() {}
    virtual void onAdVideoComplete() {}
    virtual void onAdShow() { OnFilterShow(); }
    virtual void onAdClicked() {}
    virtual void onAdClosed() {}
    virtual void onAdReward() {}

    // The load check of banner, native and full-screen placements: the VIP filters only.
    bool CheckVipFilters();
    // "[<Class>,name:" + Name + ",pId:" + PositionId + "]"
    std::string MakeTag(std::string_view className) const;

    bool _canCallBack = false;

  private:
    void Handle(const std::string& key);
    void Notify(AdType type);

    std::string _key;
    std::optional<std::vector<std::shared_ptr<IAdFilter>>> adFilters_;
    sdk::OnAction _onAction;
    std::vector<AdAction> _adActions;
    int dailyCount_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace sdk
