#include "app/GameSetup.h"

#include <memory>

#include "account/AccountPages.h"
#include "account/DialogMask.h"
#include "account/UserLoginObj.h"
#include "app/AccountWiring.h"
#include "combat/CombatSounds.h"
#include "core/GameConfig.h"
#include "core/GameGPS.h"
#include "core/GameManager.h"
#include "core/SPlayer.h"
#include "core/SceneNames.h"
#include "core/TutorialFlags.h"
#include "pay/PayBoot.h"
#include "pay/SGameDataManager.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/DevelopmentStore.h"
#include "presentation/SoundManager.h"
#include "presentation/Tutorial.h"
#include "scenes/BattleScene.h"
#include "scenes/CoreScenes.h"
#include "scenes/DialogTemplates.h"
#include "scenes/PayViews.h"
#include "scenes/PresentationViews.h"
#include "sdk/MainThreadQueue.h"
#include "sdk/SdkBoot.h"

namespace app {

bool OpenGame(const GameSetup& setup, std::string& error) {
    if (std::string bad = core::SPlayer::CheckTimeSettings(); !bad.empty()) {
        error = "the settings cannot be used: " + bad;
        return false;
    }
    platform::RenderDef def;
    def.headless = setup.headless;
    def.width = setup.width;
    def.height = setup.height;
    def.drawFrames = setup.drawFrames;
    if (!platform::RenderSystem::Init(def)) {
        error = "no renderer could be made";
        return false;
    }
    if (!setup.headless && platform::RenderSystem::headless()) {
        platform::RenderSystem::Shutdown();
        error =
            "no window can be opened here (no display). Add --headless to play without a window "
            "(with --frames N to stop after N frames), or run under a display, e.g. "
            "xvfb-run ./corvath play";
        return false;
    }
    // Sound follows the picture: no device when there is no window.
    platform::AudioDef audio;
    audio.headless = platform::RenderSystem::headless();
    platform::Audio::Init(audio);
    // Services polled once per frame, before the game's Update.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // What other threads handed to the main thread (SDK callbacks).
        platform::Engine::AddFrameHook(platform::FramePhase::BeforeUpdate,
                                       [] { sdk::MainThreadQueue::Update(); });
    }
    scenes::RegisterCoreScenes();
    scenes::RegisterDialogTemplates();
    scenes::RegisterGuidePage();
    account::RegisterAccountPages();
    scenes::RegisterBattleScene();
    scenes::RegisterPayViews();
    if (!platform::SceneManager::HasScene(setup.scene)) {
        error = "no scene named " + setup.scene;
        // Nothing ran yet, so nothing is to be kept (StopGame would announce a quit).
        platform::Audio::Shutdown();
        platform::RenderSystem::Shutdown();
        return false;
    }
    return true;
}

void StartGame(const GameSetup& setup) {
    if (setup.tutorial) {
        presentation::Tutorial::showOnStart = true;
        core::TutorialFlags::isOverTut = false;
        core::TutorialFlags::isOverTutBattle = false;
    }
    // The fight's sounds go through the sound manager (lists, volumes, mutes).
    combat::CombatSounds::player = [](int id) { presentation::SoundManager::Play(id); };
    pay::SGameDataManager::playSound = [](int id) { presentation::SoundManager::Play(id); };
    // The account shell's root boots the services in the first scene; a run that
    // begins elsewhere (a designer's shortcut) loads the save table and makes the root
    // at once.
    sdk::ConnectToBoot();
    pay::ConnectToBoot();
    ConnectAccount();
    account::DialogMask::Ensure();
    // Store purchases on the desktop go to the development store, which completes
    // each one (a phone build installs its platform's store here).
    if (core::GameConfig::instance().IapModel) {
        auto store = std::make_shared<platform::DevelopmentStore>();
        store->SetAutoComplete(true);
        platform::StorePurchase::Install(store);
    }
    if (setup.scene != core::kInitScene) {
        core::GameGPS::Initialize(false, nullptr, nullptr);
        platform::GameObject::Create("UserLoginObj")->AddComponent<account::UserLoginObj>();
        // The stored levels first, so a level on the command line is not read over.
        core::GameManager::FirstEnter();
    }
    // A level on the command line opens that battle directly.
    if (setup.level > 0) {
        core::GameManager::lvlGeneral = setup.level;
        core::GameManager::arena = setup.arena;
    }
    platform::SceneManager::LoadScene(setup.scene);
}

void StopGame() {
    // What is kept reaches the disk before the window goes.
    platform::Application::NotifyQuitting();
    platform::Audio::Shutdown();
    platform::RenderSystem::Shutdown();
}

bool IsHeadless() {
    return platform::RenderSystem::headless();
}

bool SaveScreenshot(const std::string& path) {
    return platform::RenderSystem::SaveScreenshot(path);
}

}  // namespace app
