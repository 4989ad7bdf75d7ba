/*
 * Gates an app-open ad: PreShow records whether the show filters passed and requests a load, and
 * CheckShow refuses unless the latest PreShow passed.
 */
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
    if (!_hasLoadOpen) return Refuse();
    return RequestShow(SdkAd::ShowOpenAd, std::move(closeAction), event);
}

}  // namespace sdk
