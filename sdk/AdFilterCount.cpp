/*
 * Spaces shows by counting refusals in the player prefs. Filter only reads or raises the count,
 * and OnShow sets it back to 0, so spacing works only if every show is reported through OnShow.
 */
#include "sdk/AdFilterCount.h"

#include "core/PlayerPrefsMgr.h"
#include "sdk/AdPosition.h"
#include "sdk/SdkAb.h"
#include "sdk/SdkLog.h"

namespace sdk {

using core::PlayerPrefsMgr;

void AdFilterCount::UpdateAbContent() {
    if (!_abKey.empty()) _intervalCount = SdkAb::GetAbIntValue(_abKey, _intervalCount);
}

bool AdFilterCount::Filter(AdPosition& ad) {
    UpdateAbContent();
    // Returns before the store is read, so the count is left as it was.
    if (_intervalCount <= 0) {
        SdkLog::Log(ad.LogTag(), "---AdFilterCount:YES", "---target:0");
        return true;
    }
    int state = PlayerPrefsMgr::GetInt(_key, -1);
    if (state == -1) {
        SdkLog::Log(ad.LogTag(), "---AdFilterCount:", "YES(Never)", "---target:", _intervalCount);
        return true;
    }
    // With a threshold of 2, the states after a show run 0 (refused), 1 (refused), 2 (allowed). An
    // allowed attempt writes nothing, so it can be repeated.
    bool allowed = state >= _intervalCount;
    SdkLog::Log(ad.LogTag(), "---AdFilterCount:", allowed ? "YES" : "NO",
                "---hasCount:" + std::to_string(state), "---target:", _intervalCount);
    if (allowed) return true;
    PlayerPrefsMgr::SetInt(_key, state + 1);
    PlayerPrefsMgr::Save();
    return false;
}

void AdFilterCount::OnShow(AdPosition&) {
    PlayerPrefsMgr::SetInt(_key, 0);
    PlayerPrefsMgr::Save();
}

void AdFilterCount::Reset() {
    if (!_needResetEverDay) return;
    // -1 lets the next attempt through at once; 0 would begin a new run of refusals.
    PlayerPrefsMgr::SetInt(_key, -1);
    PlayerPrefsMgr::Save();
}

}  // namespace sdk
