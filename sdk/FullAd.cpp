#include "sdk/FullAd.h"

#include "sdk/SdkAd.h"

namespace sdk {

bool FullAd::PreShow(AdEvent* event) {
    AdEvent fresh;
    AdEvent& e = event ? *event : fresh;
    e.Put(AdEvent::ExtKey1, Name);
    SdkAd::AdPageShow(PositionId, &e);
    if (!CheckFilter4Load()) return false;
    LoadAd();
    return true;
}

bool FullAd::CheckShow(std::function<void()> closeAction, AdEvent* event) {
    if (!CheckFilter4Show()) {
        _canCallBack = false;
        return false;
    }
    AdEvent fresh;
    AdEvent& e = event ? *event : fresh;
    e.Put(AdEvent::ExtKey1, Name);
    _canCallBack = true;
    if (SdkAd::ShowOrLoadAd(PositionId, &e)) {
        _closeAction = std::move(closeAction);
        return true;
    }
    _canCallBack = false;
    return false;
}

int FullAd::GetFullAdTimes() {
    return SdkAd::GetFullAdTimes();
}

void FullAd::onAdClosed() {
    auto close = std::move(_closeAction);
    _closeAction = nullptr;
    if (close) close();
}

}  // namespace sdk
