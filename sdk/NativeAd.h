#pragma once
// A native ad panel placement: shown in a screen frame (x, y, w, h) that is sent
// to the native side whenever it changed.

#include "sdk/AdEvent.h"
#include "sdk/AdPosition.h"

namespace sdk {

class NativeAd : public AdPosition {
  public:
    NativeAd(std::string name, int positionId) : AdPosition(std::move(name), positionId) {}

    std::string LogTag() const override { return MakeTag("NativeAd"); }
    NativeAd& AddAdFilter(std::initializer_list<std::shared_ptr<IAdFilter>> filters) {
        AdPosition::AddAdFilter(filters);
        return *this;
    }

    // Screen pixels. Sends the frame when it differs from the one sent last.
    void updateXyWh(int x, int y, int w, int h);
    bool PreShow();
    bool CheckFilter4Load() override { return CheckVipFilters(); }
    void SetVisible(bool visible);
    // The event (or a new one) gets "ext_key1" = Name; then SetVisible(true).
    void Load2Show(AdEvent* event = nullptr);
    void CloseAd();
    bool HasVisible() const { return _hasVisible; }
    bool IsFillView();

  private:
    void SendFrame();

    bool _hasVisible = false;
    int _x = 0;
    int _y = 0;
    int _w = 0;
    int _h = 0;
    bool _change = true;
};

}  // namespace sdk
