#pragma once
// The ad request layer: each operation is one bridge call through the facade, the
// placement's position id as intValue. Event texts are the event's JSON or "{}".

#include <string_view>

#include "sdk/AdEvent.h"

namespace sdk {

class SdkAd {
  public:
    static void LoadAd(int position);
    static void LoadRewardAd(int position);
    static void Load2ShowRewardAd(int position, const AdEvent* event);
    static void Load2ShowBanner(int position, std::string_view stringJson);
    static void Load2ShowNative(int position, std::string_view stringJson);
    static bool ShowOrLoadAd(int position, const AdEvent* event);
    static bool ShowOpenAd(int position, const AdEvent* event);
    static bool ShowAd(int position, const AdEvent* event);
    static bool ShowRewardAd(int position, const AdEvent* event);
    static void SetBannerVisible(int position, bool visible);
    static void SetNativteVisible(int position, bool visible);
    static void UpdateNativeXyWh(int position, std::string_view stringJson);
    static void CloseAd(int position, std::string_view stringJson);
    static bool HadCache(int position);
    static bool IsNativeAdFillView(int position);
    static void AdPageShow(int position, const AdEvent* event);
    static void AdPageClick(int position, const AdEvent* event);
    static int GetFullAdTimes();
    static int GetRewardAdTimes();
};

}  // namespace sdk
