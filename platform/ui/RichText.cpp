/*
 * Parses markup in two passes. Tokenize cuts the source into text and tag tokens and pairs the
 * tags; ParseInto then walks the tokens with a stack of styles and lets Append build the runs.
 * Pairing has to be complete before styling starts, because an opening tag counts only if its
 * partner turns up later. StripTags goes through the same parse, so it removes the same tags that
 * Parse applies.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace platform {
namespace {

enum class TagKind { Color, Bold, Italic, Size };

struct Token {
    enum class Type { Text, Open, Close } type = Type::Text;
    // A view into the text being parsed, valid only as long as that text is; the runs get their
    // own copies.
    std::string_view raw;  // the source characters (shown when not a matched tag)
    TagKind kind = TagKind::Color;
    Color color;
    int size = 0;
    bool matched = false;
};

struct NamedColor {
    std::string_view name;
    Color color;
};
// Names must be lower case, since ParseColor lowers its input before comparing.
constexpr NamedColor kNamed[] = {
    {"aqua", Color::Rgb(0, 255, 255)},        {"black", Color::Rgb(0, 0, 0)},
    {"blue", Color::Rgb(0, 0, 255)},          {"brown", Color::Rgb(165, 42, 42)},
    {"cyan", Color::Rgb(0, 255, 255)},        {"darkblue", Color::Rgb(0, 0, 160)},
    {"fuchsia", Color::Rgb(255, 0, 255)},     {"green", Color::Rgb(0, 128, 0)},
    {"grey", Color::Rgb(128, 128, 128)},      {"gray", Color::Rgb(128, 128, 128)},
    {"lightblue", Color::Rgb(173, 216, 230)}, {"lime", Color::Rgb(0, 255, 0)},
    {"magenta", Color::Rgb(255, 0, 255)},     {"maroon", Color::Rgb(128, 0, 0)},
    {"navy", Color::Rgb(0, 0, 128)},          {"olive", Color::Rgb(128, 128, 0)},
    {"orange", Color::Rgb(255, 165, 0)},      {"purple", Color::Rgb(128, 0, 128)},
    {"red", Color::Rgb(255, 0, 0)},           {"silver", Color::Rgb(192, 192, 192)},
    {"teal", Color::Rgb(0, 128, 128)},        {"white", Color::Rgb(255, 255, 255)},
    {"yellow", Color::Rgb(255, 255, 0)},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Removes one pair of equal quotes, so 'red' becomes red. The size check keeps a lone quote from
// counting as both ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Reads the tag body between '<' and '>' ("color=red", "/b"); false when it is no tag.
bool ParseTag(std::string_view body, Token& t) {
    bool closing = !body.empty() && body.front() == '/';
    if (closing) body.remove_prefix(1);
    std::string_view name = body, value;
    bool hasValue = false;
    if (auto eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = Unquote(body.substr(eq + 1));
        hasValue = true;
    }
    // Tag names are compared exactly, so a capital B is no tag, although colour names are accepted
    // in any case.
    if (name == "color")
        t.kind = TagKind::Color;
    else if (name == "b")
        t.kind = TagKind::Bold;
    else if (name == "i")
        t.kind = TagKind::Italic;
    else if (name == "size")
        t.kind = TagKind::Size;
    else
        return false;
    if (closing) {
        // A closing tag takes no value: /color=red is shown as text.
        if (hasValue) return false;
        t.type = Token::Type::Close;
        return true;
    }
    t.type = Token::Type::Open;
    switch (t.kind) {
        case TagKind::Color: {
            if (!hasValue) return false;
            auto c = RichText::ParseColor(value);
            if (!c) return false;
            t.color = *c;
            return true;
        }
        case TagKind::Size: {
            if (!hasValue) return false;
            int n = 0;
            // The number must fill the whole value: 24px stops early and is refused, as are 0,
            // negative numbers and anything that overflows an int.
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc() || end != value.data() + value.size() || n <= 0 ||
                n > RichText::kMaxSize)
                return false;
            t.size = n;
            return true;
        }
        default:
            // Bold and italic take no value, so b=1 is no tag.
            return !hasValue;
    }
}

// Into out (cleared first); open is scratch.
void Tokenize(std::string_view s, std::vector<Token>& out, std::vector<size_t>& open) {
    out.clear();
    size_t textStart = 0, i = 0;
    // Emits the text pending since the last tag; between two adjacent tags there is none, and no
    // token is made.
    auto flushText = [&](size_t end) {
        if (end <= textStart) return;
        Token t;
        t.raw = s.substr(textStart, end - textStart);
        out.push_back(t);
    };
    while (i < s.size()) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        size_t close = s.find('>', i + 1);
        // A further '<' before the '>' means that this one opens no tag. In "a < <b>" the first is
        // passed over as text and the second gets its own try.
        size_t nextOpen = s.find('<', i + 1);
        Token t;
        if (close != std::string_view::npos &&
            (nextOpen == std::string_view::npos || nextOpen > close) &&
            ParseTag(s.substr(i + 1, close - i - 1), t)) {
            flushText(i);
            t.raw = s.substr(i, close - i + 1);
            out.push_back(t);
            i = close + 1;
            textStart = i;
        } else {
            // textStart stays put, so the character remains part of the pending text.
            ++i;  // a plain '<'
        }
    }
    flushText(s.size());
    // Pair closing tags with the innermost open tag; the rest stays plain text.
    open.clear();
    for (size_t k = 0; k < out.size(); ++k) {
        Token& t = out[k];
        if (t.type == Token::Type::Open) {
            open.push_back(k);
        } else if (t.type == Token::Type::Close) {
            // Only the top of the stack is compared. In "<b><i>x</b></i>" the </b> meets the open
            // i and stays text, then </i> pairs with it; the b is never closed, so <b> is text as
            // well.
            if (!open.empty() && out[open.back()].kind == t.kind) {
                out[open.back()].matched = true;
                t.matched = true;
                open.pop_back();
            }
        }
    }
}

// The first `used` runs are the parse's; those after keep their room for it.
void Append(std::vector<TextRun>& runs, size_t& used, std::string_view text,
            const TextStyle& style) {
    if (text.empty()) return;
    // Joins text across tags that changed nothing: "a<b></b>c" gives the single run "ac".
    if (used > 0 && runs[used - 1].style == style) {
        runs[used - 1].text += text;
        return;
    }
    // Slots left from an earlier parse are overwritten before new ones are added, which reuses
    // their string storage.
    if (used == runs.size()) runs.emplace_back();
    runs[used].text.assign(text);
    runs[used].style = style;
    ++used;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view v) {
    if (!v.empty() && v.front() == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8) return std::nullopt;
        // Alpha starts at 255 and stays so when only six digits are given.
        int bytes[4] = {0, 0, 0, 255};
        for (size_t k = 0; k < v.size(); k += 2) {
            int hi = HexDigit(v[k]), lo = HexDigit(v[k + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // Two digits make a byte: 4E is 4 * 16 + 14 = 78.
            bytes[k / 2] = hi * 16 + lo;
        }
        return Color::Rgb(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    std::string lower(v);
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // beyond ASCII can have as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& n : kNamed)
        if (n.name == lower) return n.color;
    return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view text, const TextStyle& base) {
    std::vector<TextRun> runs;
    ParseInto(text, base, runs);
    return runs;
}

// text must not point into the strings of runs, because they are overwritten while the tokens
// still refer to text.
void RichText::ParseInto(std::string_view text, const TextStyle& base, std::vector<TextRun>& runs) {
    // Scratch kept from one parse to the next (each thread has its own).
    thread_local std::vector<Token> tokens;
    thread_local std::vector<size_t> open;
    thread_local std::vector<TextStyle> stack;
    Tokenize(text, tokens, open);
    // The base style sits at the bottom and is never popped: only matched closing tags pop, and
    // each follows the matched opening tag that pushed.
    stack.assign(1, base);
    size_t used = 0;
    for (const Token& t : tokens) {
        if (t.type == Token::Type::Text || !t.matched) {
            Append(runs, used, t.raw, stack.back());
            continue;
        }
        if (t.type == Token::Type::Close) {
            stack.pop_back();
            continue;
        }
        // Starts from the enclosing style and changes one attribute, so bold inside size 24 keeps
        // the 24.
        TextStyle s = stack.back();
        switch (t.kind) {
            case TagKind::Color:
                s.color = t.color;
                break;
            case TagKind::Bold:
                s.bold = true;
                break;
            case TagKind::Italic:
                s.italic = true;
                break;
            case TagKind::Size:
                s.size = t.size;
                break;
        }
        stack.push_back(s);
    }
    // Cuts off runs left over from an earlier, longer result.
    runs.resize(used);
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    for (const auto& r : Parse(text, TextStyle{})) out += r.text;
    return out;
}

}  // namespace platform
