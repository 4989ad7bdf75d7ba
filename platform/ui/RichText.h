#pragma once
// Rich-text markup of UI texts, parsed into styled runs:
//
//   <color=red>…</color>  <color=#RRGGBB>…</color>  <color=#RRGGBBAA>…</color>
//   <b>…</b>  <i>…</i>  <size=24>…</size>
//
// Tags nest. A tag that is not understood (unknown name, bad colour, bad size)
// or that has no matching partner (an opening tag never closed, a closing tag
// that does not close the innermost open one) is shown as plain text; parsing
// never fails. Colour names are the usual UI set (red, green, blue, yellow,
// white, black, grey/gray, orange, purple, cyan, magenta, lime, ...), any case.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

struct TextStyle {
    Color color = Color::White();
    int size = 14;  // pixels
    bool bold = false;
    bool italic = false;
    bool operator==(const TextStyle&) const = default;
};

struct TextRun {
    std::string text;  // UTF-8, may contain '\n'
    TextStyle style;
    bool operator==(const TextRun&) const = default;
};

class RichText {
  public:
    // Runs in order; neighbours with the same style are merged; no empty runs.
    static std::vector<TextRun> Parse(std::string_view text, const TextStyle& base);
    // The same into runs, whose strings keep their room (a label laid out again).
    static void ParseInto(std::string_view text, const TextStyle& base, std::vector<TextRun>& runs);
    // The text without the tags that Parse understands (what the player reads).
    static std::string StripTags(std::string_view text);
    // "red", "#FF4E4E", "#FF4E4E80"; nullopt when it is none of these.
    static std::optional<Color> ParseColor(std::string_view value);

    static constexpr int kMaxSize = 512;  // larger <size=…> values are not tags
};

}  // namespace platform
