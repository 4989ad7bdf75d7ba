/*
 * Gives sound tests a running audio set-up whose results can be read back as plain data. SetUp
 * opens the store and installs the recording back end, Make builds a manager with three sources
 * and named clips, and Frames steps the engine so that its components run. What the manager starts
 * then arrives at the back end as voices, which land in a map the fixture owns, and Played turns
 * that map into clip names. A test calls Make first, then Frames, and only then looks at the
 * sources or the voices.
 */
#pragma once
// A sound manager on its own object with silent clips named after their slots, a
// back end that records what reaches it, and a real save store in a temporary folder.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/storage/PlayerPrefs.h"
#include "presentation/SoundManager.h"
#include "tests/support/TempDir.h"

namespace soundtest {

using namespace platform;

class RecordingBackend : public AudioBackend {
  public:
    struct VoiceState {
        std::string clip;
        float volume = 0;
        bool loop = false, stopped = false, faded = false;
    };
    // Keeps a bare pointer to the fixture's map, so the map has to outlive the back end; in return
    // a test can read voices without reaching into the audio layer.
    explicit RecordingBackend(std::map<Voice, VoiceState>* v) : voices(v) {}
    Voice Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override {
        // Numbers rise from 1 and are not reused, so the map's key order is also the order in
        // which the clips were started. Played relies on that.
        Voice v = next_++;
        (*voices)[v] = {clip->name, volume, loop};
        return v;
    }
    void Stop(Voice v) override { (*voices)[v].stopped = true; }
    // The fade time is dropped: a fade shows up as a flag, and the recorded volume stays as it
    // was.
    void FadeOut(Voice v, float) override { (*voices)[v].faded = true; }
    void SetVolume(Voice v, float volume) override { (*voices)[v].volume = volume; }
    void Pause(Voice, bool) override {}
    bool audible() const override { return true; }
    std::map<Voice, VoiceState>* voices;

  private:
    Voice next_ = 1;
};

class SoundFixture : public testing::Test {
  protected:
    using SM = presentation::SoundManager;

    void SetUp() override {
        // The data folder is set before the store opens and before a test builds its manager,
        // which reads its saved volumes from that store.
        Paths::SetDataDir(dir.path());
        PlayerPrefs::Open(dir.path() / "settings.db");
        Audio::UseBackend(std::make_unique<RecordingBackend>(&voices));
    }
    void TearDown() override {
        Audio::Shutdown();
        PlayerPrefs::Close();
        Paths::SetDataDir({});
    }

    static SM::Clip Clip(const std::string& name, float seconds = 0.5f) {
        return AudioClip::Silent(name, seconds);
    }

    // A manager like the game's, with a clip (or clips) per slot named after it.
    SM* Make() {
        GameObject* go = GameObject::Create("SoundManager");
        sm = go->AddComponent<SM>();
        auto source = [&](bool loop) {
            auto* s = go->AddComponent<AudioSource>();
            s->loop = loop;
            return Ref<AudioSource>(s);
        };
        // One source for single effects and two looping ones, so an effect, the move sound and the
        // music each have their own volume and mute.
        sm->audioSource = source(false);
        sm->audioSourceLoop = source(true);
        sm->audioSourceMusic = source(true);
        sm->appoint = Clip("appoint");
        sm->openChest = Clip("openChest");
        sm->move = Clip("move");
        sm->upgrade = Clip("upgrade");
        sm->winbattle = Clip("winbattle");
        sm->losebattle = Clip("losebattle");
        sm->openInv = Clip("openInv");
        sm->selectMenu = Clip("selectMenu");
        sm->dissSound = Clip("dissSound");
        sm->BowShot = {Clip("bow1"), Clip("bow2")};
        sm->SwordShot = {Clip("sword1"), Clip("sword2"), Clip("sword3")};
        sm->coinDrop = {Clip("coin1"), Clip("coin2")};
        sm->monstrSwoosh = {Clip("swoosh1"), Clip("swoosh2")};
        sm->monstrHit = {Clip("hit1"), Clip("hit2")};
        // Music clips last 4 seconds against half a second for effects; tests count frames from
        // this length, 240 steps to a track.
        sm->music = {Clip("hub1", 4), Clip("hub2", 4)};
        sm->musicBattle = {Clip("battle1", 4), Clip("battle2", 4)};
        return sm;
    }

    static void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) Engine::Step(dt);
    }

    // Names of the clips started on the back end, in order.
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (auto& [v, s] : voices) out.push_back(s.clip);
        return out;
    }
    void Forget() { voices.clear(); }

    testsupport::TempDir dir;
    std::map<AudioBackend::Voice, RecordingBackend::VoiceState> voices;
    SM* sm = nullptr;
};

}  // namespace soundtest
