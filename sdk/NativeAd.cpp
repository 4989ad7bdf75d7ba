/*
 * Keeps a native ad panel's frame and visibility in step with the native side. Frame updates and
 * showing both end in SendFrame, which sends only while a change is pending.
 */
#include "sdk/NativeAd.h"

#include "sdk/SdkAd.h"
#include "sdk/SdkLog.h"

namespace sdk {

void NativeAd::updateXyWh(int x, int y, int w, int h) {
    // The flag is only ever raised here; SendFrame clears it.
    if (x != _x || y != _y || w != _w || h != _h) _change = true;
    _x = x;
    _y = y;
    _w = w;
    _h = h;
    SendFrame();
}

void NativeAd::SendFrame() {
    // The flag starts true, so the first call sends a frame even if it is still 0, 0, 0, 0.
    if (!_change) return;
    _change = false;
    nlohmann::ordered_json frame{{"x", _x}, {"y", _y}, {"w", _w}, {"h", _h}};
    SdkAd::UpdateNativeXyWh(PositionId, frame.dump());
}

bool NativeAd::PreShow() {
    if (!CheckFilter4Load()) return false;
    LoadAd();
    return true;
}

void NativeAd::SetVisible(bool visible) {
    if (visible == _hasVisible) {
        SdkLog::Log(LogTag(), "visible:", visible, ",hasVisible:", _hasVisible);
        return;
    }
    if (!visible) {
        SdkLog::Log(LogTag(), "SetNativteVisible: false");
        SdkAd::SetNativteVisible(PositionId, false);
        _hasVisible = false;
        _canCallBack = false;
        return;
    }
    // Filters apply to showing only; hiding above is never refused by them.
    if (!CheckFilter4Show()) return;
    _hasVisible = true;
    _canCallBack = true;
    SdkAd::SetNativteVisible(PositionId, true);
    SendFrame();
}

void NativeAd::Load2Show(AdEvent* event) {
    AdEvent fresh;
    AdEvent& e = event ? *event : fresh;
    e.Put(AdEvent::ExtKey1, Name);
    SdkAd::Load2ShowNative(PositionId, e.ToJsonText());
    // For a panel already visible this only logs, and the load request above stands alone.
    SetVisible(true);
}

void NativeAd::CloseAd() {
    SdkAd::CloseAd(PositionId, "");
}

bool NativeAd::IsFillView() {
    return SdkAd::IsNativeAdFillView(PositionId);
}

}  // namespace sdk
