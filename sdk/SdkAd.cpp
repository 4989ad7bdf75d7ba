/*
 * Maps ad operations to bridge keys and holds no state of its own. Requests that go through Do
 * give the caller no result, while those that go through Is return the bridge's yes or no at once.
 * What happens to an ad later is not reported by these calls.
 */
#include "sdk/SdkAd.h"

#include "sdk/Sdk.h"
#include "sdk/SdkConst.h"

namespace sdk {

using C = SdkConst;

void SdkAd::LoadAd(int position) {
    Sdk::Do(C::AD_LOAD_AD, position, false, "");
}
void SdkAd::LoadRewardAd(int position) {
    Sdk::Do(C::AD_LOAD_REWARD_AD, position, false, "");
}
// Goes through Do, so unlike ShowRewardAd the caller cannot learn here whether the request was
// accepted. A null event is sent as "{}".
void SdkAd::Load2ShowRewardAd(int position, const AdEvent* event) {
    Sdk::Do(C::AD_LOAD_2_SHOW_REWARD, position, false, AdEvent::CheckToJson(event));
}
// The text is forwarded as given, so the caller must supply finished JSON.
void SdkAd::Load2ShowBanner(int position, std::string_view stringJson) {
    Sdk::Do(C::AD_LOAD_2_SHOW_BANNER, position, false, stringJson);
}
void SdkAd::Load2ShowNative(int position, std::string_view stringJson) {
    Sdk::Do(C::AD_LOAD_2_SHOW_NATIVE, position, false, stringJson);
}
bool SdkAd::ShowOrLoadAd(int position, const AdEvent* event) {
    return Sdk::Is(C::AD_SHOW_OR_LOAD_AD, position, AdEvent::CheckToJson(event));
}
bool SdkAd::ShowOpenAd(int position, const AdEvent* event) {
    return Sdk::Is(C::AD_SHOW_OPEN_AD, position, AdEvent::CheckToJson(event));
}
bool SdkAd::ShowAd(int position, const AdEvent* event) {
    return Sdk::Is(C::AD_SHOW_AD, position, AdEvent::CheckToJson(event));
}
bool SdkAd::ShowRewardAd(int position, const AdEvent* event) {
    return Sdk::Is(C::AD_SHOW_REWARD_AD, position, AdEvent::CheckToJson(event));
}
// Visibility travels in boolValue, which the load and close requests leave false.
void SdkAd::SetBannerVisible(int position, bool visible) {
    Sdk::Do(C::AD_BANNER_VISIBLE, position, visible, "");
}
void SdkAd::SetNativteVisible(int position, bool visible) {
    Sdk::Do(C::AD_NATIVE_VISIBLE, position, visible, "");
}
void SdkAd::UpdateNativeXyWh(int position, std::string_view stringJson) {
    Sdk::Do(C::AD_NATIVE_UPDATE_XY_WH, position, false, stringJson);
}
void SdkAd::CloseAd(int position, std::string_view stringJson) {
    Sdk::Do(C::AD_CLOSE_AD, position, false, stringJson);
}
// A query by position id; strValue is left empty because no event belongs to it.
bool SdkAd::HadCache(int position) {
    return Sdk::Is(C::AD_HAD_CACHE, position, "");
}
bool SdkAd::IsNativeAdFillView(int position) {
    return Sdk::Is(C::AD_NATIVE_AD_IS_FILL_VIEW, position, "");
}
void SdkAd::AdPageShow(int position, const AdEvent* event) {
    Sdk::Do(C::AD_AD_PAGE_SHOW, position, false, AdEvent::CheckToJson(event));
}
void SdkAd::AdPageClick(int position, const AdEvent* event) {
    Sdk::Do(C::AD_AD_PAGE_CLICK, position, false, AdEvent::CheckToJson(event));
}
// Sends 0 instead of a position id, so the count is not asked per placement. With no answer it is
// -1, which callers must rule out before doing arithmetic with it.
int SdkAd::GetFullAdTimes() {
    return Sdk::GetInt(C::AD_FULL_AD_TIMES, 0, "");
}
int SdkAd::GetRewardAdTimes() {
    return Sdk::GetInt(C::AD_REWARD_AD_TIMES, 0, "");
}

}  // namespace sdk
