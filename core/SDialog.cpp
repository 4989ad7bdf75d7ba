#include "core/SDialog.h"

#include "core/SDialogManager.h"
#include "core/UGUIExtensions.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"

namespace core {

platform::Transform* SDialog::panel() const {
    platform::GameObject* g = panel_.get();
    return g ? &g->transform() : nullptr;
}

void SDialog::Open(const EventArgs& args) {
    if (isOpen_) return;
    auto self = weak_from_this().lock();  // keeps it alive if it closes on the way
    isOpen_ = true;
    if (!args.empty()) InitData(args);
    SDialogManager::instance().OnDialogOpen(this);
    OnInit();
    OnEnter();
    InitTouchListener();
    platform::log::Debug(name + " Open 结束");
}

void SDialog::Close() {
    if (!isOpen_) return;
    auto self = weak_from_this().lock();
    isOpen_ = false;
    OnClose();
    DoHideAnimation();
}

void SDialog::InitData(const EventArgs&) {}

void SDialog::DoHideAnimation() {
    int serial = ++closeSerial_;
    platform::Ref<platform::GameObject> page = panel_;
    auto* animator = page ? page->GetComponent<platform::Animator>() : nullptr;
    if (!animator) {
        OnCloseAnimationFinish();
        return;
    }
    animator->Play("PageClose");
    const platform::AnimationClip* clip = UGUIExtensions::GetClip(animator, "PageClose");
    if (!clip) {
        OnCloseAnimationFinish();
        return;
    }
    // Held by the timer: a dialog the manager forgot (Clear) still ends its page.
    std::shared_ptr<SDialog> self = weak_from_this().lock();
    SDialogManager::timer().SetTimer(
        clip->length, [this, self, serial, page] { EndCloseAnimation(serial, page); }, "", 1);
}

void SDialog::EndCloseAnimation(int serial, const platform::Ref<platform::GameObject>& page) {
    if (serial != closeSerial_ || isOpen_) {
        // Opened (or closed) again meanwhile: the newer page lives on.
        if (page && page != panel_) {
            page->SetActive(false);
            platform::Destroy(page.get());
        }
        return;
    }
    OnCloseAnimationFinish();
}

void SDialog::OnCloseAnimationFinish() {
    auto self = weak_from_this().lock();
    OnExit();
    SDialogManager::instance().OnDialogClose(this);
    if (platform::GameObject* page = panel_.get()) {
        // Gone from view and input now; freed at the end of the frame (a button
        // of this page may be the one whose click closed it).
        page->SetActive(false);
        platform::Destroy(page);
    }
}

const UITemplate* SDialog::SetContentWith(const std::string& dialogName) {
    const UITemplate* tmpl = SDialogManager::instance().InitDialogTemplate(dialogName);
    if (!tmpl) return nullptr;
    if (platform::GameObject* page = UIManager::instance()->InitUI(*tmpl, UILayer::Dialog))
        panel_ = page;
    return tmpl;
}

platform::Button* SDialog::AddButtonClick(const std::string& path, std::function<void()> callback,
                                          float clickInterval) {
    auto* button = UGUIExtensions::FindCom<platform::Button>(panel(), path);
    if (!button) return nullptr;
    return AddButtonClick(button, std::move(callback), clickInterval);
}

platform::Button* SDialog::AddButtonClick(platform::Button* button, std::function<void()> callback,
                                          float clickInterval) {
    if (!button) return nullptr;
    // The page's buttons keep their dialog alive while the page lives: callbacks
    // use the dialog, and a dialog the manager forgot (Clear) still has its page.
    std::shared_ptr<SDialog> self = weak_from_this().lock();
    if (clickInterval <= 0) {
        button->onClick.AddListener([self, cb = std::move(callback)] { cb(); });
        return button;
    }
    button->onClick.AddListener([this, self, button, clickInterval, cb = std::move(callback)] {
        if (!_lastButtonClickTimes)
            _lastButtonClickTimes = std::make_unique<std::map<const platform::Button*, double>>();
        auto& times = *_lastButtonClickTimes;
        double now = platform::Time::realtimeSinceStartup();
        // The first click always counts, even in the first moments of a run.
        auto it = times.find(button);
        if (it != times.end() && now - it->second < clickInterval) return;
        times[button] = now;
        cb();
    });
    return button;
}

}  // namespace core
