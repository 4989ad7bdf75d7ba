/*
 * Checks how queued input events turn into per-frame state. Tests feed key, text, pointer, scroll
 * and touch events, call BeginFrame to take them in, then query Input for what that frame shows.
 * Edges such as down, up, typed text and scroll last one frame, while held keys and fingers
 * persist until released. Input is reached through static calls and the tests do no reset of their
 * own, so state belongs to the process and not to a test.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

using platform::Input;
using platform::KeyCode;
using platform::Touch;
using platform::TouchPhase;
using platform::Vec2;

namespace {

// Expected answers for one key in one frame. Cases fill it by position, so the order held, down,
// up matters.
struct KeyFrame {
    bool held, down, up;
};

void ExpectKey(KeyCode k, KeyFrame want, int frame) {
    EXPECT_EQ(Input::GetKey(k), want.held) << "frame " << frame;
    EXPECT_EQ(Input::GetKeyDown(k), want.down) << "frame " << frame;
    EXPECT_EQ(Input::GetKeyUp(k), want.up) << "frame " << frame;
}

}  // namespace

// Held and down are both true in the frame of the press, and held is already false in the frame
// that reports up. Each edge is gone at the next BeginFrame even when nothing new was fed.
TEST(InputKeys, PressHoldRelease) {
    Input::FeedKey(KeyCode::W, true);
    Input::BeginFrame();
    ExpectKey(KeyCode::W, {true, true, false}, 0);
    ExpectKey(KeyCode::S, {false, false, false}, 0);
    Input::BeginFrame();
    ExpectKey(KeyCode::W, {true, false, false}, 1);
    Input::FeedKey(KeyCode::W, false);
    Input::BeginFrame();
    ExpectKey(KeyCode::W, {false, false, true}, 2);
    Input::BeginFrame();
    ExpectKey(KeyCode::W, {false, false, false}, 3);
}

TEST(InputKeys, QuickTapFedTogetherShowsDownThenUp) {
    // Press and release arrive in one pump: the press must not be lost.
    Input::FeedKey(KeyCode::Space, true);
    Input::FeedKey(KeyCode::Space, false);
    Input::FeedKey(KeyCode::A, true);  // waits behind the release, keeping order
    Input::BeginFrame();
    ExpectKey(KeyCode::Space, {true, true, false}, 0);
    ExpectKey(KeyCode::A, {false, false, false}, 0);
    // Nothing is fed in between: this call takes in what the first frame left queued. The release
    // of Space could not share a frame with its own press, and A had to stay behind it, so both
    // show up now.
    Input::BeginFrame();
    ExpectKey(KeyCode::Space, {false, false, true}, 1);
    ExpectKey(KeyCode::A, {true, true, false}, 1);
}

TEST(InputKeys, RepeatedDownAndOutOfRangeCodesAreHarmless) {
    Input::FeedKey(KeyCode::D, true);
    Input::FeedKey(KeyCode::D, true);  // duplicate press changes nothing
    // Feeding a code outside the enum has to be ignored, and reading it back below must give
    // false. None and Count are checked as the special values that are not keys.
    Input::FeedKey(static_cast<KeyCode>(9999), true);
    Input::BeginFrame();
    ExpectKey(KeyCode::D, {true, true, false}, 0);
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(9999)));
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_FALSE(Input::GetKey(KeyCode::Count));
}

// Releasing everything runs through a normal frame instead of wiping the state: the key and button
// report up, and the finger is reported once as Canceled. Code waiting for an up edge therefore
// still gets it. The following frame is empty.
TEST(InputKeys, ReleaseAllReleasesHeldKeysButtonsAndFingers) {
    Input::FeedKey(KeyCode::A, true);
    Input::FeedPointer({5, 5}, 0, true);
    Input::BeginFrame();
    Input::FeedTouch(3, TouchPhase::Began, {1, 1});
    Input::BeginFrame();
    Input::FeedReleaseAll();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // One touch, not two: mouse button 0 was held as well, but the real finger takes the place of
    // the mouse touch.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Input::BeginFrame();
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputKeys, NamesRoundTrip) {
    // Walks every value from 1 up to Count, so a key added before Count is covered at once. It
    // fails if its name does not map back, or if two codes share a name.
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
        auto code = static_cast<KeyCode>(i);
        EXPECT_EQ(platform::KeyCodeFromName(platform::KeyCodeName(code)), code) << i;
    }
    EXPECT_EQ(platform::KeyCodeFromName("NoSuchKey"), KeyCode::None);
}

// Backspace and Return add characters to the same string as typed text, in feed order. The
// repeated Backspace adds a second \b although the key is already down. The string covers one
// frame and is empty in the next.
TEST(InputText, TypedTextKeepsBackspaceAndReturnInOrder) {
    Input::FeedText("ab");
    Input::FeedKey(KeyCode::Backspace, true);
    Input::FeedKey(KeyCode::Backspace, true, /*repeat=*/true);
    Input::FeedText("é");
    Input::FeedKey(KeyCode::Return, true);
    Input::BeginFrame();
    EXPECT_EQ(Input::inputString(), "ab\b\bé\n");
    Input::BeginFrame();
    EXPECT_EQ(Input::inputString(), "");
}

TEST(InputPointer, ButtonsAndPositionInScreenPixels) {
    EXPECT_FALSE(Input::mousePresent());
    Input::FeedPointer({100, 50});
    Input::FeedPointer({120, 60}, 1, true);
    Input::FeedPointer({120, 60}, 7, true);  // unknown button: ignored
    // Scroll steps within a frame add up, here 1 + 2 = 3, whereas for position the last event
    // wins.
    Input::FeedScroll({0, 1});
    Input::FeedScroll({0, 2});
    Input::BeginFrame();
    EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, 3}));
    EXPECT_TRUE(Input::mousePresent());
    EXPECT_EQ(Input::mousePosition(), (Vec2{120, 60}));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(7));
    // The right button is not a touch.
    EXPECT_EQ(Input::touchCount(), 0);
    Input::BeginFrame();
    EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{}));
}

// Mouse button 0 as touch 0, frame by frame.
struct MouseTouchCase {
    // Used as the test name suffix, so it must be unique and hold just letters, digits and
    // underscores.
    const char* name;
    std::vector<std::pair<Vec2, int>> feed;  // per frame: position, -1 move / 0 up / 1 down
    // Needs as many entries as feed, since the loop runs over feed and uses the same index here.
    std::vector<int> phases;                 // per frame: expected phase, -1 no touch
};

class InputMouseAsTouch : public testing::TestWithParam<MouseTouchCase> {};

TEST_P(InputMouseAsTouch, Phases) {
    const auto& c = GetParam();
    for (size_t f = 0; f < c.feed.size(); ++f) {
        auto [pos, action] = c.feed[f];
        // A negative action sends a move without a button, which leaves button 0 as it was.
        if (action < 0)
            Input::FeedPointer(pos);
        else
            Input::FeedPointer(pos, 0, action == 1);
        Input::BeginFrame();
        if (c.phases[f] < 0) {
            EXPECT_EQ(Input::touchCount(), 0) << "frame " << f;
            continue;
        }
        ASSERT_EQ(Input::touchCount(), 1) << "frame " << f;
        EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
        EXPECT_TRUE(Input::GetTouch(0).fromMouse);
        EXPECT_EQ(static_cast<int>(Input::GetTouch(0).phase), c.phases[f]) << "frame " << f;
        EXPECT_EQ(Input::GetTouch(0).position, pos);
    }
}

// Phases are kept as ints so that -1 can stand beside them for a frame without a touch.
constexpr int kB = static_cast<int>(TouchPhase::Began);
constexpr int kM = static_cast<int>(TouchPhase::Moved);
constexpr int kS = static_cast<int>(TouchPhase::Stationary);
constexpr int kE = static_cast<int>(TouchPhase::Ended);

// In the drag case, the press at (1,1) gives Began, the same position again gives Stationary, and
// the move to (9,4) gives Moved. The release still counts as a touch, with phase Ended, and the
// fifth frame has none. Moving without a press never creates a touch.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputMouseAsTouch,
    testing::Values(
        // name, feed per frame, phases per frame
        MouseTouchCase{"hover_is_no_touch", {{{1, 1}, -1}, {{2, 2}, -1}}, {-1, -1}},
        MouseTouchCase{"press_hold_drag_release",
                       {{{1, 1}, 1}, {{1, 1}, -1}, {{9, 4}, -1}, {{9, 4}, 0}, {{9, 4}, -1}},
                       {kB, kS, kM, kE, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputTouches, SeveralFingersWithPhasesAndDeltas) {
    Input::FeedTouch(1, TouchPhase::Began, {10, 10});
    Input::FeedTouch(2, TouchPhase::Began, {500, 300});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    Input::FeedTouch(1, TouchPhase::Moved, {15, 10});
    // Two moves in one frame merge into one: the delta runs from the previous frame's position,
    // (10,10) to (20,12), giving (10,2). Finger 2 sends nothing and turns Stationary.
    Input::FeedTouch(1, TouchPhase::Moved, {20, 12});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{10, 2}));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    // An ended finger stays in the list for one more frame, at its final position, and is dropped
    // by the next BeginFrame.
    Input::FeedTouch(2, TouchPhase::Ended, {505, 300});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).position, (Vec2{505, 300}));
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a default touch
}

// The end is held back a frame so that Began is not lost, as with a quick key tap. Both frames
// report one touch.
TEST(InputTouches, TapWithinOneFrameBeginsThenEnds) {
    Input::FeedTouch(4, TouchPhase::Began, {1, 1});
    Input::FeedTouch(4, TouchPhase::Ended, {1, 1});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

// The held mouse button would count as a touch by itself, but finger 7 replaces it. Moved or Ended
// for a finger that never began does not create one, so the count stays at 1.
TEST(InputTouches, RealFingerHidesTheMouseTouchAndUnknownFingersAreIgnored) {
    Input::FeedPointer({3, 3}, 0, true);
    Input::FeedTouch(7, TouchPhase::Began, {50, 50});
    Input::FeedTouch(8, TouchPhase::Moved, {1, 1});  // never began
    Input::FeedTouch(9, TouchPhase::Ended, {1, 1});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
}

namespace {
// Records one entry per Update, so the vector shows both how often it ran and which frame saw the
// press.
struct KeyReader : platform::Component {
    std::vector<bool> seen;
    void Update() override { seen.push_back(Input::GetKeyDown(KeyCode::M)); }
};
}  // namespace

// The test never calls BeginFrame, so Step has to take in the queued events before it runs Update.
// The second step sees no down edge, yet the key remains held because no release was fed.
TEST(InputEngine, EventsFedBeforeAFrameAreSeenByThatFrameOnly) {
    auto* reader = platform::GameObject::Create("reader")->AddComponent<KeyReader>();
    Input::FeedKey(KeyCode::M, true);
    platform::Engine::Step(1.0f / 60);
    platform::Engine::Step(1.0f / 60);
    EXPECT_EQ(reader->seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Input::GetKey(KeyCode::M));
}
