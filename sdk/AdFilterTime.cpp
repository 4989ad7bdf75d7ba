/*
 * Demands a minimum number of seconds between shows. OnShow stores the current Unix time in
 * milliseconds as decimal text, and Filter measures the distance from it to now without changing
 * it.
 */
#include "sdk/AdFilterTime.h"

#include <charconv>
#include <cstdint>

#include "core/PlayerPrefsMgr.h"
#include "platform/engine/Application.h"
#include "sdk/AdPosition.h"
#include "sdk/SdkAb.h"
#include "sdk/SdkLog.h"

namespace sdk {

using core::PlayerPrefsMgr;

namespace {

// The stored last-show time; text that is not a whole decimal number reads as 0.
int64_t ReadLastShow(const std::string& key) {
    const std::string text = PlayerPrefsMgr::GetString(key, "0");
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that doesn't fit, so the end check is what turns
    // down text such as "12ab"; a number too large for 64 bits comes back as an error code.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        SdkLog::LogError(true, "AdFilterTime: stored time under ", key,
                         " is not a decimal integer, read as 0: ", text);
        return 0;
    }
    return value;
}

}  // namespace

void AdFilterTime::UpdateAbContent() {
    if (!_abKey.empty()) _intervalTime = SdkAb::GetAbIntValue(_abKey, _intervalTime);
}

bool AdFilterTime::Filter(AdPosition& ad) {
    UpdateAbContent();
    // A missing or reset time reads as 0, the Unix epoch, so decades count as elapsed.
    const int64_t last = ReadLastShow(_key);
    if (_intervalTime <= 0) {
        SdkLog::Log(ad.LogTag(), "---AdFilterTime:YES", "---target:0");
        return true;
    }
    const int64_t now = platform::Application::UnixMillis();
    // Unsigned difference: exact for any two 64-bit times, no overflow.
    const uint64_t elapsed = now >= last ? static_cast<uint64_t>(now) - static_cast<uint64_t>(last)
                                         : static_cast<uint64_t>(last) - static_cast<uint64_t>(now);
    // Seconds against milliseconds: an interval of 30 allows from 30000 ms on, that value
    // included. Multiplying as float avoids the int overflow that intervals above about 2.1
    // million seconds would cause.
    const bool allowed = static_cast<float>(_intervalTime) * 1000.0f <= static_cast<float>(elapsed);
    SdkLog::Log(ad.LogTag(), "---AdFilterTime:", allowed ? "YES" : "NO",
                "---hasTime:" + std::to_string(elapsed / 1000), "'s",
                "---target：" + std::to_string(_intervalTime) + "'s");
    return allowed;
}

void AdFilterTime::OnShow(AdPosition&) {
    // Kept as text because current Unix milliseconds don't fit a 32-bit int.
    PlayerPrefsMgr::SetString(_key, std::to_string(platform::Application::UnixMillis()));
    PlayerPrefsMgr::Save();
}

void AdFilterTime::Reset() {
    if (!_needResetEverDay) return;
    PlayerPrefsMgr::SetString(_key, "0");
    PlayerPrefsMgr::Save();
}

}  // namespace sdk
