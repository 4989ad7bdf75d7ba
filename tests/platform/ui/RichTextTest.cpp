/*
 * Checks the rich text parser: markup goes in with a base style, and a list of runs comes out,
 * each with its text and its complete style. The cases also pin down what is not markup, since a
 * tag that is unknown, malformed or unpaired has to stay visible as text. Stripping tags and
 * parsing colour values are tested separately at the end.
 */
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

using platform::Color;
using platform::RichText;
using platform::TextRun;
using platform::TextStyle;

namespace {

const TextStyle kBase{Color::White(), 20, false, false};

// Copies the base style, so a coloured run is expected to keep its size and weight.
TextStyle WithColor(Color c) {
    TextStyle s = kBase;
    s.color = c;
    return s;
}

struct RichCase {
    const char* name;
    const char* input;
    std::vector<TextRun> runs;
};

const Color kRed = Color::Rgb(255, 0, 0);
// The colour name green stands for half-strength green here, not for (0, 255, 0).
const Color kGreen = Color::Rgb(0, 128, 0);
const Color kBlueish = Color::Rgb(0x4C, 0xDF, 0xFF);

// A tag counts only when its value is valid and its own closing tag is found; otherwise its
// characters stay in the text. Neighbouring text of equal style forms one run, so
// "a<color=red></color>b" gives the single run "ab". In "crossed_tags" the colour is innermost
// when </b> arrives, so </b> becomes red text, </color> closes the colour, and <b> is left without
// a partner.
std::vector<RichCase> Cases() {
    TextStyle bold = kBase;
    bold.bold = true;
    // Copied from bold and not from the base, because a nested tag adds to the style around it.
    TextStyle boldRed = bold;
    boldRed.color = kRed;
    TextStyle big = kBase;
    big.size = 30;
    return {
        // name, input, expected runs
        {"plain", "Hello", {{"Hello", kBase}}},
        {"empty", "", {}},
        {"named",
         "a<color=green>b</color>c",
         {{"a", kBase}, {"b", WithColor(kGreen)}, {"c", kBase}}},
        {"named_any_case", "<color=RED>x</color>", {{"x", WithColor(kRed)}}},
        {"hex6", "<color=#4CDFFF>5</color> s", {{"5", WithColor(kBlueish)}, {" s", kBase}}},
        {"hex8_alpha",
         "<color=#FF000080>x</color>",
         {{"x", WithColor(Color::Rgb(255, 0, 0, 128))}}},
        {"quoted", "<color=\"red\">x</color>", {{"x", WithColor(kRed)}}},
        {"nested_colour",
         "<color=green>a<color=red>b</color>c</color>",
         {{"a", WithColor(kGreen)}, {"b", WithColor(kRed)}, {"c", WithColor(kGreen)}}},
        {"closing_tag_inside_text",  // the rarity label form used by the loot summary
         "(<color=green>+2)</color>",
         {{"(", kBase}, {"+2)", WithColor(kGreen)}}},
        {"bold_and_colour", "<b>x<color=red>y</color></b>", {{"x", bold}, {"y", boldRed}}},
        {"size", "<size=30>Big</size>", {{"Big", big}}},
        {"unknown_tag_is_text", "<blink>x</blink>", {{"<blink>x</blink>", kBase}}},
        {"bad_hex_is_text", "<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", kBase}}},
        {"short_hex_is_text", "<color=#F00>x</color>", {{"<color=#F00>x</color>", kBase}}},
        {"unknown_name_is_text", "<color=reddish>x</color>", {{"<color=reddish>x</color>", kBase}}},
        {"unclosed_open_is_text", "<color=red>x", {{"<color=red>x", kBase}}},
        {"stray_close_is_text", "x</color>", {{"x</color>", kBase}}},
        {"crossed_tags",  // </b> does not close the innermost <color>: it stays text
         "<b><color=red>x</b></color>",
         {{"<b>", kBase}, {"x</b>", WithColor(kRed)}}},
        {"lone_brackets", "a < b > c <", {{"a < b > c <", kBase}}},
        {"bracket_before_tag", "<<color=red>x</color>", {{"<", kBase}, {"x", WithColor(kRed)}}},
        {"empty_value", "<color=>x</color>", {{"<color=>x</color>", kBase}}},
        {"size_zero_is_text", "<size=0>x</size>", {{"<size=0>x</size>", kBase}}},
        {"size_huge_is_text",
         "<size=99999999999>x</size>",
         {{"<size=99999999999>x</size>", kBase}}},
        {"empty_span", "a<color=red></color>b", {{"ab", kBase}}},
        {"newline_kept", "a\n<color=red>b</color>", {{"a\n", kBase}, {"b", WithColor(kRed)}}},
    };
}

class RichTextParse : public testing::TestWithParam<RichCase> {};

TEST_P(RichTextParse, Runs) {
    const auto& c = GetParam();
    auto runs = RichText::Parse(c.input, kBase);
    // Stops the test on a different count, since the loop below indexes the expected runs by the
    // parsed ones.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.input;
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, c.runs[i].text) << c.input << " run " << i;
        EXPECT_EQ(runs[i].style, c.runs[i].style) << c.input << " run " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RichTextParse, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST(RichTextStrip, KeepsWhatThePlayerReads) {
    EXPECT_EQ(RichText::StripTags("<color=#F848FF>Epic Bow</color> Lvl 3"), "Epic Bow Lvl 3");
    // Stripping follows the parser's pairing rule, so unpaired tags survive it.
    EXPECT_EQ(RichText::StripTags("x</color><b>"), "x</color><b>");
}

TEST(RichTextParseColor, Forms) {
    EXPECT_EQ(RichText::ParseColor("#FFA00D"), Color::Rgb(0xFF, 0xA0, 0x0D));
    EXPECT_EQ(RichText::ParseColor("#ffa00d"), Color::Rgb(0xFF, 0xA0, 0x0D));
    EXPECT_EQ(RichText::ParseColor("grey"), RichText::ParseColor("gray"));
    // Five digits, an empty string and a bare # give no colour at all, not a default one.
    EXPECT_FALSE(RichText::ParseColor("#12345"));
    EXPECT_FALSE(RichText::ParseColor(""));
    EXPECT_FALSE(RichText::ParseColor("#"));
}
