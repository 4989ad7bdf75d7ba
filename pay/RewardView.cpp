#include "pay/RewardView.h"

#include <deque>
#include <utility>

#include "core/RunReport.h"
#include "core/SDialogManager.h"
#include "core/UGUIExtensions.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace pay {
namespace {

std::deque<std::pair<int, std::string>>& Queue() {
    static std::deque<std::pair<int, std::string>> queue;
    return queue;
}

const platform::ClassState::Registrar kReset("pay::RewardView", [] { Queue().clear(); });

// A short pause between two views, so the second reads as a new reward.
constexpr float kNextViewDelay = 0.15f;

}  // namespace

void RewardView::Show(int count, const std::string& iconPath) {
    auto& dialogs = core::SDialogManager::instance();
    Queue().emplace_back(count, iconPath);
    // A view on screen (or closing) opens the next one when it has gone.
    if (dialogs.HasDialog<RewardView>()) return;
    auto [first, icon] = Queue().front();
    Queue().pop_front();
    dialogs.OpenDialog<RewardView>({first, icon});
}

size_t RewardView::Waiting() {
    return Queue().size();
}

void RewardView::InitData(const core::EventArgs& args) {
    count_ = core::TryGetArgs<int>(args, 0);
    iconPath_ = core::TryGetArgs<std::string>(args, 1);
}

void RewardView::OnEnter() {
    core::RunReport::Emit("reward_view_opened", {{"gems", count_}, {"icon", iconPath_}});
    if (auto* num = core::UGUIExtensions::FindCom<platform::Text>(panel(), "num"))
        num->text = "+" + std::to_string(count_);
    auto* image = core::UGUIExtensions::FindCom<platform::UIImage>(panel(), "Image");
    if (!image) return;
    std::shared_ptr<platform::Sprite> sprite;
    if (!iconPath_.empty()) sprite = platform::Resources::Load<platform::Sprite>(iconPath_);
    if (!sprite || sprite->isMissing()) {
        image->gameObject()->SetActive(false);
        return;
    }
    image->gameObject()->SetActive(true);
    image->sprite = sprite;
    core::UGUIExtensions::SetNativeSizeKeepHeight(image);
}

void RewardView::InitTouchListener() {
    AddButtonClick(
        "BackBtn", [this] { Close(); }, 0.5f);
}

void RewardView::OnExit() {
    if (Queue().empty()) return;
    // Opened from the timer: the manager is still finishing this close right now.
    core::SDialogManager::timer().SetTimer(
        kNextViewDelay,
        [] {
            if (Queue().empty()) return;
            auto [count, icon] = Queue().front();
            Queue().pop_front();
            auto& dialogs = core::SDialogManager::instance();
            if (dialogs.HasDialog<RewardView>()) {
                Queue().emplace_front(count, icon);  // one got in meanwhile; it calls us again
                return;
            }
            dialogs.OpenDialog<RewardView>({count, icon});
        },
        "", 1);
}

}  // namespace pay
