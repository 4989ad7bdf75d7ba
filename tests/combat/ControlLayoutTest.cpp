// The stored layout of the battle controls: what it writes, what it accepts back,
// and how a control is kept on the screen.

#include <gtest/gtest.h>

#include <string>

#include "combat/ControlLayout.h"
#include "core/PlayerPrefsMgr.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using combat::ControlLayout;
using combat::ControlLayoutView;
using combat::ControlPlace;
using platform::Rect;
using platform::Vec2;

// The comparison is with the layout as Set kept it, not with the literals, so it covers the flag,
// both places and a negative, fractional offset.
TEST(ControlLayout, ATextItWroteReadsBackTheSame) {
    ControlLayout a;
    a.floatingJoystick = true;
    a.Set("Joystick", {{120, -40.5f}, 1.4f});
    a.Set("Slot3", {{-10, 60}, 0.8f});
    ControlLayout b;
    ASSERT_TRUE(b.FromJson(a.ToJson()));
    EXPECT_EQ(a, b);
    EXPECT_EQ(b.Get("Basic"), ControlPlace{}) << "a control left out stays home";
}

TEST(ControlLayout, PlacesAreKeptWithinTheirLimits) {
    ControlLayout l;
    // One offset is far too high and the other far too low, so a single call reaches both ends of
    // the offset range and the upper end of the scale.
    l.Set("Basic", {{1e9f, -1e9f}, 9});
    EXPECT_EQ(l.Get("Basic"), (ControlPlace{{ControlLayout::kMaxOffset, -ControlLayout::kMaxOffset},
                                            ControlLayout::kMaxScale}));
    l.Set("Basic", {{0, 0}, 0.01f});
    EXPECT_EQ(l.Get("Basic").scale, ControlLayout::kMinScale);
    // Taken after the clamped writes, so the comparison covers the whole layout and not only the
    // unknown name.
    const ControlLayout before = l;
    l.Set("Potion", {{5, 5}, 1.5f});
    EXPECT_EQ(l, before) << "an unknown control changes nothing";
}

// Adds nothing of its own: it only carries the text as the parameter.
class StoredText : public testing::TestWithParam<const char*> {};

// Texts that are no layout: each leaves the layout as it was.
TEST_P(StoredText, IsRefusedAndChangesNothing) {
    ControlLayout l;
    // A place away from home is set first, so a reader that cleared the layout, or applied part of
    // the text before failing, would show in the comparison.
    l.Set("MapButton", {{3, 4}, 1.2f});
    const ControlLayout before = l;
    EXPECT_FALSE(l.FromJson(GetParam()));
    EXPECT_EQ(l, before);
}

// The cases move inward: text cut short, JSON whose root is no object, members of the wrong type,
// then a place with two numbers instead of three, with a string as its third, or written as an
// object.
INSTANTIATE_TEST_SUITE_P(NotALayout, StoredText,
                         testing::Values("", "{", "[]", "42", R"({"floating":"yes"})",
                                         R"({"controls":[]})", R"({"controls":{"Joystick":[1,2]}})",
                                         R"({"controls":{"Joystick":[1,2,"x"]}})",
                                         R"({"controls":{"Joystick":{"x":1}}})"));

TEST(ControlLayout, ATooLongStoredTextIsNoLayout) {
    // The text is a well-formed layout and trailing spaces are legal in JSON, so its length alone
    // can be the reason for the refusal.
    std::string text = R"({"floating":true,"controls":{}})";
    text.append(ControlLayout::kMaxStoredBytes, ' ');
    ControlLayout l;
    EXPECT_FALSE(l.FromJson(text));
}

TEST(ControlLayout, AnUnreadableStoredLayoutGivesHomeAndIsLeftAsItWas) {
    // The directory is new, so the first Load finds nothing stored and gives the home layout.
    testsupport::TempDir dir;
    platform::PlayerPrefs::Open(dir.path() / "settings.db");
    EXPECT_EQ(ControlLayout::Load(), ControlLayout{});
    core::PlayerPrefsMgr::SetString(ControlLayout::kKey, "{\"controls\":");
    // Capture starts after the first Load, so the message has to come from reading the broken
    // text.
    testsupport::LogCapture log;
    EXPECT_EQ(ControlLayout::Load(), ControlLayout{});
    EXPECT_TRUE(log.Contains("the stored layout cannot be read"));
    EXPECT_EQ(core::PlayerPrefsMgr::GetString(ControlLayout::kKey), "{\"controls\":");

    ControlLayout mine;
    mine.Set("Slot1", {{-30, 12}, 1.25f});
    // Read just before Store and compared as a difference, because the counter is shared by the
    // whole process and need not start at zero.
    const int before = ControlLayout::revision();
    mine.Store();
    EXPECT_EQ(ControlLayout::revision(), before + 1);
    EXPECT_EQ(ControlLayout::Load(), mine);
    // Closed while the directory still exists, as dir is removed only when the test ends. The
    // checks above are all EXPECT, so a failed one does not skip this line.
    platform::PlayerPrefs::Close();
}

struct InsideCase {
    const char* what;
    Rect control;
    Vec2 expected;
};

class KeepInside : public testing::TestWithParam<InsideCase> {};

TEST_P(KeepInside, MovesTheControlBackOntoTheArea) {
    // The area does not start at zero: it spans x 10 to 1010 and y 20 to 620. Arithmetic that
    // forgot the origin would fail the cases.
    const Rect area{10, 20, 1000, 600};
    const Vec2 got = ControlLayoutView::KeepInside(GetParam().control, area);
    EXPECT_EQ(got, GetParam().expected) << GetParam().what;
}

// The larger y is the top here. For the top edge, 600 + 50 = 650 passes 620 by 30, hence -30. A
// control too wide to fit is centred: its middle is 0 + 600 = 600, the area's is 510, hence -90.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeepInside,
    testing::Values(
        //          what                    control rect (x, y, w, h)    offset added
        InsideCase{"inside", {100, 100, 50, 50}, {0, 0}},
        InsideCase{"over the left edge", {-40, 100, 50, 50}, {50, 0}},
        InsideCase{"over the top edge", {100, 600, 50, 50}, {0, -30}},
        InsideCase{"past the bottom-right", {990, 0, 50, 50}, {-30, 20}},
        InsideCase{"wider than the area", {0, 100, 1200, 50}, {-90, 0}}));

}  // namespace
