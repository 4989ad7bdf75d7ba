#pragma once
// Application services: quitting, opening an address, the platform's identity,
// reachability, the device clock and time zone, frame rate and screen sleep.
// Tests replace the device clock and time zone to make runs repeatable.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class RuntimePlatform { Linux, Android, IPhone };
enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };

class Application {
  public:
    // Asks the main loop to stop after the current frame.
    static void Quit();
    static bool QuitRequested();
    static void CancelQuit();

    // Opens an address in the system browser (xdg-open, no shell involved).
    // Every address opened is also remembered for tests.
    static void OpenURL(std::string_view url);
    static const std::vector<std::string>& OpenedUrls();
    // When false (headless runs, tests), OpenURL only records the address.
    static void SetLaunchBrowser(bool launch);

    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform p);
    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability r);

    // Device wall clock, Unix seconds and milliseconds (UTC). Game logic that must
    // replay reads Time instead; this is for real-world dates (offline time, mail).
    static int64_t UnixSeconds();
    static int64_t UnixMillis();
    static void SetClock(std::function<int64_t()> unixMillis);  // nullptr: system clock
    // Base offset of the device time zone from UTC, seconds (UTC+8 gives 28800).
    static int TimeZoneOffsetSeconds();
    static void SetTimeZoneOffsetSeconds(int offset);

    static int targetFrameRate;  // frames per second; -1 for the platform default
    static bool neverSleep;      // the screen never dims while true
    static std::string version;  // build version text
};

}  // namespace platform
