/*
 * Reports the page before the load check, so a refused load is still reported, and sends a show
 * request only after the placement's own filters agree.
 */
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
    if (!CheckFilter4Show()) return Refuse();
    return RequestShow(SdkAd::ShowOrLoadAd, std::move(closeAction), event);
}

int FullAd::GetFullAdTimes() {
    return SdkAd::GetFullAdTimes();
}

}  // namespace sdk
