/*
 * Asks the VIP function anew on each check; an empty function lets the ad through.
 */
#include "sdk/AdFilterVip.h"

#include "sdk/AdPosition.h"
#include "sdk/SdkLog.h"

namespace sdk {

bool AdFilterVip::Filter(AdPosition& ad) {
    if (_isVip && _isVip()) {
        SdkLog::Log(ad.LogTag(), "is VIP,cannot LoadAd/Show");
        return false;
    }
    return true;
}

}  // namespace sdk
