/*
 * Puts the purchase check between a button and the mailbox. Open needs no object, so the click
 * listener holds no reference to this component.
 */
#include "pay/OpenMail.h"

#include "core/SDialogManager.h"
#include "pay/MailDialog.h"
#include "pay/PayAccount.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

namespace pay {

void OpenMail::Open() {
    if (!PayAccount::CheckValidBuy()) return;
    core::SDialogManager::instance().OpenDialog<MailDialog>();
}

void OpenMail::Start() {
    if (auto* button = gameObject()->GetComponent<platform::Button>())
        button->onClick.AddListener([] { Open(); });
}

}  // namespace pay
