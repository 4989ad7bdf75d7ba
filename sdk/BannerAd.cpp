/*
 * Shows and hides one banner: the first permitted show sends the bridge a load request with the
 * banner's frame, later ones only switch visibility. _hasVisible drops repeated requests, and
 * _hasLoading records that the frame has been sent, so setMargin must be called before that first
 * show for its values to reach the bridge.
 */
#include "sdk/BannerAd.h"

#include "sdk/SdkAd.h"
#include "sdk/SdkLog.h"

namespace sdk {

void BannerAd::setMargin(int left, int top, int right, int bottom) {
    _marginLeft = left;
    _marginTop = top;
    _marginRight = right;
    _marginBottom = bottom;
}

bool BannerAd::PreShow() {
    if (!CheckFilter4Load()) return false;
    LoadAd();
    return true;
}

void BannerAd::SetVisible(bool visible, AdEvent* event) {
    if (visible == _hasVisible) {
        SdkLog::Log(LogTag(), "visible:", visible, ",hasVisible:", _hasVisible);
        return;
    }
    if (!visible) {
        SdkLog::Log(LogTag(), "SetBannerVisible: false");
        SdkAd::SetBannerVisible(PositionId, false);
        _hasVisible = false;
        _canCallBack = false;
        return;
    }
    // Only showing asks the filters; a refusal leaves _hasVisible and _hasLoading as they were, so
    // a later call can try again.
    if (!CheckFilter4Show()) return;
    AdEvent fresh;
    AdEvent& e = event ? *event : fresh;
    e.Put(AdEvent::ExtKey1, Name);  // before any state change: a reused event throws
    _hasVisible = true;
    if (!_hasLoading) {
        nlohmann::ordered_json frame;
        frame["isTop"] = _isTop;
        frame["marginLeft"] = _marginLeft;
        frame["marginRight"] = _marginRight;
        frame["marginTop"] = _marginTop;
        frame["marginBottom"] = _marginBottom;
        frame["event"] = e.ToJson();
        // Set before the request so that callbacks arriving while it runs are accepted.
        _canCallBack = true;
        SdkAd::Load2ShowBanner(
            PositionId,
            frame.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
    _hasLoading = true;
    _canCallBack = true;
    SdkAd::SetBannerVisible(PositionId, true);
}

}  // namespace sdk
