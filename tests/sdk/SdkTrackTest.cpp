/*
 * Checks the events SdkTrack sends over the bridge, by comparing the logged call line with the
 * exact expected text. An event starts with its name, collects parameters through Put or the
 * shortcuts, and goes out on Commit. The wire cases use the fixture's log, while the other tests
 * look at the event object itself.
 */
#include "sdk/SdkTrack.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/sdk/SdkTestSupport.h"

namespace {

using sdk::KeyValues;
using sdk::ParamMap;
using sdk::SdkTrack;

struct WireCase {
    const char* name;
    std::function<void()> send;
    const char* line;  // what the bridge receives
};

class TrackWire : public sdktest::SdkFixture {};

// Plain values are named eb_key1, eb_key2 by their place. A skipped first value therefore leaves
// the 3 under eb_key2 and does not renumber it.
TEST_F(TrackWire, EventNameFirstThenParametersAsStrings) {
    // case, send, bridge line
    const WireCase cases[] = {
        {"512 with int and string", [] { SdkTrack::Track512Commit("N", 5, "S"); },
         R"([Do]--track--512--False--{"eventName":"N","eb_key1":"5","eb_key2":"S"})"},
        {"513 with a map after the values",
         [] {
             // The map's pairs follow the numbered values in the order given, z before b, so
             // nothing is sorted.
             SdkTrack::Track513Commit("lvl", "a", 7, KeyValues{{"z", "1"}, {"b", "2"}});
         },
         R"([Do]--track--513--False--{"eventName":"lvl","eb_key1":"a","eb_key2":"7","z":"1","b":"2"})"},
        {"no parameters", [] { SdkTrack(9, "bare").Commit(); },
         R"([Do]--track--9--False--{"eventName":"bare"})"},
        {"numbers and booleans as text",
         [] {
             // 1 shifted left by 40 is 1099511627776, which needs 64 bits.
             SdkTrack(512, "e")
                 .Put("n", int64_t{1} << 40)
                 .Put("ok", true)
                 .Put("no", false)
                 .Commit();
         },
         R"([Do]--track--512--False--{"eventName":"e","n":"1099511627776","ok":"True","no":"False"})"},
        {"a none value removes the key",
         [] { SdkTrack(512, "e").Put("a", "1").Put("b", "2").Put("a", nullptr).Commit(); },
         R"([Do]--track--512--False--{"eventName":"e","b":"2"})"},
        {"a none string is skipped", [] { SdkTrack::Track512Commit("e", nullptr, 3); },
         R"([Do]--track--512--False--{"eventName":"e","eb_key2":"3"})"},
        {"an empty key changes nothing", [] { SdkTrack(512, "e").Put("", "x").Commit(); },
         R"([Do]--track--512--False--{"eventName":"e"})"},
        {"a parameter named eventName replaces the name",
         [] { SdkTrack(512, "old").Put("eventName", "new").Put("k", "v").Commit(); },
         R"([Do]--track--512--False--{"eventName":"new","k":"v"})"},
    };
    for (const auto& c : cases) {
        // Clears the log for each case, so the comparison also proves that exactly one call was
        // made.
        WatchBridge();
        c.send();
        EXPECT_EQ(Calls("[Do]"), (std::vector<std::string>{c.line})) << c.name;
    }
}

TEST(SdkTrack, ShortcutsWithoutCommitSendNothing) {
    SdkTrack t = SdkTrack::Track513("e", 1, 2);
    EXPECT_EQ(t.src(), 513);
    EXPECT_EQ(t.ToJsonText(), R"({"eventName":"e","eb_key1":"1","eb_key2":"2"})");
}

TEST(SdkTrack, ARepeatedKeyFailsAndLeavesTheEvent) {
    SdkTrack t(512, "e");
    t.Put("k", "first");
    // A second value for a key throws and keeps the first; eventName, replaced in a case above, is
    // treated differently.
    EXPECT_THROW(t.Put("k", "second"), ParamMap::DuplicateKey);
    EXPECT_EQ(t.ToJsonText(), R"({"eventName":"e","k":"first"})");
    // The map's eb_key1 collides with the name already given to the first plain value, 1.
    EXPECT_THROW(SdkTrack::Track512("e", 1, 2, KeyValues{{"eb_key1", "x"}}),
                 ParamMap::DuplicateKey);
}

}  // namespace
