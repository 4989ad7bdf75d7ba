// A phone kills apps without a word: a game process is killed with SIGKILL a second
// after the player saw a setting applied, and the next start finds it.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "core/GameGPS.h"
#include "core/SPlayer.h"
#include "platform/engine/Application.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Slider.h"
#include "presentation/SettingsScript.h"
#include "tests/scenes/GameRun.h"
#include "tests/support/TempDir.h"

namespace {

using namespace platform;
using presentation::SettingsScript;

// The game in a child process: `play` runs it and tells the parent through `tell`
// when the change is applied; the child then goes on as `play` left it until killed.
class KilledGame : public testing::Test {
  protected:
    void Run(const std::function<void()>& play) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_ = fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            close(fds[0]);
            tellFd_ = fds[1];
            play();
            _exit(3);  // play never returns: it is killed
        }
        close(fds[1]);
        readFd_ = fds[0];
    }
    // Waits for the child's word (at most a minute: sanitised builds start slowly).
    std::string Heard() {
        std::string line;
        pollfd p{readFd_, POLLIN, 0};
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (line.empty() || line.back() != '\n') {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            char c;
            if (read(readFd_, &c, 1) != 1) break;
            line += c;
        }
        return line;
    }
    void KillChild() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "it ran to the kill";
        close(readFd_);
    }
    // What the next start of the game reads.
    float StoredMusicVolume() {
        ClassState::ResetAll();
        PlayerPrefs::Open(dir.path() / "settings.db");
        core::GameGPS::Authenticated();
        float v = core::GameGPS::GetFloat("audioSourceMusic", -1);
        PlayerPrefs::Close();
        return v;
    }
    static void Tell(const std::string& text) {
        std::string line = text + "\n";
        [[maybe_unused]] ssize_t n = write(tellFd_, line.data(), line.size());
    }
    static SettingsScript* Settings() { return GameObject::FindObjectOfType<SettingsScript>(); }

    testsupport::TempDir dir;
    pid_t pid_ = -1;
    int readFd_ = -1;
    static inline int tellFd_ = -1;
};

TEST_F(KilledGame, ASettingChangedASecondBeforeTheKillIsKeptOffline) {
    const std::string folder = dir.path().string();
    Run([folder] {
        // Offline: no trusted time, so the clock's own saves flush nothing.
        core::SPlayer::useNetworkTime = false;
        gamerun::Start(folder);
        gamerun::RunUntilScene(core::kHubScene, 600, true);
        gamerun::Frames(2, true);
        gamerun::Tap(gamerun::Point("HubCanvas/SettingsButton"));
        gamerun::Tap(gamerun::Point("SettingsCanvas/Panel/bg/sliderMusic", 0.4f));
        Tell(std::to_string(Settings()->sliderMusic->value()));
        while (true) gamerun::Frames(1, true);  // plays on at 60 frames a second
    });
    std::string applied = Heard();
    ASSERT_FALSE(applied.empty()) << "the game never showed the change";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    KillChild();
    EXPECT_NEAR(StoredMusicVolume(), std::stof(applied), 1e-6);
}

TEST_F(KilledGame, ASettingChangedBeforeGoingToTheBackgroundIsKept) {
    const std::string folder = dir.path().string();
    Run([folder] {
        gamerun::Start(folder);
        gamerun::RunUntilScene(core::kHubScene, 600, true);
        gamerun::Frames(2, true);
        Settings()->OpenPanel();
        Settings()->sliderMusic->SetValue(0.35f);  // the slider's change, as a drag makes it
        // The player switches apps at once; a phone then stops the game's frames.
        Application::EnterBackground();
        Tell("0.35");
        while (true) std::this_thread::sleep_for(std::chrono::seconds(1));
    });
    ASSERT_EQ(Heard(), "0.35\n");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    KillChild();
    EXPECT_FLOAT_EQ(StoredMusicVolume(), 0.35f);
}

}  // namespace
