#pragma once
// The trusted clock. It asks a time source (through the request implementation the
// boot object registers) with growing back-off, advances the time second by second
// in between, detects the start of a new local day, and stores its clock under
// "S_GameTimeData" in the stored settings.
//
//   requesting (curTime 0) --accepted response--> synchronised (a tick each second)
//        ^                                              |
//        +------------ EnterForeground -----------------+
//
// - Back-off: no response, or a bad one, leaves the count growing: the requests go
//   out 1, 2, 3, 5, 8, 11, 15, 20, 25, 31, 37, 44, 51, 59 s apart, then every 60 s.
//   An accepted response adds 10 to a count of at most 9 (the next waits >= 31 s).
// - Accepted times lie after the never-set sentinel (1555100000) and before
//   kLatestTrustedTime, and never go backwards.
// - A stored clock that is not Base64 of four comma-separated integers (or holds a
//   time out of that range) keeps the defaults, with a log line; it is overwritten
//   only by the next save of a trusted time.
// - Callbacks are kept per owner key: adding again under the same key replaces.
// Main thread only. The boot object steps it once per frame with unscaled time.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace core {

struct GameTimeData {
    static constexpr int64_t kNeverSet = 1555100000;  // time of a clock never set
    int64_t time = kNeverSet;                         // last trusted time, Unix seconds
    int64_t createTime = 0;                           // first start, Unix seconds
    int64_t playTime = 0;                             // seconds of synchronised play
    int64_t loginTime = 0;

    // "time,createTime,playTime,loginTime" as decimal text.
    std::string ToText() const;
    // The four values of that text; false (out unchanged) when it is not four integers.
    static bool FromText(std::string_view text, GameTimeData& out);
    bool operator==(const GameTimeData&) const = default;
};

class SDateManager {
  public:
    static constexpr const char* kStoreKey = "S_GameTimeData";
    // Later than any device running this build will see (2100-01-01 UTC): a source
    // that says otherwise is wrong.
    static constexpr int64_t kLatestTrustedTime = 4102444800;

    using TimeCallback = std::function<void(int64_t)>;
    using Callback = std::function<void()>;

    static SDateManager& instance();

    // Once: loads the stored clock, stamps createTime on a first start, finds the
    // next local midnight.
    void CheckInit();
    bool isInit() const { return _isInit; }
    // Per frame, with the frame's unscaled delta: at most one one-second tick.
    void Update(float unscaledDelta);
    // Back from the background: the time is no longer trusted until a response.
    void EnterForeground();
    void RequestTime();
    void OnTimeResponse(int64_t t);
    void SetCurrentTime(int64_t t);
    void SaveData();
    // The next local midnight after t, Unix seconds, with the device's base offset.
    static int64_t GetNextNewDayWithLocalTime(int64_t t);
    int CalcRequestTimeInterval() const;
    // Starts the request timer over (the boot's last step): the next request goes
    // out at the next tick when no request was made yet.
    void RestartRequestTimer();

    int64_t curTime() const { return _curTime; }
    int64_t countdownNewDay() const { return _countdownNewDay; }
    static bool requestTimeOk() { return _requestTimeOk; }
    const GameTimeData& data() const { return _data; }
    int64_t offlineTime() const { return _offlineTime; }
    int requestCount() const { return _requestCount; }
    float requestInterval() const { return _requestInterval; }
    bool isDirty() const { return _isDirty; }

    void AddNewDayCallback(const void* owner, Callback cb);
    void RemoveNewDayCallback(const void* owner);
    void AddTimeUpdateCallback(const void* owner, TimeCallback cb);
    void RemoveTimeUpdateCallback(const void* owner);
    void AddRequestServerTimeImpl(const void* owner, Callback impl);
    void RemoveRequestServerTimeImpl(const void* owner);

    static void Reset();

  private:
    template <class F>
    using Keyed = std::vector<std::pair<const void*, F>>;
    void LoadData();
    void Tick();

    int64_t _curTime = 0;
    bool _isInit = false;
    GameTimeData _data;
    int64_t _lastSaveTime = 0;
    int64_t _nextNewDay = 0;
    int _requestCount = 0;
    int64_t _offlineTime = 0;
    bool _isDirty = false;
    int _saveInterval = 0;
    float _requestPassTime = 0;
    float _requestInterval = 0;
    int64_t _countdownNewDay = 0;
    float _secondTickInterval = 0;
    Keyed<TimeCallback> _onTimeUpdateCallback;
    Keyed<Callback> _onNewDayCallback;
    Keyed<Callback> _requestServerTimeImpl;
    static bool _requestTimeOk;
};

}  // namespace core
