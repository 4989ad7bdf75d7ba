/*
 * Shows the no-network page and hands control back to its opener.
 */
#include "account/NoNetWorkDialog.h"

namespace account {

void NoNetWorkDialog::InitData(const core::EventArgs& args) {
    callback_ = core::TryGetArgs<std::function<void()>>(args, 0);
}

void NoNetWorkDialog::InitTouchListener() {
    AddButtonClick("OK", [this] { CloseAndCallBack(); });
    AddButtonClick("closeBtn", [this] { CloseAndCallBack(); });
}

void NoNetWorkDialog::CloseAndCallBack() {
    // Moved to a local before Close, so the call below no longer depends on a member of the closed
    // dialog.
    auto callback = std::move(callback_);
    callback_ = nullptr;
    Close();
    if (callback) callback();
}

}  // namespace account
