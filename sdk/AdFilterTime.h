#pragma once
// Refuses a show until an interval (seconds) has passed since the last one. The
// distance to the last show counts both ways, so a clock set back still waits.
// Stored state: string under "AdFilter_Time__" + name, the time of the last show
// in milliseconds since 1970-01-01 00:00 UTC as decimal text (absent = "0"). A
// state that is not a decimal integer reads as 0, with an SDK error line.
// The interval follows the A/B value under abKey; an interval <= 0 allows all.

#include <string>
#include <string_view>

#include "sdk/IAdFilter.h"

namespace sdk {

class AdFilterTime : public IAdFilter {
  public:
    static constexpr std::string_view Prefix = "AdFilter_Time_";

    AdFilterTime(std::string_view name, std::string abKey, int defaultTimeInterval,
                 bool needResetEverDay)
        : _key(std::string(Prefix) + "_" + std::string(name)),
          _abKey(std::move(abKey)),
          _intervalTime(defaultTimeInterval),
          _needResetEverDay(needResetEverDay) {}

    bool Filter(AdPosition& ad) override;
    void OnShow(AdPosition& ad) override;
    std::string GetRecordKey() const override { return _key; }
    void Reset() override;
    void UpdateAbContent();
    int intervalTime() const { return _intervalTime; }

  private:
    std::string _key;
    std::string _abKey;
    int _intervalTime;  // seconds
    bool _needResetEverDay;
};

}  // namespace sdk
