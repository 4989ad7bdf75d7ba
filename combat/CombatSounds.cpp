/*
 * Counts each sound request whose number is in range, then hands it to the installed player or,
 * without one, plays a clip on one shared audio source. The default path turns the number into a
 * resource name, makes the source when needed and plays the clip as a one-shot. Player, counters
 * and source are global state, cleared together by one registered reset.
 */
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
    // Made on the first audible sound and kept for later ones; an empty reference makes a new
    // source.
    if (!g_source) {
        platform::GameObject* g = platform::GameObject::Create("CombatSounds");
        g_source = g->AddComponent<platform::AudioSource>();
    }
    auto c = platform::Resources::Load<platform::AudioClip>(clip);
    if (c) g_source->PlayOneShot(c);
}

}  // namespace

const char* CombatSounds::ClipFor(int id) {
    // The first clip of each number's list in the sound manager's bank.
    switch (id) {
        case 1:
            return "Sounds/open_chest";
        case 3:
            return "Sounds/bow_shot_1";
        case 4:
            return "Sounds/sword_shot_1";
        case 5:
            return "Sounds/coin_drop_1";
        case 6:
            return "Sounds/swoosh_1";
        case 7:
            return "Sounds/upgrade";
        case 8:
            return "Sounds/win_battle";
        case 9:
            return "Sounds/lose_battle";
        case 10:
            return "Sounds/open_inv";
        case 11:
            return "Sounds/hit_1";
        case 12:
            return "Sounds/select_menu";
        default:
            return "";
    }
}

void CombatSounds::Play(int id) {
    if (id < 0 || id >= kIds) return;
    // Counted before a player is chosen, so 0 and 13, which have no clip, count too; the range
    // check keeps the index inside the 14 counters.
    ++played[static_cast<size_t>(id)];
    if (player)
        player(id);
    else
        PlayDefault(id);
}

}  // namespace combat
