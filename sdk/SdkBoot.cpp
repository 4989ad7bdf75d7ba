#include "sdk/SdkBoot.h"

#include "core/SPlayer.h"
#include "core/Util.h"
#include "sdk/Sdk.h"
#include "sdk/SdkAb.h"
#include "sdk/SdkTest.h"

namespace sdk {

void ConnectToBoot() {
    SdkTest::SetLogSwitchReceiver([](bool on) { core::Util::IsLog = on; });
    core::SPlayer::hooks.sdkGameInit = [] {
        Sdk::OnGameInit();
        core::SPlayer::IsEmptyPackage = Sdk::IsEmptyPackage();
    };
    // Whole seconds of the SDK's network time; 0 while it has none.
    core::SPlayer::hooks.networkTimeSeconds = []() -> int64_t {
        return SdkAb::HadInitNtpTime() ? SdkAb::GetCurrentNtpTime() / 1000 : 0;
    };
}

}  // namespace sdk
