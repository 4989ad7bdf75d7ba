#pragma once
// Class-wide switches of the framework. The constants are fixed for the build;
// the values may be changed at run time (main thread only).

namespace core {

class MasterConst {
  public:
    static constexpr bool UseNetworkTime = true;
    static constexpr int RequestNetworkTimeMode = 0;
    static constexpr bool TestAllowFunGameSwitch = true;
    static constexpr float TestAllowFunGameSwitchInterval = 5.0f;  // seconds

    static bool ValidPausePhysic2D;  // false
    static bool ValidPausePhysic3D;  // false
    static float FlyRewardCashSize;  // 98
    static float FlyRewardGoldSize;  // 78
    // true: the display currency follows the network country code; false: always "US".
    static bool UseCurrency;
};

}  // namespace core
