#pragma once
// A rule deciding whether an ad placement may load or show now. Placements ask
// their filters in the order added and stop at the first refusal.

#include <string>

namespace sdk {

class AdPosition;

class IAdFilter {
  public:
    virtual ~IAdFilter() = default;
    // true = allowed now. May update the filter's stored state.
    virtual bool Filter(AdPosition& ad) = 0;
    // The placement was shown.
    virtual void OnShow(AdPosition& ad) = 0;
    // The stored-settings key of the filter's state.
    virtual std::string GetRecordKey() const = 0;
    // Start of a new day.
    virtual void Reset() = 0;
};

}  // namespace sdk
