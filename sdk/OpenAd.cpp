#include "sdk/OpenAd.h"

#include "sdk/SdkAd.h"

namespace sdk {

bool OpenAd::PreShow() {
    if (!CheckFilter4Show()) {
        _hasLoadOpen = false;
        return false;
    }
    _hasLoadOpen = true;
    LoadAd();
    return true;
}

bool OpenAd::CheckShow(std::function<void()> closeAction, AdEvent* event) {
    if (!_hasLoadOpen) {
        _canCallBack = false;
        return false;
    }
    AdEvent fresh;
    AdEvent& e = event ? *event : fresh;
    e.Put(AdEvent::ExtKey1, Name);
    _canCallBack = true;
    if (SdkAd::ShowOpenAd(PositionId, &e)) {
        _closeAction = std::move(closeAction);
        return true;
    }
    _canCallBack = false;
    return false;
}

void OpenAd::onAdClosed() {
    auto close = std::move(_closeAction);
    _closeAction = nullptr;
    if (close) close();
}

}  // namespace sdk
