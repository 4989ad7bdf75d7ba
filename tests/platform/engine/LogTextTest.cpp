/*
 * Feeds byte strings to the log helpers and compares the text that comes out. Control characters,
 * direction marks and broken UTF-8 must become visible escapes, while readable text passes
 * unchanged. A table drives the plain escaping cases; the other tests cover the size limit, with
 * and without escaping, and JSON that must still parse to the same document.
 */
#include "platform/engine/LogText.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using platform::log::Escaped;

struct EscapeCase {
    const char* name;
    std::string text;
    std::string logged;
};

class LogTextEscape : public testing::TestWithParam<EscapeCase> {};

TEST_P(LogTextEscape, WritesControlsAsEscapes) {
    EXPECT_EQ(Escaped(GetParam().text), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, LogTextEscape,
    testing::Values(
        // name, outside text, as logged
        EscapeCase{"PlainTextStays", "code 503: busy", "code 503: busy"},
        EscapeCase{"ForgedLogLine", "ok\n[12:00:00.000] [error] forged\r",
                   "ok\\n[12:00:00.000] [error] forged\\r"},
        EscapeCase{"TerminalEscape", "\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        EscapeCase{"TabNulAndDel", std::string("a\tb\0c\x7f", 6), "a\\tb\\x00c\\x7f"},
        EscapeCase{"JsonAndBackslashesStay", R"({"m":"a\"b\\n"})", R"({"m":"a\"b\\n"})"},
        EscapeCase{"ChineseAndEmojiStay", "请求失败 \xF0\x9F\x8E\xAE", "请求失败 \xF0\x9F\x8E\xAE"},
        // U+009B is a one-character CSI for terminals that read C1 controls.
        EscapeCase{"C1Control",
                   "\xC2\x9B"
                   "2J",
                   "\\u009b2J"},
        EscapeCase{"LineSeparator",
                   "a\xE2\x80\xA8"
                   "b",
                   "a\\u2028b"},
        EscapeCase{"DirectionOverride",
                   "user\xE2\x80\xAE"
                   "gpj.exe",
                   "user\\u202egpj.exe"},
        EscapeCase{"NotUtf8", "caf\xE9 \xC0\xAF \xED\xA0\x80",
                   "caf\\xe9 \\xc0\\xaf \\xed\\xa0\\x80"},
        EscapeCase{"CutSequence", "ab\xE4\xB8", "ab\\xe4\\xb8"}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

// The limit applies to the escaped output, but the reported size is that of the input: "abc\n" has
// 4 bytes, yet its escaped form needs 5, so the newline is dropped whole.
TEST(LogText, LongTextIsCutAtACharacterWithItsSize) {
    struct Case {
        const char* name;
        std::string text;
        size_t limit;
        std::string logged;
    };
    const std::vector<Case> cases = {
        // name, text, limit, as logged
        {"FitsExactly", "abcd", 4, "abcd"},
        {"OneOver", "abcde", 4, "abcd ...[cut, 5 bytes in all]"},
        {"NeverHalfACharacter", "ab请求", 4, "ab ...[cut, 8 bytes in all]"},
        {"NeverHalfAnEscape", "abc\n", 4, "abc ...[cut, 4 bytes in all]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Escaped(c.text, c.limit), c.logged);
    }
    const std::string huge(10'000'000, '\x1b');
    std::string logged = Escaped(huge);
    // The notice for this input takes 32 bytes, so 40 leaves room for it beyond the limit.
    EXPECT_LE(logged.size(), platform::log::kEscapedLimit + 40);
    EXPECT_EQ(logged.find('\x1b'), std::string::npos);
    EXPECT_NE(logged.find("10000000 bytes in all"), std::string::npos);
}

TEST(LogText, CutLeavesTheEscapingToAnotherWriter) {
    // Here the newline stays raw and counts as one byte. The next character would end at byte 6,
    // past the limit of 4, so the cut falls before it.
    EXPECT_EQ(platform::log::Cut("ab\n请求", 4), "ab\n ...[cut, 9 bytes in all]");
    EXPECT_EQ(platform::log::Cut("ab\n", 4), "ab\n");
}

TEST(LogText, TerminalSafeJsonIsTheSameDocument) {
    const nlohmann::json doc = {{"message",
                                 "csi\xC2\x9B"
                                 "2J del\x7f rtl\xE2\x80\xAE ls\xE2\x80\xA8 esc\x1b 请求"},
                                {"list", {1, "two"}}};
    // An indent of -1 gives compact JSON; 2 adds real line breaks between tokens, which must not
    // be turned into escapes or the text would no longer parse.
    for (int indent : {-1, 2}) {
        const std::string safe = platform::log::TerminalSafeJson(doc.dump(indent));
        EXPECT_EQ(nlohmann::json::parse(safe), doc);
        for (const char* raw : {"\xC2\x9B", "\x7f", "\xE2\x80\xAE", "\xE2\x80\xA8", "\x1b"})
            EXPECT_EQ(safe.find(raw), std::string::npos) << safe;
        EXPECT_NE(safe.find("请求"), std::string::npos);
    }
}

}  // namespace
