#pragma once
// No ads for VIP players: refuses loading and showing while the VIP function says so.

#include <functional>
#include <string>

#include "sdk/IAdFilter.h"

namespace sdk {

class AdFilterVip : public IAdFilter {
  public:
    using VipAction = std::function<bool()>;

    explicit AdFilterVip(VipAction isVip) : _isVip(std::move(isVip)) {}

    bool Filter(AdPosition& ad) override;
    void OnShow(AdPosition&) override {}
    std::string GetRecordKey() const override { return "vip"; }
    void Reset() override {}

  private:
    VipAction _isVip;
};

}  // namespace sdk
