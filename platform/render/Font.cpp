/*
 * Opens TrueType fonts on demand and answers questions about text size. Font::Get is the core: it
 * clamps the size, looks in a table shared by the whole process, and on a miss starts SDL_ttf if
 * needed and opens the file for the style. The measuring methods go through Get, and when it
 * yields nullptr they fall back to proportions of the size, so layout still gets plausible
 * numbers. CloseAll empties the table and the log flags, after which the next request opens its
 * file afresh.
 */
#include "platform/render/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/engine/Config.h"
#include "platform/engine/Log.h"

namespace platform {
namespace {

constexpr const char* kDefaultFiles[4] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf",
};
constexpr const char* kKeys[4] = {"render.font", "render.font_bold", "render.font_italic",
                                  "render.font_bold_italic"};

struct State {
    std::unordered_map<int, TTF_Font*> fonts;  // size * 4 + style; nullptr: failed
    std::array<bool, 4> reported{};            // a failing file is logged once
    ~State() {
        for (auto& [_, f] : fonts)
            if (f) TTF_CloseFont(f);
    }
};

State& S() {
    static State s;
    return s;
}

int StyleIndex(bool bold, bool italic) {
    return (bold ? 1 : 0) + (italic ? 2 : 0);
}

int ClampSize(int size) {
    return std::clamp(size, 1, 512);
}

// Calls f(line) for each '\n'-separated line.
template <class F>
void ForEachLine(std::string_view text, F f) {
    // An empty text still gives one call, and a trailing newline gives a last empty line: "a\n"
    // calls f with "a" and then "".
    size_t pos = 0;
    while (true) {
        size_t nl = text.find('\n', pos);
        f(text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos));
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
}

// UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters:
// "é" is two bytes but adds 1.
int CodepointCount(std::string_view s) {
    return static_cast<int>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

TTF_Font* Font::Get(int size, bool bold, bool italic) {
    size = ClampSize(size);
    const int style = StyleIndex(bold, italic);
    auto& s = S();
    // Four styles fit between two sizes, so keys cannot collide: size 20 bold italic gives 20 * 4
    // + 3 = 83, size 21 regular gives 84.
    const int key = size * 4 + style;
    // A stored nullptr is returned too, so a font that failed is not tried again until CloseAll
    // clears the table.
    if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (!s.reported[style]) log::Error(std::string("Font: SDL_ttf failed: ") + TTF_GetError());
        s.reported[style] = true;
        s.fonts[key] = nullptr;
        return nullptr;
    }
    std::string file = Config::GetString(kKeys[style], kDefaultFiles[style]);
    TTF_Font* f = TTF_OpenFont(file.c_str(), size);
    if (!f && !s.reported[style]) {
        log::Error("Font: cannot open " + file + ": " + TTF_GetError() +
                   "; texts in this style are not drawn");
        s.reported[style] = true;
    }
    s.fonts[key] = f;
    return f;
}

void Font::CloseAll() {
    auto& s = S();
    for (auto& [_, f] : s.fonts)
        if (f) TTF_CloseFont(f);
    s.fonts.clear();
    s.reported = {};
}

int Font::LineHeight(int size, bool bold, bool italic) {
    if (TTF_Font* f = Get(size, bold, italic)) return TTF_FontLineSkip(f);
    return static_cast<int>(std::lround(ClampSize(size) * 1.2f));
}

int Font::Ascent(int size, bool bold, bool italic) {
    if (TTF_Font* f = Get(size, bold, italic)) return TTF_FontAscent(f);
    return static_cast<int>(std::lround(ClampSize(size) * 0.8f));
}

Vec2 Font::Measure(std::string_view utf8, int size, bool bold, bool italic) {
    if (utf8.empty()) return {};
    TTF_Font* f = Get(size, bold, italic);
    int widest = 0, lines = 0;
    std::string line;
    ForEachLine(utf8, [&](std::string_view l) {
        ++lines;
        int w = 0;
        if (f && !l.empty()) {
            // A string_view into the text has no terminating zero at the line's end, which SDL_ttf
            // needs, hence the copy; one string is reused for all lines.
            line.assign(l);
            if (TTF_SizeUTF8(f, line.c_str(), &w, nullptr) != 0) w = 0;
        } else if (!f) {
            w = static_cast<int>(std::lround(CodepointCount(l) * ClampSize(size) * 0.6f));
        }
        widest = std::max(widest, w);
    });
    const int height =
        f ? TTF_FontHeight(f) : static_cast<int>(std::lround(ClampSize(size) * 1.2f));
    // The last line counts with its full height, the ones before it with the line distance.
    // Without a font, "ab\ncde" at size 20 is 3 * 20 * 0.6 = 36 wide and 24 + 24 = 48 high.
    return {static_cast<float>(widest),
            static_cast<float>((lines - 1) * LineHeight(size, bold, italic) + height)};
}

}  // namespace platform
