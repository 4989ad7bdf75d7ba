#pragma once
// Refuses a number of attempts between two shows: with threshold N, after a show
// the next N attempts are refused and the one after them is allowed (and stays
// allowed until the next show). A placement never shown is always allowed.
// Stored state (int under "AdFilter_Count__" + name): -1 or absent = never shown,
// else the refused attempts since the last show. The threshold follows the A/B
// value under abKey (when given) each time the filter is asked; N <= 0 allows all.

#include <string>
#include <string_view>

#include "sdk/IAdFilter.h"

namespace sdk {

class AdFilterCount : public IAdFilter {
  public:
    static constexpr std::string_view Prefix = "AdFilter_Count_";

    AdFilterCount(std::string_view name, std::string abKey, int defaultIntervalCount,
                  bool needResetEverDay)
        : _key(std::string(Prefix) + "_" + std::string(name)),
          _intervalCount(defaultIntervalCount),
          _abKey(std::move(abKey)),
          _needResetEverDay(needResetEverDay) {}

    bool Filter(AdPosition& ad) override;
    void OnShow(AdPosition& ad) override;
    std::string GetRecordKey() const override { return _key; }
    void Reset() override;
    void UpdateAbContent();
    int intervalCount() const { return _intervalCount; }

  private:
    std::string _key;
    int _intervalCount;
    std::string _abKey;
    bool _needResetEverDay;
};

}  // namespace sdk
