/*
 * Checks the sound manager from outside: which clips reach the back end, which source state
 * follows from the save store, and how music carries on. Each test builds a manager through the
 * fixture, steps one frame so that it starts, then drives it by the static Play and Stop or by its
 * music methods. Results are read from the recorded voices and from the three sources. Store
 * values have to be written before the manager's first frame, and the parameterised suites feed
 * tables of ids and of stored settings through one test body each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/GameGPS.h"
#include "platform/engine/Random.h"
#include "presentation/SoundManager.h"
#include "tests/presentation/SoundFixture.h"

namespace {

using presentation::Sound;
using soundtest::SoundFixture;

struct EffectCase {
    int id;
    std::set<std::string> clips;  // one of these plays; empty: nothing
};
class Effects : public SoundFixture, public testing::WithParamInterface<EffectCase> {};

TEST_P(Effects, EachNumberPlaysItsSoundOnTheEffectsSource) {
    Make();
    Frames(1);
    // Eight calls without a frame between them still have to give eight voices, so one effect must
    // neither cut off nor swallow the next.
    for (int i = 0; i < 8; ++i) SM::Play(GetParam().id);  // lists pick at random
    std::vector<std::string> played = Played();
    if (GetParam().clips.empty()) {
        // Ids outside the table, such as -1, 14 and 99, have an empty set and must start nothing.
        EXPECT_TRUE(played.empty()) << played.size();
        return;
    }
    ASSERT_EQ(played.size(), 8u);
    for (const std::string& c : played) EXPECT_TRUE(GetParam().clips.count(c)) << c;
}

// id, clips it plays
INSTANTIATE_TEST_SUITE_P(
    Ids, Effects,
    testing::Values(EffectCase{0, {"appoint"}}, EffectCase{1, {"openChest"}},
                    EffectCase{3, {"bow1", "bow2"}}, EffectCase{4, {"sword1", "sword2", "sword3"}},
                    EffectCase{5, {"coin1", "coin2"}}, EffectCase{6, {"swoosh1", "swoosh2"}},
                    EffectCase{7, {"upgrade"}}, EffectCase{8, {"winbattle"}},
                    EffectCase{9, {"losebattle"}}, EffectCase{10, {"openInv"}},
                    EffectCase{11, {"hit1", "hit2"}}, EffectCase{12, {"selectMenu"}},
                    EffectCase{13, {"dissSound"}}, EffectCase{-1, {}}, EffectCase{14, {}},
                    EffectCase{99, {}}));

TEST_F(SoundFixture, ListsUseEveryClipAndLeaveTheGameRandomStreamAlone) {
    Make();
    Frames(1);
    // Learns the first number that seed 5 gives, then seeds again. If a clip pick drew from this
    // stream, the number read after the plays would be a later one and would not match.
    platform::Random::Seed(5);
    int expected = platform::Random::Range(0, 1000000);
    platform::Random::Seed(5);
    // With even picks, 40 draws from three clips leave one out less than once in a million runs,
    // so the check on the full set is steady.
    for (int i = 0; i < 40; ++i) SM::Play(Sound::SwordShot);
    EXPECT_EQ(platform::Random::Range(0, 1000000), expected);
    std::vector<std::string> played = Played();
    EXPECT_EQ(std::set<std::string>(played.begin(), played.end()),
              (std::set<std::string>{"sword1", "sword2", "sword3"}));
}

// Make is not called here, so the static Play and Stop have no manager to act on and must return
// quietly.
TEST_F(SoundFixture, WithoutASoundManagerPlayingDoesNothing) {
    SM::Play(Sound::CoinDrop);
    SM::Stop(Sound::Move);
    EXPECT_TRUE(Played().empty());
}

TEST_F(SoundFixture, TheLoopingSourceRunsFromPlayToStop) {
    Make();
    Frames(1);
    SM::Play(Sound::Move);
    SM::Play(Sound::Move);  // still running: no restart
    // An ASSERT rather than an EXPECT, because the lines below dereference voices.begin(), which
    // needs at least one voice.
    ASSERT_EQ(Played(), (std::vector<std::string>{"move"}));
    EXPECT_TRUE(voices.begin()->second.loop);
    EXPECT_TRUE(sm->audioSourceLoop->isPlaying());
    SM::Stop(Sound::CoinDrop);  // only 2 stops anything
    EXPECT_TRUE(sm->audioSourceLoop->isPlaying());
    SM::Stop(Sound::Move);
    EXPECT_FALSE(sm->audioSourceLoop->isPlaying());
    EXPECT_TRUE(voices.begin()->second.stopped);
}

struct StartCase {
    const char* what;
    std::vector<std::pair<const char*, float>> floats;
    std::vector<std::pair<const char*, bool>> bools;
    float effects, loop, music;
    bool muteSound, muteMusic;
};
// One row of the table is one state of the store, and a row's what text names it when a check
// fails.
class SoundStart : public SoundFixture, public testing::WithParamInterface<StartCase> {};

TEST_P(SoundStart, ReadsVolumesAndMutesFromTheSaveStore) {
    const StartCase& c = GetParam();
    // The effects volume is stored under a key that ends in .volume, while the loop and music keys
    // are the bare source names. A key spelled otherwise would leave the volume at 1, as in the
    // fresh install row.
    for (auto [k, v] : c.floats) core::GameGPS::SetFloat(k, v);
    for (auto [k, v] : c.bools) core::GameGPS::SetBool(k, v);
    Make();
    Frames(1);
    EXPECT_FLOAT_EQ(sm->audioSource->volume, c.effects) << c.what;
    EXPECT_FLOAT_EQ(sm->audioSourceLoop->volume, c.loop) << c.what;
    EXPECT_FLOAT_EQ(sm->audioSourceMusic->volume, c.music) << c.what;
    EXPECT_EQ(sm->audioSource->mute, c.muteSound) << c.what;
    // One stored mute covers both the effects and the loop; music has its own, so each mute row
    // also checks that the other side stays audible.
    EXPECT_EQ(sm->audioSourceLoop->mute, c.muteSound) << c.what;
    EXPECT_EQ(sm->audioSourceMusic->mute, c.muteMusic) << c.what;
}

// what, stored floats, stored bools, effects, loop, music volume, sound muted, music muted
INSTANTIATE_TEST_SUITE_P(
    Stored, SoundStart,
    testing::Values(StartCase{"a fresh install", {}, {}, 1, 1, 1, false, false},
                    StartCase{"volumes",
                              {{"audioSource.volume", 0.4f},
                               {"audioSourceLoop", 0.3f},
                               {"audioSourceMusic", 0.2f}},
                              {},
                              0.4f,
                              0.3f,
                              0.2f,
                              false,
                              false},
                    StartCase{"sound muted", {}, {{"muteSound", true}}, 1, 1, 1, true, false},
                    StartCase{"music muted", {}, {{"muteMusic", true}}, 1, 1, 1, false, true}));

TEST_F(SoundFixture, MusicGoesOnFromItsOwnListAndAChangeFadesTheLastTrack) {
    Make();
    Frames(1);
    sm->PlayMusicBattle();
    // Read before a frame passes: the track is chosen inside the call itself.
    std::string first = sm->musicName();
    ASSERT_TRUE(first == "battle1" || first == "battle2") << first;
    // Eight track lengths of play: every track that follows is a battle track, and
    // every change fades out the one before.
    Frames(60 * 32);
    // 1920 steps at 60 a second are 32 seconds, eight tracks of 4. A draw that repeats the running
    // track starts no new voice, so the number of voices varies and only a lower limit of two is
    // fixed.
    std::vector<std::string> played = Played();
    ASSERT_GE(played.size(), 2u) << "some change of track in eight draws";
    for (const std::string& c : played) EXPECT_TRUE(c == "battle1" || c == "battle2") << c;
    int faded = 0;
    for (auto& [v, s] : voices) faded += s.faded;
    // The last voice is still playing and so not faded: three voices mean two fades.
    EXPECT_EQ(faded, static_cast<int>(played.size()) - 1);
    // The counter of played time starts over at each track end; otherwise it would stand near 32
    // here.
    EXPECT_LT(presentation::SoundManager::curLengthMusic, 4.0f);

    sm->PlayMusic();
    EXPECT_TRUE(sm->musicName() == "hub1" || sm->musicName() == "hub2") << sm->musicName();
}

TEST_F(SoundFixture, TheSameTrackAgainLoopsOnWithoutARestart) {
    Make();
    sm->music = {Clip("only", 2)};
    Frames(1);
    sm->PlayMusic();
    // Seven seconds pass the end of a 2-second track three times, and the list can only offer the
    // same clip again. One voice in the record means that none of those ends restarted it.
    Frames(60 * 7);
    EXPECT_EQ(Played(), (std::vector<std::string>{"only"}));
    EXPECT_TRUE(voices.begin()->second.loop);
    EXPECT_LT(presentation::SoundManager::curLengthMusic, 2.0f);
}

TEST_F(SoundFixture, MusicAskedForBeforeItIsMadeStartsWhenItArrives) {
    Make();
    // A copy, so that clearing the manager's list leaves the clips here to be put back later.
    auto hub = sm->music;
    sm->music.clear();
    Frames(1);
    sm->PlayMusic();
    Frames(3);
    // The request finds an empty list and stays open: no name yet, and nothing fails in the three
    // frames of waiting.
    EXPECT_EQ(sm->musicName(), "");
    sm->music = hub;
    // No second PlayMusic call is made; the manager has to notice the filled list by itself within
    // one frame.
    Frames(1);
    EXPECT_TRUE(sm->musicName() == "hub1" || sm->musicName() == "hub2") << sm->musicName();
}

}  // namespace
