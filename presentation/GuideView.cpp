/*
 * Runs the star rating dialog. OnEnter looks up the star marks and texts in the loaded page and
 * resets the choice; the star buttons then go through SelectStar, which keeps currentSelectIndex
 * (0 for none) in step with the marks and the text. Go reads that index, and for fewer than five
 * stars also the guide that opened the dialog, to decide what to record and open.
 */
#include "presentation/GuideView.h"

#include <string>

#include "core/GameConfig.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "presentation/StorePage.h"

namespace presentation {

namespace {
// Gives null for a missing page or path; the users of these references check each one, so an
// absent object is simply skipped.
platform::GameObject* Under(platform::Transform* root, const std::string& path) {
    if (!root) return nullptr;
    platform::Transform* t = root->Find(path);
    return t ? t->gameObject() : nullptr;
}
}  // namespace

void GuideView::InitData(const core::EventArgs& args) {
    from = core::TryGetArgs<core::GuideConfigKey>(args, 0, core::GuideConfigKey::LevelGuideOpen);
}

void GuideView::OnInit() {
    SetContentWith("GuidePage");
}

void GuideView::OnEnter() {
    for (int n = 1; n <= 5; ++n)
        starObjs[size_t(n - 1)] = platform::Ref<platform::GameObject>(
            Under(panel(), "bg/Image/star" + std::to_string(n) + "/clicked"));
    for (int n = 1; n <= 3; ++n)
        textObjs[size_t(n - 1)] =
            platform::Ref<platform::GameObject>(Under(panel(), "bg/text" + std::to_string(n)));
    currentSelectIndex = 0;
    for (auto& s : starObjs)
        if (s) s->SetActive(false);
    ShowText(1);
}

void GuideView::InitTouchListener() {
    AddButtonClick(
        "close", [this] { Close(); }, 0.5f);
    // n is captured by value, so each button keeps its own star number after the loop ends.
    for (int n = 1; n <= 5; ++n)
        AddButtonClick(
            "bg/Image/star" + std::to_string(n), [this, n] { SelectStar(n); }, 0);
    AddButtonClick(
        "bg/gobtn/go", [this] { Go(); }, 0.5f);
}

void GuideView::ShowText(int index) {
    // index counts from 1 and the array from 0: ShowText(2) shows textObjs[1] and hides the other
    // two.
    for (int i = 0; i < 3; ++i)
        if (textObjs[size_t(i)]) textObjs[size_t(i)]->SetActive(i + 1 == index);
}

void GuideView::SelectStar(int n) {
    if (n < 1 || n > 5) return;
    if (n == currentSelectIndex) {
        for (auto& s : starObjs)
            if (s) s->SetActive(false);
        ShowText(1);
        currentSelectIndex = 0;
        return;
    }
    currentSelectIndex = n;
    // Lights every star up to the chosen one: n = 3 turns on entries 0 to 2 and turns off 3 and 4.
    for (int i = 0; i < 5; ++i)
        if (starObjs[size_t(i)]) starObjs[size_t(i)]->SetActive(i < n);
    ShowText(n == 5 ? 2 : 3);
}

void GuideView::Go() {
    const core::GameConfig& config = core::GameConfig::instance();
    if (currentSelectIndex == 5) {
        StorePage::OpenAddress(config.contactUsUrl);
        return;
    }
    // Either play-time key records the play-time guide; any other value counts as the level guide.
    bool playTime = from == core::GuideConfigKey::GameDurationOpen ||
                    from == core::GuideConfigKey::GameDurationData;
    if (playTime)
        core::Util::UpdateGameDurationJumpToClose();
    else
        core::Util::UpdateLevelJumpToClose();
    StorePage::Open(config.PackageName);
}

}  // namespace presentation
