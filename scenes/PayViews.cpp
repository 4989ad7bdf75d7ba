/*
 * Connects the pay dialogs to the hub. RegisterPayViews runs at setup and only leaves a callback
 * with the hub scene; the entries themselves are added when that callback runs, since AddHubPanel
 * is meant for the hub's build.
 */
#include "scenes/PayViews.h"

#include "core/SDialogManager.h"
#include "core/SceneNames.h"
#include "pay/MailDialog.h"
#include "pay/OpenMail.h"
#include "pay/PayPages.h"
#include "pay/ShopButton.h"
#include "pay/ShopDialog.h"
#include "platform/engine/GameObject.h"
#include "scenes/CoreScenes.h"
#include "scenes/HubScene.h"

namespace scenes {
namespace {

// Dialogs draw over every panel of the hub.
constexpr int kDialogOrder = 50;

// The hub lays out the buttons of the gem shop and the mailbox with its own.
void AddHubPayPanels() {
    // The manager is captured by reference, so it has to outlive the hub's entries. The dialogs
    // are asked for on each call instead, and one that is not there counts as closed.
    auto& dialogs = core::SDialogManager::instance();
    AddHubPanel({.id = "gemshop",
                 .open = [] { pay::ShopButton::Open(); },
                 .isOpen =
                     [&dialogs] {
                         auto d = dialogs.GetDialog<pay::ShopDialog>();
                         return d && d->isOpen();
                     },
                 .close = [&dialogs] { dialogs.CloseDialog<pay::ShopDialog>(); },
                 .order = kDialogOrder});
    AddHubPanel({.id = "mail",
                 .open = [] { pay::OpenMail::Open(); },
                 .isOpen =
                     [&dialogs] {
                         auto d = dialogs.GetDialog<pay::MailDialog>();
                         return d && d->isOpen();
                     },
                 .close = [&dialogs] { dialogs.CloseDialog<pay::MailDialog>(); },
                 .order = kDialogOrder});
}

}  // namespace

void RegisterPayViews() {
    pay::RegisterPayPages();
    // The initializer of a local static runs once, so a repeated call does not add the callback,
    // and with it the two buttons, a second time.
    static const bool kAdded = [] {
        AddToScene(core::kHubScene, AddHubPayPanels);
        return true;
    }();
    (void)kAdded;
}

}  // namespace scenes
