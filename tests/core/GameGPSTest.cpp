/*
 * Exercises a static table of text values that is read as int, float, bool or string and stored as
 * one encrypted JSON text under the PlayerPrefs key "profile". Setters change the table in memory
 * at once. Save writes the profile only when the tutorial flag is set, and Authenticated or a
 * first Initialize reads it back. A profile that can't be read is copied to a "profile.corrupt"
 * key and the table starts empty. Lookups go through an index, which has to notice when SetData or
 * a load swaps the table.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/GameGPS.h"
#include "core/TutorialFlags.h"
#include "platform/crypto/AES.h"
#include "platform/crypto/B64X.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Config.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using core::DataState;
using core::GameGPS;

class GameGPSTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::PlayerPrefs::Open(dir.path() / "settings.db"); }
    void TearDown() override { platform::PlayerPrefs::Close(); }
    // What a second run of the game would read.
    void Restart() {
        // Saves first so that the settings reach the file. The table and isInit are static and
        // would outlive the closed database, so they are cleared by hand; otherwise a later read
        // could succeed without anything having been loaded.
        platform::PlayerPrefs::Save();
        platform::PlayerPrefs::Close();
        GameGPS::SetData({});
        GameGPS::isInit = false;
        platform::PlayerPrefs::Open(dir.path() / "settings.db");
    }
    testsupport::TempDir dir;
};

TEST_F(GameGPSTest, TypedReadsOfStoredText) {
    // One stored text with the result of each typed read. The int read needs the whole text to be
    // an integer, so "2.5" gives 0 as int but 2.5 as float, while the spaces around " -3 " are
    // accepted by both.
    struct Case {
        const char* stored;
        int asInt;      // GetInt with default 7
        float asFloat;  // GetFloat with default 7
        bool asBool;
    };
    // stored text, int, float, bool
    const Case cases[] = {
        {"4", 4, 4.0f, false},   {"1", 1, 1.0f, true},
        {"abc", 0, 0.0f, false},  // does not parse: 0, not the default
        {"2.5", 0, 2.5f, false}, {" -3 ", -3, -3.0f, false},
        {"", 0, 0.0f, false},
    };
    for (const Case& c : cases) {
        GameGPS::SetString("k", c.stored);
        // No row expects 7, so a read that wrongly fell back to the default would show up here.
        EXPECT_EQ(GameGPS::GetInt("k", 7), c.asInt) << c.stored;
        EXPECT_FLOAT_EQ(GameGPS::GetFloat("k", 7), c.asFloat) << c.stored;
        // The default is true on purpose: a false result must then come from the stored text. Of
        // these rows only "1" reads as true; "4" does not.
        EXPECT_EQ(GameGPS::GetBool("k", true), c.asBool) << c.stored;
        EXPECT_EQ(GameGPS::GetString("k"), c.stored);
    }
}

TEST_F(GameGPSTest, DefaultsAndTheEmptyKey) {
    EXPECT_EQ(GameGPS::GetInt("lvlGeneral", 1), 1);
    GameGPS::SetInt("lvlGeneral", 4);
    EXPECT_EQ(GameGPS::GetInt("lvlGeneral", 1), 4) << "no Save needed";
    GameGPS::SetBool("flag", true);
    // A bool is held as the number text, so true reads back as 1 through GetInt.
    EXPECT_EQ(GameGPS::GetInt("flag"), 1);
    // A write under the empty key is dropped, so the read below returns its default 9 and the
    // table keeps just the two entries lvlGeneral and flag.
    GameGPS::SetInt("", 5);
    EXPECT_FALSE(GameGPS::HasKey(""));
    EXPECT_EQ(GameGPS::GetInt("", 9), 9);
    EXPECT_EQ(GameGPS::Data().items.size(), 2u);
}

TEST_F(GameGPSTest, ExistingKeyKeepsItsPlaceNewKeyIsAppended) {
    GameGPS::SetInt("a", 1);
    GameGPS::SetInt("b", 2);
    GameGPS::SetInt("a", 3);
    ASSERT_EQ(GameGPS::Data().items.size(), 2u);
    EXPECT_EQ(GameGPS::Data().items[0].Key, "a");
    EXPECT_EQ(GameGPS::Data().items[1].Key, "b");
    // Data() shows entries as they are held, with Value encoded; the typed getters decode it.
    EXPECT_NE(GameGPS::Data().items[0].Value, "3") << "held scrambled in memory";
}

// The table is replaced whole from outside (a load, a test, a tool) and the
// lookup index behind it must follow: never another key's entry, never a key
// that has gone, never a duplicate appended.
struct StaleIndexCase {
    const char* name;
    // A plain function pointer, so the lambdas in the rows can't capture anything. They don't need
    // to, because the table they change is static.
    void (*change)();  // done to the table {a: 1, b: 2} behind the index
    const char* key;   // read, then written
    // What key reads after change() has run and before the test writes "new" to it, not its value
    // before the change.
    const char* before;
    const char* gone;  // a key that reads as absent afterwards
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const StaleIndexCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds a table in the form SetData expects: keys plain, values encoded. Order and repeated keys
// are kept as given, which the row with a key held twice depends on.
DataState Table(std::initializer_list<std::pair<const char*, const char*>> entries) {
    DataState t;
    for (auto [k, v] : entries) t.items.push_back({k, platform::B64X::Encode(v)});
    return t;
}

// GameGPSTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class GameGPSStaleIndex : public GameGPSTest,
                          public ::testing::WithParamInterface<StaleIndexCase> {};

TEST_P(GameGPSStaleIndex, ReadsAndWritesFindTheirOwnKey) {
    const StaleIndexCase& c = GetParam();
    GameGPS::SetString("a", "1");
    GameGPS::SetString("b", "2");
    // This read uses the index on the old table, a at 0 and b at 1, before change() swaps the
    // table underneath it.
    ASSERT_EQ(GameGPS::GetString("a"), "1");
    c.change();

    EXPECT_EQ(GameGPS::GetString(c.key), c.before);
    EXPECT_TRUE(GameGPS::HasKey(c.key));
    EXPECT_FALSE(GameGPS::HasKey(c.gone));
    GameGPS::SetString(c.key, "new");
    EXPECT_EQ(GameGPS::GetString(c.key), "new");
    EXPECT_EQ(GameGPS::Data().items.size(), 2u) << "no duplicate appended";
}

// name, change of the table, key, its value after the change, a key now absent
INSTANTIATE_TEST_SUITE_P(
    Cases, GameGPSStaleIndex,
    ::testing::Values(StaleIndexCase{"SameSizeTableReplaced",
                                     [] {
                                         // Still two entries, so comparing sizes would reveal
                                         // nothing. The old position of b is 1, where c with "30"
                                         // now sits; b has to be found at 0.
                                         GameGPS::SetData(Table({{"b", "20"}, {"c", "30"}}));
                                     },
                                     "b", "20", "a"},
                      StaleIndexCase{"KeyRenamedInACopy",
                                     [] {
                                         // Only the key of entry 0 changes and its encoded value
                                         // stays, so c reads "1" and a is gone.
                                         DataState t = GameGPS::Data();
                                         t.items[0].Key = "c";
                                         GameGPS::SetData(std::move(t));
                                     },
                                     "c", "1", "a"},
                      StaleIndexCase{"KeyHeldTwiceFirstWins",
                                     [] {
                                         // The old index has b at position 1, which would give
                                         // "21". A correct lookup finds the first entry and gives
                                         // "20".
                                         GameGPS::SetData(Table({{"b", "20"}, {"b", "21"}}));
                                     },
                                     "b", "20", "a"},
                      StaleIndexCase{"SameSizeTableAfterClassReset",
                                     [] {
                                         // The class reset comes between the two tables. The new
                                         // one again has two entries, with a moved from position 0
                                         // to 1, so an index that outlived the reset would lead a
                                         // to the entry of x.
                                         platform::ClassState::ResetAll();
                                         GameGPS::SetData(Table({{"x", "8"}, {"a", "9"}}));
                                     },
                                     "a", "9", "b"},
                      StaleIndexCase{"StoredProfileLoaded",
                                     [] {
                                         // Takes the load path: {c, b} is written as the stored
                                         // profile, the old table is put back, and Authenticated
                                         // then replaces it from storage. A failing ASSERT_TRUE
                                         // leaves only this lambda; the checks in the test body
                                         // still run.
                                         const DataState before = GameGPS::Data();
                                         GameGPS::SetData(Table({{"c", "30"}, {"b", "20"}}));
                                         ASSERT_TRUE(GameGPS::WriteProfile());
                                         GameGPS::SetData(before);
                                         GameGPS::Authenticated();
                                     },
                                     "b", "20", "a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameGPSTest, AKeyDroppedByAReplacementIsAddedAgainAtTheEnd) {
    GameGPS::SetString("a", "1");
    GameGPS::SetString("b", "2");
    GameGPS::SetData(Table({{"b", "2"}}));
    EXPECT_FALSE(GameGPS::HasKey("a"));
    EXPECT_EQ(GameGPS::GetInt("a", 7), 7);

    // a is no longer in the table, so this write appends it behind b. The next write finds b at
    // position 0 and changes it in place, which gives the order b, a.
    GameGPS::SetString("a", "3");
    GameGPS::SetString("b", "4");
    ASSERT_EQ(GameGPS::Data().items.size(), 2u);
    EXPECT_EQ(GameGPS::Data().items[0].Key, "b");
    EXPECT_EQ(GameGPS::Data().items[1].Key, "a");
    EXPECT_EQ(GameGPS::GetString("a"), "3");
    EXPECT_EQ(GameGPS::GetString("b"), "4");
}

TEST_F(GameGPSTest, SaveWaitsForTheTutorialThenRoundTripsAcrossRuns) {
    GameGPS::SetInt("lvlGeneral", 4);
    GameGPS::SetString("name", "Frodo «ü»");
    // With the tutorial flag unset, Save leaves "profile" unwritten, but the values stay in the
    // table for the second Save below.
    GameGPS::Save();
    EXPECT_FALSE(platform::PlayerPrefs::HasKey("profile")) << "tutorial not finished";

    core::TutorialFlags::isOverTut = true;
    GameGPS::Save();
    // Writing the profile turns values into plain text for the JSON only; the held table must
    // still decode correctly afterwards.
    EXPECT_EQ(GameGPS::GetString("name"), "Frodo «ü»");

    // The stored form: AES of the compact JSON with plain values.
    std::string json = platform::AES::Decrypt(platform::PlayerPrefs::GetString("profile"),
                                              platform::Config::GetString("save.profile_key"));
    EXPECT_NE(
        json.find(
            R"("items":[{"Key":"lvlGeneral","Value":"4"},{"Key":"name","Value":"Frodo «ü»"}])"),
        std::string::npos)
        << json;
    // Checks that realtimeSinceStartup is the first member. Only its name is compared and the
    // number is left open.
    EXPECT_EQ(json.rfind(R"({"realtimeSinceStartup":)", 0), 0u);

    Restart();
    std::string said;
    // Restart cleared isInit, so this call loads the stored profile and reports through the
    // callback. The first argument is false, and the message expected is the one for starting
    // without a network.
    GameGPS::Initialize(
        false, [&](const std::string& t) { said = t; }, nullptr);
    EXPECT_EQ(said, "Запуск без подключения к сети.");
    EXPECT_EQ(GameGPS::GetInt("lvlGeneral", 1), 4);
    EXPECT_EQ(GameGPS::GetString("name"), "Frodo «ü»");

    // Emptied so that a callback from the second call would be noticed.
    said.clear();
    GameGPS::Initialize(
        false, [&](const std::string& t) { said = t; }, nullptr);
    EXPECT_TRUE(said.empty()) << "a second Initialize neither reloads nor calls back";
}

TEST_F(GameGPSTest, TextThatIsNotUtf8IsStillSaved) {
    core::TutorialFlags::isOverTut = true;
    GameGPS::SetInt("lvlGeneral", 4);
    // The byte C3 opens a two-byte UTF-8 character, and here nothing follows it. The JSON library
    // throws on such text by default, which would lose the whole profile and not just this name.
    GameGPS::SetString("name", "cut mid-letter \xC3");
    GameGPS::Save();
    ASSERT_TRUE(platform::PlayerPrefs::HasKey("profile"));
    Restart();
    GameGPS::Authenticated();
    EXPECT_EQ(GameGPS::GetInt("lvlGeneral", 1), 4);
    // Only the part before the broken byte is compared, because that byte is replaced when the
    // JSON is written.
    EXPECT_EQ(GameGPS::GetString("name").rfind("cut mid-letter ", 0), 0u);
}

TEST_F(GameGPSTest, UnreadableProfileIsKeptAsideAndTheGameStartsEmpty) {
    // rows: stored "profile" text
    const char* bad[] = {"not base64 !!", "AAAA", "c29tZSBqdW5r"};
    for (const char* text : bad) {
        // Also removes the "profile.corrupt" copy of the previous row, so every text can be
        // expected under that first name.
        platform::PlayerPrefs::DeleteAll();
        platform::PlayerPrefs::SetString("profile", text);
        testsupport::LogCapture log;
        GameGPS::SetData({});
        // An entry from before the load. It must vanish, which shows that a failed load empties
        // the table and does not leave old values in it.
        GameGPS::SetInt("leftover", 1);
        GameGPS::Authenticated();
        EXPECT_TRUE(GameGPS::Data().items.empty()) << text;
        EXPECT_FALSE(GameGPS::HasKey("leftover")) << text;
        EXPECT_EQ(platform::PlayerPrefs::GetString("profile.corrupt"), text);
        EXPECT_TRUE(log.ContainsError("profile.corrupt")) << text;
    }
}

TEST_F(GameGPSTest, ASecondCorruptProfileDoesNotOverwriteTheFirst) {
    // The first name is already taken by another text, so the new copy has to go under a longer
    // key that starts with "profile.corrupt.".
    platform::PlayerPrefs::SetString("profile.corrupt", "first");
    platform::PlayerPrefs::SetString("profile", "second!!");
    GameGPS::Authenticated();
    EXPECT_EQ(platform::PlayerPrefs::GetString("profile.corrupt"), "first");
    bool found = false;
    // The end of the key isn't fixed, so it is searched by prefix. The final dot in the prefix
    // keeps the first copy out of the search.
    for (auto& k : platform::PlayerPrefs::Keys())
        if (k.rfind("profile.corrupt.", 0) == 0)
            found = platform::PlayerPrefs::GetString(k) == "second!!";
    EXPECT_TRUE(found);
}

TEST_F(GameGPSTest, SaveRunsTheSavedHooksAfterWritingTheProfile) {
    core::TutorialFlags::isOverTut = true;
    bool profileThere = false;
    // The hook looks for the key at the moment it runs, so it records true only if Save had
    // already written the profile.
    GameGPS::onSaved.push_back([&] { profileThere = platform::PlayerPrefs::HasKey("profile"); });
    GameGPS::Save();
    EXPECT_TRUE(profileThere);
}

}  // namespace

namespace {

TEST_F(GameGPSTest, TheSameCorruptProfileOnEveryStartIsKeptOnce) {
    platform::PlayerPrefs::SetString("profile", "still broken!!");
    // Three starts over the same stored text must leave one copy, or every launch with a damaged
    // profile would add another.
    for (int start = 0; start < 3; ++start) core::GameGPS::Authenticated();
    int copies = 0;
    // Without a final dot the prefix matches both "profile.corrupt" and the longer names, so all
    // copies are counted.
    for (auto& k : platform::PlayerPrefs::Keys())
        if (k.rfind("profile.corrupt", 0) == 0) ++copies;
    EXPECT_EQ(copies, 1);
    // Two further texts make 1 + 2 = 3 copies. They arrive within moments of each other, so a key
    // told apart by the second alone would let one overwrite the other.
    platform::PlayerPrefs::SetString("profile", "broken otherwise!!");
    core::GameGPS::Authenticated();
    platform::PlayerPrefs::SetString("profile", "and a third way!!");
    core::GameGPS::Authenticated();
    copies = 0;
    for (auto& k : platform::PlayerPrefs::Keys())
        if (k.rfind("profile.corrupt", 0) == 0) ++copies;
    EXPECT_EQ(copies, 3) << "different texts in the same second each keep a copy";
}

}  // namespace

namespace {

struct StoredTextCase {
    const char* name;
    float realtime;
    std::vector<std::pair<std::string, std::string>> items;  // plain values
};

// Needs no settings database: the test sets the table and compares ToJson() directly, without
// saving.
class GameGPSStoredText : public ::testing::TestWithParam<StoredTextCase> {};

// The stored JSON is written member by member; its bytes must stay those of the
// document the JSON library writes, or stored profiles would change form.
TEST_P(GameGPSStoredText, IsTheLibrarysCompactDocument) {
    const StoredTextCase& c = GetParam();
    DataState table;
    table.realtimeSinceStartup = c.realtime;
    for (const auto& [key, value] : c.items)
        table.items.push_back({key, platform::B64X::Encode(value)});
    GameGPS::SetData(std::move(table));

    // ordered_json keeps members in the order they are added. The plain json type sorts them and
    // would put items before realtimeSinceStartup.
    nlohmann::ordered_json doc;
    // Goes through text so that the document holds the short number. Widened directly, 0.1f would
    // be written as 0.10000000149011612.
    doc["realtimeSinceStartup"] = std::stod(GameGPS::FormatFloat(c.realtime));
    doc["items"] = nlohmann::ordered_json::array();
    for (const auto& [key, value] : c.items) {
        nlohmann::ordered_json e;
        e["Key"] = key;
        e["Value"] = value;
        doc["items"].push_back(std::move(e));
    }
    // The arguments ask for compact output with non-ASCII letters left as they are, and for U+FFFD
    // in place of invalid UTF-8 where the default would throw.
    EXPECT_EQ(GameGPS::ToJson(),
              doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// The rows cover an empty table, escapes, control characters, non-ASCII keys and invalid UTF-8: a
// three-byte character cut after two bytes, a lone FF, a C3 followed by an ordinary bracket, and
// an encoded surrogate.
INSTANTIATE_TEST_SUITE_P(
    GameGPS, GameGPSStoredText,
    ::testing::Values(
        // name, realtimeSinceStartup, items (key, plain value)
        StoredTextCase{"Empty", 0, {}}, StoredTextCase{"Fraction", 0.1f, {{"a", "1"}}},
        StoredTextCase{"Large", 123456.789f, {{"lvlGeneral", "12"}, {"gold", "-3"}}},
        StoredTextCase{"Escapes",
                       2,
                       {{"q\"uote", "back\\slash"},
                        {"tab\t", "line\nfeed\r\b\f"},
                        {"ctl\x01\x1f", "del\x7f"}}},
        StoredTextCase{"Unicode", 1, {{"имя", "golden ★ sword"}, {"", ""}}},
        StoredTextCase{
            "NotUtf8", 1, {{"cut\xe2\x98", "lone\xff byte"}, {"\xc3(", "\xed\xa0\x80"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
