/*
 * Binds the page's buttons; "Delete" moves the callback into a local before Close, so nothing done
 * while closing can drop it.
 */
#include "account/AccountDeletionDialog.h"

namespace account {

void AccountDeletionDialog::InitTouchListener() {
    AddButtonClick("Cancel", [this] { Close(); });
    AddButtonClick("closeBtn", [this] { Close(); });
    AddButtonClick("Delete", [this] {
        auto callback = std::move(onCallBack);
        onCallBack = nullptr;
        Close();
        if (callback) callback(true);
    });
}

}  // namespace account
