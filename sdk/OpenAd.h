#pragma once
// An app-open ad placement: shown only after a PreShow that passed its filters.

#include <functional>

#include "sdk/AdEvent.h"
#include "sdk/FullScreenAd.h"

namespace sdk {

class OpenAd : public FullScreenAd {
  public:
    OpenAd(std::string name, int positionId) : FullScreenAd(std::move(name), positionId) {}

    std::string LogTag() const override { return MakeTag("OpenAd"); }
    OpenAd& AddAdFilter(std::initializer_list<std::shared_ptr<IAdFilter>> filters) {
        AdPosition::AddAdFilter(filters);
        return *this;
    }

    // The load check of an app-open ad is the full show check.
    bool CheckFilter4Load() override { return CheckFilter4Show(); }
    bool PreShow();
    bool CheckShow(std::function<void()> closeAction, AdEvent* event = nullptr);

  private:
    bool _hasLoadOpen = false;
};

}  // namespace sdk
