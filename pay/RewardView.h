#pragma once
// "RewardPage": the small view that pops up when claimed gems are credited. Opened
// with the count (int) and the icon path (std::string, a sprite of the game's
// resources; "" for none): the text "num" shows "+" and the count, the image "Image"
// the icon at its own aspect, kept at its height. "BackBtn" (click interval 0.5 s)
// closes.
//
// Show() is how the pay side opens it: a view asked for while one is open waits and
// opens after it closes, so two rewards show one after the other, in order.

#include <string>

#include "core/SDialog.h"

namespace pay {

class RewardView : public core::SDialog {
  public:
    static void Show(int count, const std::string& iconPath);
    // Views waiting for the open one to close.
    static size_t Waiting();

    int count() const { return count_; }
    const std::string& iconPath() const { return iconPath_; }

  protected:
    void InitData(const core::EventArgs& args) override;
    void OnInit() override { SetContentWith("RewardPage"); }
    void OnEnter() override;
    void InitTouchListener() override;
    void OnExit() override;

  private:
    int count_ = 0;
    std::string iconPath_;
};

}  // namespace pay
