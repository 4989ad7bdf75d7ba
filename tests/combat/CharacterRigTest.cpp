// The character rig: the animator's states pick the frames, the facing picks the
// picture set and the mirror.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "combat/CharacterRig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using namespace platform;
using combat::CharacterRig;
using combat::Facing;

// All steps in these tests are a sixtieth of a second, so a loop of 60 steps plays one second of
// animation. A test makes a rig, sets its state or facing, steps the engine so that the animator
// follows, and then compares the start of the shown sprite's name.
constexpr float kDt = 1.0f / 60;

// Built as a template builds it: the rig wakes with its settings in place.
CharacterRig* MakeRig(const std::string& folder, bool fourFacings, int runFrames,
                      std::vector<combat::RigClip> clips = {}) {
    // The scope closes when the function returns, so every setting the rig needs on waking has to
    // be made before that.
    Engine::ConstructionScope scope;
    GameObject* g = GameObject::Create("Character");
    g->AddComponent<SpriteRenderer>();
    auto* rig = g->AddComponent<CharacterRig>();
    rig->spriteFolder = folder;
    rig->fourFacings = fourFacings;
    rig->runFrames = runFrames;
    rig->clips = std::move(clips);
    return rig;
}

std::string Shown(const CharacterRig* rig) {
    const Sprite* s = rig->currentFrame();
    // With no frame the name is empty, which fails the prefix checks below instead of reading
    // through a null pointer.
    return s ? s->name : "";
}

// One rig set-up with one state and facing, and what it should show. State 7 stands for one that
// is neither idle nor running and falls back to the idle frames.
struct RigCase {
    const char* name;
    const char* folder;
    bool fourFacings;
    int runFrames;
    int state;
    Facing facing;
    const char* frames;  // sprite names start so
    bool mirrored;
};

class RigFrames : public testing::TestWithParam<RigCase> {};

TEST_P(RigFrames, StateAndFacingPickTheFrames) {
    const RigCase& c = GetParam();
    CharacterRig* rig = MakeRig(c.folder, c.fourFacings, c.runFrames);
    Engine::Step(kDt);
    rig->SetFacing(c.facing);
    rig->SetState(c.state);
    // A set keeps each name once, so its size tells how many different frames were shown.
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        Engine::Step(kDt);
        seen.insert(Shown(rig));
        // Checked after every step: the renderer must never lag behind the frame the rig reports.
        EXPECT_EQ(rig->body->sprite.get(), rig->currentFrame());
    }
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the name begins with the prefix.
    for (const std::string& s : seen) EXPECT_EQ(s.rfind(c.frames, 0), 0u) << c.name << ": " << s;
    EXPECT_GE(seen.size(), 2u) << c.name << ": the frames move on";
    // Only a four-facing rig turned left is mirrored, as it reuses the side pictures; a rig that
    // only faces the viewer stays unmirrored even when set to Left.
    EXPECT_EQ(rig->body->flipX, c.mirrored) << c.name;
    EXPECT_FALSE(rig->body->sprite->isMissing()) << c.name;
}

// name, sprites, four facings, run frames, state, facing, frame names, mirrored
INSTANTIATE_TEST_SUITE_P(
    Rigs, RigFrames,
    testing::Values(
        RigCase{"IdleDown", "Hero", true, 4, CharacterRig::kIdle, Facing::Down, "Hero/DownIdle",
                false},
        RigCase{"RunUp", "Hero", true, 4, CharacterRig::kRun, Facing::Up, "Hero/UpRun", false},
        RigCase{"RunRight", "Hero", true, 4, CharacterRig::kRun, Facing::Right, "Hero/SideRun",
                false},
        RigCase{"RunLeftMirrors", "Hero", true, 4, CharacterRig::kRun, Facing::Left, "Hero/SideRun",
                true},
        RigCase{"OtherStatesShowIdle", "Hero", true, 4, 7, Facing::Left, "Hero/SideIdle", true},
        RigCase{"FacesTheViewerOnly", "Goblin/Goblin1", false, 0, CharacterRig::kIdle, Facing::Left,
                "Goblin/Goblin1/DownIdle", false},
        RigCase{"RunsOnIdleFrames", "Goblin/Goblin2", false, 0, CharacterRig::kRun, Facing::Right,
                "Goblin/Goblin2/DownIdle", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterRig, TurningRedrawsTheSameFrameAtOnce) {
    CharacterRig* rig = MakeRig("Hero", true, 4);
    rig->SetState(CharacterRig::kRun);
    Engine::Step(kDt);
    Engine::Step(kDt);
    const std::string before = Shown(rig);
    ASSERT_EQ(before.rfind("Hero/DownRun", 0), 0u);
    rig->SetFacing(Facing::Up);
    // No step runs between the turn and this check, so the turn itself must redraw. Whatever
    // follows the old prefix is kept, which proves that the run goes on at the same frame instead
    // of starting over.
    EXPECT_EQ(Shown(rig), "Hero/UpRun" + before.substr(std::string("Hero/DownRun").size()));
}

TEST(CharacterRig, StopsRunningWhenTheStateGoesBackToIdle) {
    CharacterRig* rig = MakeRig("Hero", true, 4);
    rig->SetState(CharacterRig::kRun);
    Engine::Step(kDt);
    Engine::Step(kDt);
    // Being in Run first makes the later Idle a real change of state.
    EXPECT_TRUE(rig->animator()->IsInState("Run"));
    rig->SetState(CharacterRig::kIdle);
    Engine::Step(kDt);
    EXPECT_TRUE(rig->animator()->IsInState("Idle"));
    EXPECT_EQ(Shown(rig).rfind("Hero/DownIdle", 0), 0u);
}

// Rigs of one look share their frames; a blade's trail shows only on the rigs
// whose clip has one, whichever of them was made first.
TEST(CharacterRig, ATrailShowsOnlyWhereTheClipHasOne) {
    // The clips differ in nothing but fx, so any difference between the rigs comes from the trail.
    auto slash = [](bool fx) {
        return std::vector<combat::RigClip>{
            {.name = "Slash", .frames = 3, .fps = 14, .strike = 0.1f, .fx = fx}};
    };
    CharacterRig* plainFirst = MakeRig("Hero", true, 4, slash(false));
    CharacterRig* withTrail = MakeRig("Hero", true, 4, slash(true));
    CharacterRig* plainAfter = MakeRig("Hero", true, 4, slash(false));
    Engine::Step(kDt);
    // All three attacks start before the same step, so the rigs stay in time with each other.
    for (CharacterRig* rig : {plainFirst, withTrail, plainAfter})
        ASSERT_TRUE(rig->PlayAttack("Slash"));
    Engine::Step(kDt);
    // Gives null both when there is no child named Trail and when that child has no sprite; either
    // counts as no trail.
    auto trail = [](const CharacterRig* rig) -> const Sprite* {
        for (Transform* t : rig->transform().children())
            if (t->gameObject()->name == "Trail")
                return t->gameObject()->GetComponent<SpriteRenderer>()->sprite.get();
        return nullptr;
    };
    // Stops the test on null, since the next line reads the sprite's name.
    ASSERT_NE(trail(withTrail), nullptr);
    EXPECT_EQ(trail(withTrail)->name.rfind("Hero/DownSlashFx", 0), 0u) << trail(withTrail)->name;
    EXPECT_EQ(trail(plainFirst), nullptr);
    EXPECT_EQ(trail(plainAfter), nullptr);
    EXPECT_EQ(Shown(plainFirst).rfind("Hero/DownSlash", 0), 0u) << Shown(plainFirst);
    // Same look, same clip and same start, so a rig made after the one with the trail must show
    // the very same frame.
    EXPECT_EQ(Shown(plainAfter), Shown(plainFirst));
}

}  // namespace
