#pragma once
// "NoNetPage": the network is unavailable. Opened with an optional callback
// (std::function<void()> as the first argument); "OK" and "closeBtn" both close
// the page and then run the callback, once.

#include <functional>

#include "core/SDialog.h"

namespace account {

class NoNetWorkDialog : public core::SDialog {
  protected:
    void InitData(const core::EventArgs& args) override;
    void OnInit() override { SetContentWith("NoNetPage"); }
    void OnEnter() override {}
    void InitTouchListener() override;

  private:
    void CloseAndCallBack();
    std::function<void()> callback_;
};

}  // namespace account
