/*
 * Keeps one dimming object in step with the dialog manager: Ensure finds or builds it, Awake
 * subscribes to dialog opens and closes, and each such event runs Refresh, which sets the image
 * and the object by whether a dialog is live.
 */
#include "account/DialogMask.h"

#include "core/SDialogManager.h"
#include "core/UIManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"

namespace account {

DialogMask* DialogMask::Ensure() {
    core::UIManager* ui = core::UIManager::instance();
    platform::Transform* layer = ui ? ui->LayerTransform(core::UILayer::Mask) : nullptr;
    if (!layer) return nullptr;
    if (auto* t = layer->Find("DialogMask"))
        if (auto* mask = t->gameObject()->GetComponent<DialogMask>()) return mask;
    auto* go = platform::GameObject::Create("DialogMask", layer);
    go->AddComponent<platform::RectTransform>()->Stretch();
    auto* img = go->AddComponent<platform::UIImage>();
    img->color = platform::Color::Rgb(6, 4, 10, 165);
    auto* mask = go->AddComponent<DialogMask>();
    mask->image = img;
    // Awake only subscribes and turns the image off, so dialogs that are already open are picked
    // up here.
    mask->Refresh();
    return mask;
}

void DialogMask::Awake() {
    if (!image) image = gameObject()->GetComponent<platform::UIImage>();
    if (image) image->SetEnabled(false);
    auto& listener = core::SDialogManager::instance().listener();
    listener.OnDialogOpen(this, [this](std::type_index) { Refresh(); });
    listener.OnDialogClose(this, [this](std::type_index) { Refresh(); });
}

void DialogMask::OnDestroy() {
    // The callbacks hold a raw this; left registered, they would run on a destroyed mask.
    core::SDialogManager::instance().listener().Remove(this);
}

void DialogMask::Refresh() {
    const bool any = core::SDialogManager::instance().hasAnyDialog();
    if (image) image->SetEnabled(any);
    gameObject()->SetActive(any);
}

}  // namespace account
