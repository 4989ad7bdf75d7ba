#pragma once
// A rewarded video placement. A show request that the bridge accepts keeps the
// reward and fail actions until the reward or failure callback calls one of them;
// a refused request keeps (and calls) neither.

#include <functional>

#include "sdk/AdEvent.h"
#include "sdk/AdPosition.h"

namespace sdk {

class RewardAd : public AdPosition {
  public:
    RewardAd(std::string name, int positionId) : AdPosition(std::move(name), positionId) {}

    std::string LogTag() const override { return MakeTag("RewardAd"); }
    RewardAd& AddAdFilter(std::initializer_list<std::shared_ptr<IAdFilter>> filters) {
        AdPosition::AddAdFilter(filters);
        return *this;
    }

    bool IsCanShow() { return CheckFilter4Show(); }
    // Reports the offer page shown and loads the video. The event (or a new one)
    // gets "ext_key1" = Name, as in the two show requests.
    void PreShow(AdEvent* event = nullptr);
    void LoadRewardAd();
    void ShowRewardAd(std::function<void()> rewardAction, std::function<void()> failAction,
                      AdEvent* event = nullptr);
    void Load2ShowRewardAd(std::function<void()> rewardAction, std::function<void()> failAction,
                           AdEvent* event = nullptr);

    static int GetRewardAdTimes();

  protected:
    void onAdReward() override;
    void onAdFailed() override;

  private:
    void ClickPage(AdEvent& event);

    bool _hasPerShow = false;
    std::function<void()> _rewardAction;
    std::function<void()> _failAction;
};

}  // namespace sdk
