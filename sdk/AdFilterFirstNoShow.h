#pragma once
// Refuses the first N checks ever (every check counts, allowed or not); all later
// checks are allowed until Reset (when enabled) starts the count again.
// Stored state: int under "AdFilter_First__" + name, the checks so far (absent = 0).
// The threshold follows the A/B value under abKey; N <= 0 allows all.

#include <string>
#include <string_view>

#include "sdk/IAdFilter.h"

namespace sdk {

class AdFilterFirstNoShow : public IAdFilter {
  public:
    static constexpr std::string_view Prefix = "AdFilter_First_";

    AdFilterFirstNoShow(std::string_view name, std::string abKey, int defaultNoShowTimes,
                        bool needResetEverDay)
        : _key(std::string(Prefix) + "_" + std::string(name)),
          _abKey(std::move(abKey)),
          _firstNoShowTimes(defaultNoShowTimes),
          _needResetEverDay(needResetEverDay) {}

    bool Filter(AdPosition& ad) override;
    void OnShow(AdPosition&) override {}
    std::string GetRecordKey() const override { return _key; }
    void Reset() override;
    void UpdateAbContent();
    int firstNoShowTimes() const { return _firstNoShowTimes; }

  private:
    std::string _key;
    std::string _abKey;
    int _firstNoShowTimes;
    bool _needResetEverDay;
};

}  // namespace sdk
