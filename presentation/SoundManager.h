#pragma once
// The game's sound: effects by number, one looping effect (running steps) and the
// music, on three audio sources of one object that lives through scene changes.
//
//   presentation::SoundManager::Play(presentation::Sound::CoinDrop);  // from anywhere
//
// - Play and Stop do nothing while no sound manager lives (tests, tools) and play
//   silently without an audio device (headless runs).
// - Effect ids (the numbers other systems use): see Sound. Other ids do nothing. A list
//   plays one of its clips picked at random by the sound's own generator, so sound
//   never changes the game's random stream.
// - Music: PlayMusic() a random hub track, PlayMusicBattle() a random battle track.
//   Tracks loop on the device without a seam; at a track's end the next comes from
//   the same list (the one it is already playing continues seamlessly), the change
//   fading the last one out under the new one. A track asked for before it is made
//   starts when it is ready.
// - Volumes and mutes are read from the save store at Start: "audioSource.volume"
//   (effects), "audioSourceLoop", "audioSourceMusic" (floats, 1 when absent),
//   "muteSound" (effects and the loop), "muteMusic" (bools, false when absent).
// Main thread only.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace presentation {

// The effects by number, as other systems play them: SoundManager::Play(Sound::CoinDrop).
enum class Sound : int {
    Appoint = 0,        // equipping
    OpenChest = 1,      // shop purchases, gems credited
    Move = 2,           // starts the looping source (Stop(Sound::Move) stops it)
    BowShot = 3,        // bow attacks
    SwordShot = 4,      // sword attacks
    CoinDrop = 5,       // coins picked up, quest rewards
    MonsterSwoosh = 6,  // attacks and spells
    Upgrade = 7,        // rewards: opened chests, crafting, a successful upgrade
    WinBattle = 8,      // level cleared
    LoseBattle = 9,     // battle lost
    OpenInv = 10,       // bag opened
    MonsterHit = 11,    // hits
    SelectMenu = 12,    // panels opened
    DissSound = 13,     // disassembly
};

class SoundManager : public platform::Component {
  public:
    static constexpr int kSoundCount = 14;  // ids 0 to 13

    static constexpr const char* kEffectsVolumeKey = "audioSource.volume";
    static constexpr const char* kLoopVolumeKey = "audioSourceLoop";
    static constexpr const char* kMusicVolumeKey = "audioSourceMusic";
    static constexpr const char* kMuteSoundKey = "muteSound";
    static constexpr const char* kMuteMusicKey = "muteMusic";
    // Seconds a track change overlaps: the old track fades out under the new one.
    static constexpr float kTrackFade = 0.06f;

    using Clip = std::shared_ptr<const platform::AudioClip>;
    using ClipList = std::vector<Clip>;

    static platform::Ref<SoundManager> internal;
    static float curLengthMusic;  // seconds of the current track played
    static bool muteSound;
    static bool muteMusic;

    // The clips (set by UseShippedSounds, or by hand).
    Clip openChest, appoint, move, upgrade, winbattle, losebattle, openInv, selectMenu, dissSound;
    ClipList BowShot, SwordShot, monstrSwoosh, monstrHit, coinDrop, music, musicBattle;

    platform::Ref<platform::AudioSource> audioSource;       // effects
    platform::Ref<platform::AudioSource> audioSourceLoop;   // the looping effect
    platform::Ref<platform::AudioSource> audioSourceMusic;  // music (loops)

    // The sound manager of the process: made on first use on its own object, with
    // its three sources and the shipped sounds.
    static SoundManager* Ensure();
    static void Play(int id);
    static void Play(Sound s) { Play(static_cast<int>(s)); }
    static void Stop(int id);
    static void Stop(Sound s) { Stop(static_cast<int>(s)); }

    void PlaySound(int id);
    void StopSound(int id);
    void PlayMusic();
    void PlayMusicBattle();
    // Fills the clips from assets/sounds as the sound bank makes them (effects first).
    void UseShippedSounds();
    // The name of the clip the music source plays ("" for none).
    std::string musicName() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    enum class MusicList { None, Hub, Battle };
    void StartTrack(MusicList list, float fadeOut);
    const ClipList& ListOf(MusicList list) const;
    void ResolveShipped();
    Clip Pick(const ClipList& list);

    MusicList list_ = MusicList::None;     // the list the music plays from
    MusicList pending_ = MusicList::None;  // asked for before its clips were made
    bool shipped_ = false;                 // clips still arriving from the bank
    std::minstd_rand pick_{20240613u};
};

// Starts the music of its scene at Start: the hub's or a battle's (until the game
// flow does it when it loads the scene).
class SceneMusic : public platform::Component {
  public:
    bool battle = false;
    void Start() override;
};

}  // namespace presentation
