#pragma once
// What the two full-screen placements share (FullAd, OpenAd): a show request
// that the bridge accepts keeps the close action until the close callback
// calls it; a refused one keeps nothing and expects no callbacks.

#include <functional>

#include "sdk/AdEvent.h"
#include "sdk/AdPosition.h"

namespace sdk {

class FullScreenAd : public AdPosition {
  public:
    using AdPosition::AdPosition;

  protected:
    // The bridge request that shows the ad; true when it is shown.
    using ShowRequest = bool (*)(int position, const AdEvent* event);
    // Sends `show` with the event (or a new one) given "ext_key1" = Name,
    // callbacks allowed while it runs; true when the bridge accepted.
    bool RequestShow(ShowRequest show, std::function<void()> closeAction, AdEvent* event);
    // A show that did not pass its own checks: no callbacks expected.
    bool Refuse() {
        _canCallBack = false;
        return false;
    }
    void onAdClosed() override;

  private:
    std::function<void()> _closeAction;
};

}  // namespace sdk
