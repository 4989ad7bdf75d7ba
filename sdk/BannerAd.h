#pragma once
// A banner placement. The banner is loaded once per object ("ad_load2ShowBanner"
// with its position and margins); later shows only toggle its visibility.

#include "sdk/AdEvent.h"
#include "sdk/AdPosition.h"

namespace sdk {

class BannerAd : public AdPosition {
  public:
    BannerAd(std::string name, int positionId, bool isTop)
        : AdPosition(std::move(name), positionId), _isTop(isTop) {}

    std::string LogTag() const override { return MakeTag("BannerAd"); }
    BannerAd& AddAdFilter(std::initializer_list<std::shared_ptr<IAdFilter>> filters) {
        AdPosition::AddAdFilter(filters);
        return *this;
    }

    // Margins in screen pixels.
    void setMargin(int left, int top, int right, int bottom);
    // Loads when the load check passes.
    bool PreShow();
    bool CheckFilter4Load() override { return CheckVipFilters(); }
    // Showing asks the show check; the event (or a new one) gets "ext_key1" = Name.
    void SetVisible(bool visible, AdEvent* event = nullptr);
    bool HasVisible() const { return _hasVisible; }

  private:
    bool _hasLoading = false;
    bool _hasVisible = false;
    bool _isTop;
    int _marginLeft = 0;
    int _marginRight = 0;
    int _marginTop = 0;
    int _marginBottom = 0;
};

}  // namespace sdk
