#pragma once
// The account shell's root object, one per run (class-wide instance, kept across
// scene changes), placed in the first scene. At creation it boots the framework
// (SPlayer::CheckInit) and starts the configuration check of the pay server; at
// start it signs the last account in again quietly; and it counts down the
// play-time rating prompt.
//
// - Every UserLoginObj created boots, checks and signs in (the first one only
//   becomes the instance); CheckInit itself runs once.
// - The pay side and the rating dialog sit above this layer and plug in through
//   hooks; without a configuration check the loading page is not opened at all.
// - The countdown counts seconds of game time (it stops while the game is paused).
// Main thread only.

#include <functional>

#include "core/GameConfig.h"
#include "core/Util.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace account {

class UserLoginObj : public platform::Component {
  public:
    // Which trigger opened the current prompt (the rating dialog reads it).
    using GuideConfigKey = core::GuideConfigKey;

    // What higher layers register (cleared by a class-state reset).
    struct Hooks {
        // Sends the shop configuration, the level-prompt and the play-time-prompt
        // requests of the pay server in this order; calls shopConfigAnswered when the
        // shop configuration's answer (or failure) is in.
        std::function<void(std::function<void()> shopConfigAnswered)> configurationCheck;
        // Opens the rating dialog; it reads curGuideConfigKey.
        std::function<void()> openRatingDialog;
    };
    static Hooks hooks;
    static platform::Ref<UserLoginObj> instance;

    // Seconds between the end of a play-time period and the prompt.
    static constexpr int kPromptDelaySeconds = 2;
    // Shortest play-time period that prompts at all.
    static constexpr int kMinIntervalDuration = 10;

    UserLoginObj() = default;
    UserLoginObj(const UserLoginObj&) = default;

    core::GameConfig gameConfig = core::GameConfig::instance();
    bool isLoginAfterGameInit = false;
    int guideIntervalLevel = 0;
    int openLevelGuideNum = 0;
    int guideIntervalGameDurationGuide = 0;
    GuideConfigKey curGuideConfigKey = GuideConfigKey::LevelGuideOpen;

    // Called by the pay side when the play-time prompt's switch and settings arrived.
    void OpenGameDurationGuideConTime();
    void OpenGuide(GuideConfigKey key, bool FirstLevelOpen);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void QuietLogin();
    void OnQuietLogin(bool ok);
    platform::Routine GameDurationCountdown(int seconds);
    platform::Routine OpenRatingLater();
};

}  // namespace account
