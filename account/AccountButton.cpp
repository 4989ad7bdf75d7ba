/*
 * Looks up the Button on its own object once, at start; with none there, nothing is bound and no
 * error is raised.
 */
#include "account/AccountButton.h"

#include "account/AccountDialog.h"
#include "core/SDialogManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

namespace account {

void AccountButton::Start() {
    if (auto* button = gameObject()->GetComponent<platform::Button>())
        button->onClick.AddListener(
            [] { core::SDialogManager::instance().OpenDialog<AccountDialog>(); });
}

}  // namespace account
