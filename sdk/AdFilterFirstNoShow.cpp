#include "sdk/AdFilterFirstNoShow.h"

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
    const int count = PlayerPrefsMgr::GetInt(_key, 0) + 1;
    PlayerPrefsMgr::SetInt(_key, count);
    PlayerPrefsMgr::Save();
    if (_firstNoShowTimes <= 0) {
        SdkLog::Log(ad.LogTag(), "---AdFilterFirstNoShow:YES", "---target:0");
        return true;
    }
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
