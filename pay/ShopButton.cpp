/*
 * Opens the shop dialog on a click; Start binds the handler, and an object without a Button is
 * left unbound.
 */
#include "pay/ShopButton.h"

#include "core/SDialogManager.h"
#include "pay/ShopDialog.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

namespace pay {

void ShopButton::Open() {
    core::SDialogManager::instance().OpenDialog<ShopDialog>();
}

void ShopButton::Start() {
    if (auto* button = gameObject()->GetComponent<platform::Button>())
        button->onClick.AddListener([] { Open(); });
}

}  // namespace pay
