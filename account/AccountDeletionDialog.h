#pragma once
// "DeleteConfirmPage": the last question before an account is deleted. "Cancel"
// and "closeBtn" close it and call nothing; "Delete" closes it and calls the
// callback with true, once.

#include <functional>

#include "core/SDialog.h"

namespace account {

class AccountDeletionDialog : public core::SDialog {
  public:
    void SetDeleteCallBack(std::function<void(bool)> action) { onCallBack = std::move(action); }
    std::function<void(bool)> onCallBack;

  protected:
    void OnInit() override { SetContentWith("DeleteConfirmPage"); }
    void OnEnter() override {}
    void InitTouchListener() override;
};

}  // namespace account
