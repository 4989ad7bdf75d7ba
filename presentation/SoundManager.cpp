/*
 * Plays effects and music through three audio sources, with clips that arrive over time from the
 * sound bank. Ensure builds the object and queues the shipped names; Update then polls the bank
 * until nothing more can arrive, starts a track that was waiting for its clip, and watches for the
 * end of the current one. Static Play and Stop go through internal, which Awake sets and OnDestroy
 * clears. An effect without its clip is dropped, while music is remembered in pending_.
 */
#include "presentation/SoundManager.h"

#include "core/GameGPS.h"
#include "platform/audio/Audio.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "presentation/SoundBank.h"

namespace presentation {

platform::Ref<SoundManager> SoundManager::internal;
float SoundManager::curLengthMusic = 0;
bool SoundManager::muteSound = false;
bool SoundManager::muteMusic = false;

namespace {

const platform::ClassState::Registrar kReset("presentation::SoundManager", [] {
    SoundManager::internal.reset();
    SoundManager::curLengthMusic = 0;
    SoundManager::muteSound = false;
    SoundManager::muteMusic = false;
});

// The shipped clips of each slot (assets/sounds/<name>.toml).
struct Shipped {
    // A row sets exactly one of these two pointers. ResolveShipped tests one first and otherwise
    // dereferences list, so a row with neither would crash. A row using one takes its clip from
    // names[0].
    SoundManager::Clip SoundManager::*one = nullptr;
    SoundManager::ClipList SoundManager::*list = nullptr;
    std::vector<std::string> names;
};

const std::vector<Shipped>& ShippedEffects() {
    using S = SoundManager;
    // Row order is also the order of making, since UseShippedSounds queues the names from top to
    // bottom.
    static const std::vector<Shipped> table = {
        {&S::appoint, nullptr, {"appoint"}},
        {&S::openChest, nullptr, {"open_chest"}},
        {&S::move, nullptr, {"move"}},
        {nullptr, &S::BowShot, {"bow_shot_1", "bow_shot_2"}},
        {nullptr, &S::SwordShot, {"sword_shot_1", "sword_shot_2", "sword_shot_3"}},
        {nullptr, &S::coinDrop, {"coin_drop_1", "coin_drop_2"}},
        {nullptr, &S::monstrSwoosh, {"swoosh_1", "swoosh_2", "swoosh_3"}},
        {&S::upgrade, nullptr, {"upgrade"}},
        {&S::winbattle, nullptr, {"win_battle"}},
        {&S::losebattle, nullptr, {"lose_battle"}},
        {&S::openInv, nullptr, {"open_inv"}},
        {nullptr, &S::monstrHit, {"hit_1", "hit_2", "hit_3"}},
        {&S::selectMenu, nullptr, {"select_menu"}},
        {&S::dissSound, nullptr, {"disassemble"}},
    };
    return table;
}

const std::vector<std::string> kHubMusic = {"music_hub_1", "music_hub_2"};
const std::vector<std::string> kBattleMusic = {"music_battle_1", "music_battle_2"};

platform::AudioSource* Source(platform::GameObject* owner, bool loop) {
    auto* s = owner->AddComponent<platform::AudioSource>();
    s->loop = loop;
    return s;
}

}  // namespace

SoundManager* SoundManager::Ensure() {
    if (internal) return internal.get();
    auto* go = platform::GameObject::Create("SoundManager");
    platform::DontDestroyOnLoad(go);
    auto* sm = go->AddComponent<SoundManager>();
    // Start reads saved volumes and mutes into these sources and skips a null one, so they have to
    // be in place before it runs.
    sm->audioSource = platform::Ref<platform::AudioSource>(Source(go, false));
    sm->audioSourceLoop = platform::Ref<platform::AudioSource>(Source(go, true));
    sm->audioSourceMusic = platform::Ref<platform::AudioSource>(Source(go, true));
    sm->UseShippedSounds();
    return sm;
}

void SoundManager::Play(int id) {
    if (internal) internal->PlaySound(id);
}

void SoundManager::Stop(int id) {
    if (internal) internal->StopSound(id);
}

void SoundManager::Awake() {
    internal = platform::Ref<SoundManager>(this);
}

void SoundManager::OnDestroy() {
    // Only the registered instance clears the pointer; destroying another one leaves the live
    // manager reachable.
    if (internal.get() == this) internal.reset();
}

void SoundManager::Start() {
    // One saved flag, muteSound, covers both the effects and the loop source; music has its own.
    muteMusic = core::GameGPS::GetBool(kMuteMusicKey, false);
    muteSound = core::GameGPS::GetBool(kMuteSoundKey, false);
    if (audioSource) {
        audioSource->volume = core::GameGPS::GetFloat(kEffectsVolumeKey, 1);
        audioSource->mute = muteSound;
    }
    if (audioSourceLoop) {
        audioSourceLoop->volume = core::GameGPS::GetFloat(kLoopVolumeKey, 1);
        audioSourceLoop->mute = muteSound;
    }
    if (audioSourceMusic) {
        audioSourceMusic->volume = core::GameGPS::GetFloat(kMusicVolumeKey, 1);
        audioSourceMusic->mute = muteMusic;
    }
}

// The three requests are not urgent, so they queue behind one another: effects, hub music, battle
// music. Setting shipped_ is what makes Update poll the bank.
void SoundManager::UseShippedSounds() {
    // Nothing to hear without a device: no work either.
    if (!platform::Audio::audible()) return;
    shipped_ = true;
    std::vector<std::string> names;
    for (const Shipped& s : ShippedEffects())
        names.insert(names.end(), s.names.begin(), s.names.end());
    SoundBank::Request(names);
    SoundBank::Request(kHubMusic);
    SoundBank::Request(kBattleMusic);
}

// Copies finished clips from the bank into the slots, once per Update while shipped_ is set.
// Single slots that already hold a clip are left alone.
void SoundManager::ResolveShipped() {
    // Asked first: a clip made while this walk runs is seen on the next frame.
    bool idle = SoundBank::Idle();
    bool missing = false;
    for (const Shipped& s : ShippedEffects()) {
        if (s.one) {
            if (!(this->*s.one)) this->*s.one = SoundBank::Get(s.names[0]);
            missing |= !(this->*s.one);
            continue;
        }
        ClipList& list = this->*s.list;
        // Progress is judged by count alone. A list with as many clips as names is complete,
        // whatever clips it holds.
        if (list.size() == s.names.size()) continue;
        ClipList made;
        for (const std::string& n : s.names)
            if (auto c = SoundBank::Get(n)) made.push_back(c);
        // Replaced only by a longer list, so it never shrinks. With two of three hits made, those
        // two can already be picked.
        if (made.size() > list.size()) list = std::move(made);
        missing |= list.size() < s.names.size();
    }
    for (auto [names, list] :
         {std::pair{&kHubMusic, &music}, std::pair{&kBattleMusic, &musicBattle}}) {
        if (list->size() == names->size()) continue;
        ClipList made;
        for (const std::string& n : *names)
            if (auto c = SoundBank::Get(n)) made.push_back(c);
        if (made.size() > list->size()) *list = std::move(made);
        missing |= list->size() < names->size();
    }
    // Done once everything that can arrive has (a name that failed stays missing).
    shipped_ = missing && !idle;
}

// The bounds are inclusive, so three clips draw from 0 to 2. The empty check comes first because
// size() - 1 would wrap round to a huge value.
SoundManager::Clip SoundManager::Pick(const ClipList& list) {
    if (list.empty()) return nullptr;
    std::uniform_int_distribution<size_t> d(0, list.size() - 1);
    return list[d(pick_)];
}

// The range check has to precede the casts to Sound. Move is handled apart because it runs on the
// looping source and can be stopped; the others are one-shots.
void SoundManager::PlaySound(int id) {
    if (id < 0 || id >= kSoundCount) return;
    if (id == static_cast<int>(Sound::Move)) {
        if (!audioSourceLoop || !move) return;
        // Asked again while running: the steps go on without a restart.
        if (audioSourceLoop->isPlaying() && audioSourceLoop->clip == move) return;
        audioSourceLoop->clip = move;
        audioSourceLoop->loop = true;
        audioSourceLoop->Play();
        return;
    }
    Clip clip;
    switch (static_cast<Sound>(id)) {
        case Sound::Appoint:
            clip = appoint;
            break;
        case Sound::OpenChest:
            clip = openChest;
            break;
        case Sound::BowShot:
            clip = Pick(BowShot);
            break;
        case Sound::SwordShot:
            clip = Pick(SwordShot);
            break;
        case Sound::CoinDrop:
            clip = Pick(coinDrop);
            break;
        case Sound::MonsterSwoosh:
            clip = Pick(monstrSwoosh);
            break;
        case Sound::Upgrade:
            clip = upgrade;
            break;
        case Sound::WinBattle:
            clip = winbattle;
            break;
        case Sound::LoseBattle:
            clip = losebattle;
            break;
        case Sound::OpenInv:
            clip = openInv;
            break;
        case Sound::MonsterHit:
            clip = Pick(monstrHit);
            break;
        case Sound::SelectMenu:
            clip = selectMenu;
            break;
        case Sound::DissSound:
            clip = dissSound;
            break;
        // Move has returned above, so this case is here just to cover the enumerator.
        case Sound::Move:
            break;
    }
    // clip is null while its sound is unmade or its list is empty. The effect is then skipped, not
    // played late.
    if (clip && audioSource) audioSource->PlayOneShot(clip);
}

void SoundManager::StopSound(int id) {
    if (id == static_cast<int>(Sound::Move) && audioSourceLoop) audioSourceLoop->Stop();
}

// None would fall through to the hub list; Update rules it out before calling.
const SoundManager::ClipList& SoundManager::ListOf(MusicList list) const {
    return list == MusicList::Battle ? musicBattle : music;
}

void SoundManager::PlayMusic() {
    StartTrack(MusicList::Hub, 0.25f);
}

void SoundManager::PlayMusicBattle() {
    StartTrack(MusicList::Battle, 0.25f);
}

// Sets list_ even when nothing can play yet, so the choice of list holds from now on. Callers give
// the fade of the outgoing track: 0.25 for a requested change, kTrackFade for one at a track's
// end.
void SoundManager::StartTrack(MusicList list, float fadeOut) {
    curLengthMusic = 0;
    list_ = list;
    Clip next = Pick(ListOf(list));
    if (!next || !audioSourceMusic) {
        pending_ = list;  // starts when its clips are made, which goes first now
        // With shipped_ false the bank was not asked or has nothing more to give, so an urgent
        // request would be pointless.
        if (shipped_)
            SoundBank::Request(list == MusicList::Battle ? kBattleMusic : kHubMusic, true);
        return;
    }
    // Must be cleared here, or Update would start the track afresh on each frame.
    pending_ = MusicList::None;
    audioSourceMusic->clip = next;
    audioSourceMusic->loop = true;
    audioSourceMusic->Play(fadeOut);
    platform::log::Info("SoundManager: music " + next->name);
}

std::string SoundManager::musicName() const {
    if (!audioSourceMusic || !audioSourceMusic->clip || !audioSourceMusic->isPlaying()) return "";
    return audioSourceMusic->clip->name;
}

// Resolving comes first so that a clip picked up in this frame can start its waiting track in the
// same call. One clip in the list is enough for that.
void SoundManager::Update() {
    if (shipped_) ResolveShipped();
    if (pending_ != MusicList::None && !ListOf(pending_).empty()) StartTrack(pending_, 0.25f);
    if (!audioSourceMusic || !audioSourceMusic->clip || list_ == MusicList::None) return;
    // Unscaled, as the source plays: a paused game keeps its music in time.
    curLengthMusic += platform::Time::unscaledDeltaTime();
    float length = audioSourceMusic->clip->length;
    // The change comes early by the overlap: a track of 60 seconds is due from 59.94. A clip
    // without a positive length is left looping.
    if (length <= 0 || curLengthMusic < length - kTrackFade) return;
    Clip next = Pick(ListOf(list_));
    if (!next || next == audioSourceMusic->clip) {
        // Subtracting keeps the count in step with the loop. At 59.95 of 60 it becomes -0.05 and
        // reaches zero just as the track wraps; setting it to 0 would drift.
        curLengthMusic -= length;  // the same track loops on by itself, seamlessly
        return;
    }
    StartTrack(list_, kTrackFade);
}

// Ensure makes the manager if no earlier scene did. Otherwise the surviving one changes track,
// fading out what it was playing.
void SceneMusic::Start() {
    SoundManager* sm = SoundManager::Ensure();
    if (battle)
        sm->PlayMusicBattle();
    else
        sm->PlayMusic();
}

}  // namespace presentation
