#pragma once
// A full-screen ad placement (interstitial). An accepted show keeps the close
// action until the close callback calls it.

#include <functional>

#include "sdk/AdEvent.h"
#include "sdk/FullScreenAd.h"

namespace sdk {

class FullAd : public FullScreenAd {
  public:
    FullAd(std::string name, int positionId) : FullScreenAd(std::move(name), positionId) {}

    std::string LogTag() const override { return MakeTag("FullAd"); }
    FullAd& AddAdFilter(std::initializer_list<std::shared_ptr<IAdFilter>> filters) {
        AdPosition::AddAdFilter(filters);
        return *this;
    }

    // Reports the page shown, then loads when the load check passes.
    bool PreShow(AdEvent* event = nullptr);
    bool CheckFilter4Load() override { return CheckVipFilters(); }
    // Asks the show check, then the bridge; true when the ad is shown.
    bool CheckShow(std::function<void()> closeAction, AdEvent* event = nullptr);

    static int GetFullAdTimes();
};

}  // namespace sdk
