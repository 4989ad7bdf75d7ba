/*
 * Boots the account side of the game and drives its rating prompt. Awake initialises the player
 * and runs the hooked configuration check behind a loading page; Start signs in the last account,
 * at once or when the game has finished its init. The play-time prompt is a loop:
 * OpenGameDurationGuideConTime starts a countdown, its end calls OpenGuide, and OpenGuide starts
 * the next countdown along with the delayed dialog if its gates pass.
 */
#include "account/UserLoginObj.h"

#include "account/AccountDialog.h"
#include "account/AccountUi.h"
#include "account/DialogMask.h"
#include "account/LoginNetManager.h"
#include "core/PlayerPrefsMgr.h"
#include "core/SDialogManager.h"
#include "core/SManager.h"
#include "core/SPlayer.h"
#include "core/Util.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace account {

using core::Util;

UserLoginObj::Hooks UserLoginObj::hooks;
platform::Ref<UserLoginObj> UserLoginObj::instance;

namespace {
// A class-state reset drops the hooks, with whatever they captured, and the instance, so neither
// carries over.
const platform::ClassState::Registrar kReset("account::UserLoginObj", [] {
    UserLoginObj::hooks = {};
    UserLoginObj::instance = nullptr;
});
}  // namespace

void UserLoginObj::Awake() {
    if (!instance) {
        instance = this;
        platform::DontDestroyOnLoad(gameObject());
    }
    core::SManager<core::SPlayer>::instance()->CheckInit();
    DialogMask::Ensure();
    if (hooks.configurationCheck) {
        // Shown before the hook runs, so that a hook answering at once still has a page to hide;
        // in the other order the loading page would stay up.
        AccountUi::ShowLoading();
        hooks.configurationCheck([] { AccountUi::HideLoading(); });
    }
}

void UserLoginObj::Start() {
    if (!isLoginAfterGameInit) {
        QuietLogin();
        return;
    }
    // The listener is registered under this object, the key OnDestroy removes it by. The Ref is
    // tested as well before the object is used.
    platform::Ref<UserLoginObj> self(this);
    core::SPlayer::listener.OnGameInitFinish(this, [self] {
        if (self) self->QuietLogin();
    });
}

void UserLoginObj::OnDestroy() {
    core::SPlayer::listener.Remove(this);
    // A further object must not clear the instance when it goes, as the first one may still be
    // alive.
    if (instance.get() == this) instance = nullptr;
}

void UserLoginObj::QuietLogin() {
    platform::Ref<UserLoginObj> self(this);
    bool sent = LoginNetManager::instance().QuiteLoginLastUser([self](bool ok) {
        if (self) self->OnQuietLogin(ok);
    });
    // A busy client is only logged; no retry follows.
    if (!sent) platform::log::Info("UserLoginObj: the account client is busy; no quiet sign-in");
}

void UserLoginObj::OnQuietLogin(bool ok) {
    if (ok) {
        platform::log::Info("UserLoginObj: signed in quietly with the last account");
        return;
    }
    platform::log::Info("UserLoginObj: no quiet sign-in (no stored account, or it was refused)");
    // On other platforms a failed quiet sign-in opens no dialog.
    if (Util::IsIOS()) core::SDialogManager::instance().OpenDialog<AccountDialog>();
}

// --- play-time rating prompt

void UserLoginObj::OpenGameDurationGuideConTime() {
    const auto& config = Util::GameDurationGuideConfigData;
    // A period of 9 seconds starts no countdown, one of 10 does.
    if (!Util::GameDurationOpen || !config || config->IntervalDuration < kMinIntervalDuration)
        return;
    StartCoroutine(GameDurationCountdown(config->IntervalDuration));
}

// The length is passed by value, so settings that change during a countdown take effect from the
// next one.
platform::Routine UserLoginObj::GameDurationCountdown(int seconds) {
    for (int left = seconds; left > 0; --left) co_await platform::WaitForSeconds(1);
    OpenGuide(GuideConfigKey::GameDurationOpen, false);
}

void UserLoginObj::OpenGuide(GuideConfigKey key, bool) {
    curGuideConfigKey = key;
    if (key == GuideConfigKey::GameDurationOpen) {
        const auto& config = Util::GameDurationGuideConfigData;
        if (!config) return;
        // The Get*JumpToClose checks read true until the player followed a prompt.
        if (!Util::GetGameDurationJumpToClose() && config->JumpToClose == 2) return;
        // Together with the test above: JumpToClose 0 passes both, 1 stops once the level prompt
        // was followed, 2 stops once either prompt was followed.
        if (!Util::GetLevelJumpToClose() && (config->JumpToClose == 1 || config->JumpToClose == 2))
            return;
        // A num of -1 lifts the limit. With num 3 the counter passes at 0, 1 and 2; the fourth
        // time this returns before a new countdown starts, which ends the loop.
        if (config->num != -1 && guideIntervalGameDurationGuide >= config->num) return;
        ++guideIntervalGameDurationGuide;
        // The next period starts counting now, beside the short delay below, and does not wait for
        // the dialog.
        OpenGameDurationGuideConTime();
        Util::UpdateGameDurationFirstGuide();
    } else {
        // No game event starts the level-count prompt yet; its gates mirror the above.
        const auto& config = Util::LevelGuideConfigData;
        if (!config) return;
        if (!Util::GetLevelJumpToClose() && config->JumpToClose >= 1) return;
        if (config->num != -1 && openLevelGuideNum >= config->num) return;
        ++openLevelGuideNum;
        guideIntervalLevel = 0;
        Util::UpdateLevelFirstGuide();
    }
    StartCoroutine(OpenRatingLater());
}

platform::Routine UserLoginObj::OpenRatingLater() {
    for (int i = 0; i < kPromptDelaySeconds; ++i) co_await platform::WaitForSeconds(1);
    // Tested after the wait, so a dialog registered during the delay is still used.
    if (hooks.openRatingDialog)
        hooks.openRatingDialog();
    else
        platform::log::Debug("UserLoginObj: no rating dialog registered; the prompt is skipped");
}

}  // namespace account
