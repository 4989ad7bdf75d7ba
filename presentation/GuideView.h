#pragma once
// The rating dialog (page "Prefab/GuidePage"): the player picks one to five stars and
// the go button leads on. Opened through SDialogManager with the guide that asked for
// it as its argument (core::GuideConfigKey; the level-count guide when none):
//
//   SDialogManager::instance().OpenDialog<GuideView>({core::GuideConfigKey::GameDurationOpen});
//
// - Page paths: "close", "bg/Image/star1" .. "star5" (each with its mark "clicked"),
//   "bg/text1" .. "bg/text3", "bg/gobtn/go".
// - Pressing the selected star again clears the selection; text 1 shows with none,
//   text 3 for one to four stars, text 2 for five.
// - Go: five stars open the contact page of the game configuration; fewer (none
//   included) record that the guide led to the store and open the store page.
// Main thread only.

#include <array>

#include "core/SDialog.h"
#include "core/Util.h"
#include "platform/engine/Object.h"

namespace presentation {

class GuideView : public core::SDialog {
  public:
    std::array<platform::Ref<platform::GameObject>, 5> starObjs{};
    std::array<platform::Ref<platform::GameObject>, 3> textObjs{};
    int currentSelectIndex = 0;
    core::GuideConfigKey from = core::GuideConfigKey::LevelGuideOpen;

    void SelectStar(int n);
    void Go();

  protected:
    void InitData(const core::EventArgs& args) override;
    void OnInit() override;
    void OnEnter() override;
    void InitTouchListener() override;

  private:
    void ShowText(int index);  // 1..3
};

}  // namespace presentation
