/*
 * Runs a clock that starts from a time source's answer and then counts on by itself. CheckInit
 * loads the stored clock, and until then Update does nothing; afterwards Update gathers frame time
 * into one-second ticks. Both a tick and an answer from the source go through SetCurrentTime,
 * which checks the time, finds the day change, saves when needed and then runs the callbacks. The
 * request count sets the wait between requests, and saves share the disk flush of SDataManager.
 */
#include "core/SDateManager.h"

#include <algorithm>
#include <charconv>

#include "core/PlayerPrefsMgr.h"
#include "core/SDataManager.h"
#include "core/Util.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/CryptoError.h"
#include "platform/engine/Application.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"

namespace core {

bool SDateManager::_requestTimeOk = false;

namespace {

const platform::ClassState::Registrar kReset("core::SDateManager", [] { SDateManager::Reset(); });

// Stands in when the key is missing: it takes the same parse as a stored clock and gives the
// default values.
constexpr std::string_view kUnsetText = "1555100000,0,0,0";

// The lower bound itself passes, the upper one does not.
bool Trusted(int64_t t) {
    return t > GameTimeData::kNeverSet - 1 && t < SDateManager::kLatestTrustedTime;
}

// Replacing an entry also moves it to the end of the call order.
template <class F>
void Put(std::vector<std::pair<const void*, F>>& list, const void* owner, F cb) {
    std::erase_if(list, [owner](const auto& e) { return e.first == owner; });
    list.emplace_back(owner, std::move(cb));
}

template <class F>
void Drop(std::vector<std::pair<const void*, F>>& list, const void* owner) {
    std::erase_if(list, [owner](const auto& e) { return e.first == owner; });
}

}  // namespace

std::string GameTimeData::ToText() const {
    return std::to_string(time) + "," + std::to_string(createTime) + "," +
           std::to_string(playTime) + "," + std::to_string(loginTime);
}

// Values gather in v first, so a failure part way, as with "12,5,7", leaves out as it was.
bool GameTimeData::FromText(std::string_view text, GameTimeData& out) {
    int64_t v[4];
    size_t n = 0;
    while (true) {
        size_t comma = text.find(',');
        std::string_view part = text.substr(0, comma);
        if (n == 4) return false;  // more than four values
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v[n]);
        // The number must fill its whole part: "12x", " 12", an empty part and a value too big for
        // 64 bits all fail.
        if (ec != std::errc() || end != part.data() + part.size() || part.empty()) return false;
        ++n;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (n != 4) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

SDateManager& SDateManager::instance() {
    static SDateManager m;
    return m;
}

void SDateManager::Reset() {
    instance() = SDateManager{};
    // Static, so assigning a fresh object above does not clear it.
    _requestTimeOk = false;
}

void SDateManager::CheckInit() {
    if (_isInit) return;
    _isInit = true;
    LoadData();
    if (_data.createTime == 0) _data.createTime = platform::Application::UnixSeconds();
    // Counting from the stored time lets the first accepted time show how long the game was away.
    _lastSaveTime = _data.time;
    // Taken from the stored time, not from now, so a midnight that passed while the game was
    // closed still counts as a new day.
    _nextNewDay = GetNextNewDayWithLocalTime(_data.time);
}

void SDateManager::LoadData() {
    // Defaults go in first, so each early return below leaves an unset clock.
    _data = GameTimeData{};
    std::string text(kUnsetText);
    if (PlayerPrefsMgr::HasKey(kStoreKey)) {
        std::string stored = PlayerPrefsMgr::GetString(kStoreKey);
        try {
            text = platform::Crypto::ToText(platform::Crypto::Base64Decode(stored));
        } catch (const platform::CryptoError&) {
            platform::log::Warn(std::string("DateManager: the stored ") + kStoreKey +
                                " is not Base64; starting from an unset clock");
            return;
        }
    }
    GameTimeData loaded;
    if (!GameTimeData::FromText(text, loaded)) {
        platform::log::Warn(std::string("DateManager: the stored ") + kStoreKey +
                            " is not four integers; starting from an unset clock");
        return;
    }
    if (loaded.time != GameTimeData::kNeverSet && !Trusted(loaded.time)) {
        platform::log::Warn(std::string("DateManager: the stored ") + kStoreKey +
                            " holds a time out of range; starting from an unset clock");
        return;
    }
    _data = loaded;
}

int64_t SDateManager::GetNextNewDayWithLocalTime(int64_t t) {
    // The local day of t, then its end. (Counting days in UTC first would skip the
    // coming midnight west of Greenwich while the UTC date is already a day ahead.)
    int64_t o = platform::Application::TimeZoneOffsetSeconds();
    int64_t local = t + o;
    // Rounds down for negative times too: local -1 is day -1, where plain division would give day
    // 0. With an offset of 3600, t = 84600 is local 88200, day 1, and the result is 2 * 86400 -
    // 3600 = 169200. A time exactly at midnight gives the following midnight.
    int64_t day = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    return (day + 1) * 86400 - o;
}

int SDateManager::CalcRequestTimeInterval() const {
    if (_requestCount == 0) return 0;
    // floor(n^2 * 0.3 + 1) in whole numbers, so no rounding of 0.3 moves a step.
    int64_t n = _requestCount;
    // A count of 5 gives 75 / 10 + 1 = 8 s; a count of 15 gives 68, cut to 60.
    return static_cast<int>(std::min<int64_t>(n * n * 3 / 10 + 1, 60));
}

void SDateManager::RestartRequestTimer() {
    _requestPassTime = 0;
    _requestInterval = static_cast<float>(CalcRequestTimeInterval());
}

void SDateManager::RequestTime() {
    // Raised before the sources are asked, so one that answers inside the call already meets the
    // new count.
    _requestCount += 1;
    Util::LogDebug("DateManager->requestTime:" + std::to_string(_requestCount) +
                   ", interval:" + std::to_string(CalcRequestTimeInterval()));
    // A copy, so a source may add or remove entries while the loop runs.
    auto impls = _requestServerTimeImpl;
    for (auto& [owner, impl] : impls)
        if (impl) impl();
}

void SDateManager::OnTimeResponse(int64_t t) {
    Util::LogDebug("DateManager->response time", t);
    // Zero counts as no answer: the count and the timer stay as they are.
    if (t == 0) return;
    if (!Trusted(t)) {
        platform::log::Warn("DateManager: ignored a time response out of range: " +
                            std::to_string(t));
        return;
    }
    // Must come before the interval is worked out: an answer to the first request turns 1 into 11,
    // so the wait is 363 / 10 + 1 = 37 s.
    if (_requestCount <= 9) _requestCount += 10;
    _requestInterval = static_cast<float>(CalcRequestTimeInterval());
    _requestPassTime = 0;
    _requestTimeOk = true;
    SetCurrentTime(t);
}

void SDateManager::SetCurrentTime(int64_t t) {
    if (!Trusted(t)) return;
    if (_curTime != 0 && _curTime > t) return;  // time never goes backwards
    // Without this the first offline time would be measured from the sentinel and come out as a
    // huge gap.
    if (_data.time == GameTimeData::kNeverSet) _lastSaveTime = t;
    if (_data.createTime == 0) _data.createTime = _data.time;
    // Measured from the last save: saved at 1700000000 and now 1700000600 gives 600, which is
    // enough to save at once.
    _offlineTime = t - _lastSaveTime;
    bool saveNow = false;
    if (_offlineTime >= 10) {
        Util::LogDebug("DateManager-> set offline time:" + std::to_string(_offlineTime));
        saveNow = true;
    }
    bool first = _curTime == 0;
    _curTime = t;
    _data.time = t;
    _isDirty = true;
    _countdownNewDay = _nextNewDay - t;
    if (first)
        platform::log::Info("DateManager: clock synchronised at " +
                            Util::ConvertTimestampToDateTime(t) + " UTC");
    bool newDay = _countdownNewDay <= 0;
    if (newDay) {
        // Worked out from the new time rather than by adding a day, so several missed midnights
        // give one new-day call.
        _nextNewDay = GetNextNewDayWithLocalTime(_curTime);
        _countdownNewDay = _nextNewDay - _curTime;
        platform::log::Info("DateManager: a new day began; the next begins at " +
                            Util::TimeStampFormat(_nextNewDay));
        saveNow = true;
    } else if (first) {
        saveNow = true;
    }
    // Saved before the callbacks run, so the store already holds the new time when they do.
    if (saveNow) SaveData();
    // Copies again, for callbacks that change the lists. Time callbacks run before the new-day
    // ones, which therefore find the clock and the countdown up to date.
    auto updates = _onTimeUpdateCallback;
    for (auto& [owner, cb] : updates)
        if (cb) cb(_curTime);
    if (newDay) {
        auto days = _onNewDayCallback;
        for (auto& [owner, cb] : days)
            if (cb) cb();
    }
}

void SDateManager::SaveData() {
    _lastSaveTime = _data.time;
    PlayerPrefsMgr::SetString(
        kStoreKey, platform::Crypto::Base64Encode(platform::Crypto::ToBytes(_data.ToText())));
    _isDirty = false;
    _saveInterval = 1;
    // The text is only in the settings so far; the next SDataManager::Update writes it to disk.
    SDataManager::instance().NeedFlushData();
}

void SDateManager::Update(float unscaledDelta) {
    if (!_isInit) return;
    // With less than 1 left over and at most 0.5 added, a long stall cannot build up a burst of
    // ticks.
    _secondTickInterval += std::min(unscaledDelta, 0.5f);
    if (_secondTickInterval < 1) return;
    // Subtracting keeps the rest: 1.2 leaves 0.2 for the next second.
    _secondTickInterval -= 1;
    Tick();
}

void SDateManager::Tick() {
    // After EnterForeground the clock stands still here until an answer is accepted.
    if (_requestTimeOk && _curTime != 0) {
        // Raised before SetCurrentTime, since that call may save.
        _data.playTime += 1;
        SetCurrentTime(_curTime + 1);
    }
    _requestPassTime += 1;
    if (_requestPassTime >= _requestInterval) {
        _requestPassTime = 0;
        RequestTime();
        // Read again after the request, as the count has grown and a source may have answered
        // already.
        _requestInterval = static_cast<float>(CalcRequestTimeInterval());
    }
    _saveInterval -= 1;
    // A save made inside SetCurrentTime has cleared the dirty flag, so the same tick does not
    // write twice.
    if (_saveInterval <= 0 && _isDirty) {
        _saveInterval = 1;
        SaveData();
    }
}

void SDateManager::EnterForeground() {
    _requestCount = 0;
    // Zero switches off the backwards check, so the next answer may lie behind the old clock. It
    // also makes that answer count as the first, which forces a save.
    _curTime = 0;
    _requestTimeOk = false;
    RequestTime();
}

// The owner pointer is only compared, never followed. A callback that uses its owner must be
// removed before the owner goes.
void SDateManager::AddNewDayCallback(const void* owner, Callback cb) {
    Put(_onNewDayCallback, owner, std::move(cb));
}
// Does nothing for an unknown owner. Removal during a round does not stop that round, which walks
// a copy.
void SDateManager::RemoveNewDayCallback(const void* owner) {
    Drop(_onNewDayCallback, owner);
}
void SDateManager::AddTimeUpdateCallback(const void* owner, TimeCallback cb) {
    Put(_onTimeUpdateCallback, owner, std::move(cb));
}
void SDateManager::RemoveTimeUpdateCallback(const void* owner) {
    Drop(_onTimeUpdateCallback, owner);
}
// Sources under different owners are all asked at each request.
void SDateManager::AddRequestServerTimeImpl(const void* owner, Callback impl) {
    Put(_requestServerTimeImpl, owner, std::move(impl));
}
void SDateManager::RemoveRequestServerTimeImpl(const void* owner) {
    Drop(_requestServerTimeImpl, owner);
}

}  // namespace core
