#include "combat/CombatSounds.h"

#include <memory>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace combat {

std::function<void(int)> CombatSounds::player;
std::array<int, CombatSounds::kIds> CombatSounds::played{};

namespace {

platform::Ref<platform::AudioSource> g_source;

const platform::ClassState::Registrar kReset("combat::CombatSounds", [] {
    CombatSounds::player = nullptr;
    CombatSounds::played.fill(0);
    g_source.reset();
});

void PlayDefault(int id) {
    const char* clip = CombatSounds::ClipFor(id);
    // Nothing to hear (headless, no device): no clip is made.
    if (!*clip || !platform::Audio::audible()) return;
    if (!g_source) {
        platform::GameObject* g = platform::GameObject::Create("CombatSounds");
        g_source = g->AddComponent<platform::AudioSource>();
    }
    auto c = platform::Resources::Load<platform::AudioClip>(clip);
    if (c) g_source->PlayOneShot(c);
}

}  // namespace

const char* CombatSounds::ClipFor(int id) {
    switch (id) {
        case 1:
            return "Sounds/chest_open";
        case 3:
            return "Sounds/arrow";
        case 4:
            return "Sounds/swing";
        case 5:
            return "Sounds/coin";
        case 6:
            return "Sounds/monster_swoosh";
        case 7:
            return "Sounds/level_up";
        case 8:
            return "Sounds/level_up";
        case 9:
            return "Sounds/battle_lost";
        case 10:
        case 12:
            return "Sounds/click";
        case 11:
            return "Sounds/hit";
        default:
            return "";
    }
}

void CombatSounds::Play(int id) {
    if (id < 0 || id >= kIds) return;
    ++played[static_cast<size_t>(id)];
    if (player)
        player(id);
    else
        PlayDefault(id);
}

}  // namespace combat
