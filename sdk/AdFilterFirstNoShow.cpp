/*
 * Holds back the earliest checks by keeping a running count in the player prefs. Filter raises and
 * saves the count before it decides, and shows play no part in it.
 */
#include "sdk/AdFilterFirstNoShow.h"

#include <climits>

#include "core/PlayerPrefsMgr.h"
#include "sdk/AdPosition.h"
#include "sdk/SdkAb.h"
#include "sdk/SdkLog.h"

namespace sdk {

using core::PlayerPrefsMgr;

void AdFilterFirstNoShow::UpdateAbContent() {
    if (!_abKey.empty()) _firstNoShowTimes = SdkAb::GetAbIntValue(_abKey, _firstNoShowTimes);
}

bool AdFilterFirstNoShow::Filter(AdPosition& ad) {
    UpdateAbContent();
    // The stored count may be anything; it stops at the largest int instead of wrapping.
    const int stored = PlayerPrefsMgr::GetInt(_key, 0);
    const int count = stored < INT_MAX ? stored + 1 : stored;
    // Saved before the threshold is looked at, so checks made while the threshold is 0 count too:
    // after five of them, a threshold raised to 3 refuses nothing.
    PlayerPrefsMgr::SetInt(_key, count);
    PlayerPrefsMgr::Save();
    if (_firstNoShowTimes <= 0) {
        SdkLog::Log(ad.LogTag(), "---AdFilterFirstNoShow:YES", "---target:0");
        return true;
    }
    // count already includes this check: with a threshold of 3, checks 1 to 3 are refused and the
    // fourth, 4 > 3, is allowed.
    bool allowed = count > _firstNoShowTimes;
    SdkLog::Log(ad.LogTag(), "---AdFilterFirstNoShow:", allowed ? "YES" : "NO",
                "---hadCheckTimes:" + std::to_string(count), "---target:", _firstNoShowTimes);
    return allowed;
}

void AdFilterFirstNoShow::Reset() {
    if (!_needResetEverDay) return;
    PlayerPrefsMgr::SetInt(_key, 0);
    PlayerPrefsMgr::Save();
}

}  // namespace sdk
