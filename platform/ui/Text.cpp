/*
 * Turns a string with optional markup into styled segments at pixel positions and draws them.
 * LayOutInto does the main work: styled runs are cut into words, spaces and newlines, measured and
 * gathered into lines, then stacked into segments and shifted by the alignment. Paint keeps the
 * result and lays out again only when the text, the key or the size range recorded in Fit no
 * longer matches. The work buffers are shared by all texts of a thread, so a view into them lasts
 * only until the next layout. The base colour travels through the layout as a marker and is
 * replaced afterwards.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIWalker.h"

namespace platform {
namespace {

// Pieces and line items point into the runs of the layout being made.
struct Piece {
    std::string_view text;
    TextStyle style;
    enum class Kind { Word, Space, Newline } kind;
};

// Words, runs of spaces and line breaks, each with its style.
void Split(const std::vector<TextRun>& runs, std::vector<Piece>& out) {
    out.clear();
    for (const auto& run : runs) {
        const std::string_view s = run.text;
        size_t i = 0;
        // "a  b\n" becomes Word "a", Space "  ", Word "b", Newline. The end of a run also ends a
        // piece, so a word whose style changes midway is two pieces.
        while (i < s.size()) {
            if (s[i] == '\n') {
                out.push_back({s.substr(i, 1), run.style, Piece::Kind::Newline});
                ++i;
                continue;
            }
            bool space = s[i] == ' ' || s[i] == '\t';
            size_t j = i;
            while (j < s.size() && s[j] != '\n' && ((s[j] == ' ' || s[j] == '\t') == space)) ++j;
            out.push_back(
                {s.substr(i, j - i), run.style, space ? Piece::Kind::Space : Piece::Kind::Word});
            i = j;
        }
    }
}

// Steps over one byte and the continuation bytes (10xxxxxx) after it, so a break never falls
// inside a character: from 0 in the bytes C3 A9 it returns 2. i must be below s.size(), as the
// first step is unconditional.
size_t Utf8Next(std::string_view s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

float Width(std::string_view s, const TextStyle& st) {
    return Font::Measure(s, st.size, st.bold, st.italic).x;
}

struct LineItem {
    std::string_view text;
    TextStyle style;
    float width;
};
struct Line {
    std::vector<LineItem> items;
    float width = 0;
};
struct Placed {
    float top, height;  // height: of the glyphs, without the line spacing
    size_t first, count;
    float width;
};

// What a layout works in, kept from one layout to the next (the UI runs on one
// thread; each thread has its own).
struct Scratch {
    std::vector<TextRun> runs;
    std::vector<Piece> pieces;
    std::vector<Line> lines;  // the first `used` are this layout's
    size_t used = 0;
    std::vector<Placed> placed;
};
Scratch& TheScratch() {
    thread_local Scratch s;
    return s;
}

}  // namespace

// Sizes are in pixels. A width of 0 or less turns wrapping off and a height of 0 or less turns
// truncation off; PreferredSize relies on both.
void Text::LayOutInto(Layout& out, float width, float height, float scale, bool wrapLines,
                      Fit* fit) const {
    Scratch& sc = TheScratch();
    TextStyle base;
    base.color = kBaseColor;
    // A fontSize of 14 at scale 1.5 gives 21; tiny scales stop at one pixel.
    base.size = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    base.bold = bold;
    base.italic = italic;
    std::vector<TextRun>& runs = sc.runs;
    if (supportRichText) {
        // <size=n> is in canvas units like fontSize: parse in units, then scale every run.
        TextStyle units = base;
        units.size = std::max(1, fontSize);
        RichText::ParseInto(text, units, runs);
        for (auto& r : runs)
            r.style.size = std::max(1, static_cast<int>(std::lround(r.style.size * scale)));
    } else if (!text.empty()) {
        runs.resize(1);
        runs[0].text.assign(text);  // into the capacity it has
        runs[0].style = base;
    } else {
        runs.clear();
    }

    // Every comparison of a measure with the rectangle narrows where the result holds.
    float minW = -INFINITY, maxW = INFINITY, minH = -INFINITY, maxH = INFINITY;
    // A need of 80 that fits in 100 raises minW to 80, and a need of 120 that does not lowers maxW
    // to 120, so the same breaks hold from 80 up to just below 120. A width test that decides a
    // break has to go through here, or Paint would reuse a layout that no longer fits.
    auto wider = [&](float need) {  // need > width
        const bool over = need > width;
        if (over)
            maxW = std::min(maxW, need);
        else
            minW = std::max(minW, need);
        return over;
    };

    std::vector<Line>& lines = sc.lines;
    size_t& used = sc.used;
    used = 0;
    auto newLine = [&] {
        if (used == lines.size()) lines.emplace_back();
        lines[used].items.clear();
        lines[used].width = 0;
        ++used;
    };
    // There is a line before the first piece, so lines[used - 1] is valid throughout, and an empty
    // text still measures one line high.
    newLine();
    auto add = [&](std::string_view s, const TextStyle& st, float w) {
        Line& l = lines[used - 1];
        l.items.push_back({s, st, w});
        l.width += w;
    };
    const bool wrapping = wrapLines && width > 0;
    Split(runs, sc.pieces);
    for (const Piece& p : sc.pieces) {
        if (p.kind == Piece::Kind::Newline) {
            newLine();
            continue;
        }
        float w = Width(p.text, p.style);
        if (p.kind == Piece::Kind::Space) {
            if (wrapLines && lines[used - 1].items.empty() && used > 1) continue;  // wrapped start
            // Spaces are added without a width test and may hang past the edge; the next word that
            // wraps takes them off again.
            add(p.text, p.style, w);
            continue;
        }
        if (wrapping && !lines[used - 1].items.empty() && wider(lines[used - 1].width + w)) {
            // Trailing spaces do not count at a wrap.
            auto& items = lines[used - 1].items;
            // With a width of 100, "aaa" (40), a space (5) and a word of 60 make 105, so the word
            // wraps and the line goes back to 40. Centred and right-aligned lines would sit off by
            // the space otherwise.
            while (!items.empty() &&
                   items.back().text.find_first_not_of(" \t") == std::string_view::npos) {
                lines[used - 1].width -= items.back().width;
                items.pop_back();
            }
            newLine();
        }
        // The current line is empty by now: a word this wide has already failed the test above if
        // anything stood before it.
        if (wrapping && wider(w)) {
            // A word wider than the line: break it between characters.
            size_t start = 0;  // of the part that goes on the current line
            for (size_t i = 0; i < p.text.size();) {
                const size_t n = Utf8Next(p.text, i);
                const std::string_view next = p.text.substr(start, n - start);
                // i > start puts at least one character on each line, so the loop gets on even
                // when a single glyph is wider than the rectangle. With glyphs of 10 and a width
                // of 25, "abcde" becomes "ab", "cd" and "e".
                if (i > start && wider(lines[used - 1].width + Width(next, p.style))) {
                    const std::string_view part = p.text.substr(start, i - start);
                    add(part, p.style, Width(part, p.style));
                    newLine();
                    start = i;
                }
                i = n;
            }
            // The rest stays on the open line, where the following words can join it.
            if (start < p.text.size()) {
                const std::string_view part = p.text.substr(start);
                add(part, p.style, Width(part, p.style));
            }
            continue;
        }
        add(p.text, p.style, w);
    }

    // Segments are written over the ones out has, their strings keeping their room.
    size_t segments = 0;
    // The reference is good until the next call, which may grow the vector.
    auto segment = [&]() -> Segment& {
        if (segments == out.segments.size()) out.segments.emplace_back();
        return out.segments[segments++];
    };
    out.width = out.height = 0;
    float y = 0;
    std::vector<Placed>& placed = sc.placed;
    placed.clear();
    const bool truncating = truncateOverflow && height > 0;
    // The half pixel has to match the one in Fit::Holds, which compares height + 0.5 with the
    // bounds recorded below.
    const float roomBelow = height + 0.5f;
    for (size_t li = 0; li < used; ++li) {
        const Line& l = lines[li];
        // Starting from the base size gives a line without items its height; a larger run on the
        // line raises it.
        int lineHeight = Font::LineHeight(base.size, bold, italic);
        int ascent = Font::Ascent(base.size, bold, italic);
        for (const auto& it : l.items) {
            lineHeight = std::max(lineHeight,
                                  Font::LineHeight(it.style.size, it.style.bold, it.style.italic));
            ascent = std::max(ascent, Font::Ascent(it.style.size, it.style.bold, it.style.italic));
        }
        // Spacing moves only the next line: two lines of 20 at spacing 1.5 have tops 0 and 30, and
        // the block is 50 high.
        float h = lineHeight * lineSpacing;
        // The first line is kept however low the rectangle is. With lines of 20 and a height of
        // 45, the second bottom (40) fits and the third (60) ends the loop, so the result holds
        // while height + 0.5 is from 40 to below 60.
        if (truncating && !placed.empty()) {
            const float bottom = y + lineHeight;
            if (bottom > roomBelow) {
                maxH = std::min(maxH, bottom);
                break;
            }
            minH = std::max(minH, bottom);
        }
        const size_t first = segments;
        float x = 0;
        // Neighbours of one style become one segment (fewer draws).
        for (const auto& it : l.items) {
            // Puts mixed sizes on one baseline: with a line ascent of 20, a run of ascent 12
            // starts 8 lower.
            float segY = y + static_cast<float>(ascent - Font::Ascent(it.style.size, it.style.bold,
                                                                      it.style.italic));
            // segments > first keeps a line from being joined to the last segment of the line
            // above.
            if (segments > first && out.segments[segments - 1].style == it.style) {
                Segment& last = out.segments[segments - 1];
                last.text.append(it.text);
                last.width += it.width;
            } else {
                Segment& s = segment();
                s.text.assign(it.text);
                s.style = it.style;
                s.x = x;
                s.y = segY;
                s.width = it.width;
            }
            x += it.width;
        }
        placed.push_back({y, static_cast<float>(lineHeight), first, segments - first, l.width});
        out.width = std::max(out.width, l.width);
        y += h;
    }
    // Drops what a longer earlier layout left behind.
    out.segments.resize(segments);
    out.lines = static_cast<int>(placed.size());
    out.height = placed.empty() ? 0 : placed.back().top + placed.back().height;

    // Alignment inside the rectangle.
    int a = static_cast<int>(alignment);
    // Relies on the order of TextAnchor, three columns by three rows: MiddleRight is 5, so 5 % 3 =
    // 2 is right and 5 / 3 = 1 is middle.
    int hAlign = a % 3, vAlign = a / 3;
    // Negative when the text is taller than the rectangle, so middle text overflows at both ends
    // and lower text at the top.
    float dy = vAlign == 0 ? 0 : vAlign == 1 ? (height - out.height) / 2 : height - out.height;
    for (const Placed& p : placed) {
        float dx = hAlign == 0 ? 0 : hAlign == 1 ? (width - p.width) / 2 : width - p.width;
        for (size_t i = p.first; i < p.first + p.count; ++i) {
            out.segments[i].x += dx;
            out.segments[i].y += dy;
        }
    }
    // A bound that no comparison touched stays infinite. The two flags are needed because crossing
    // zero switches wrapping or truncation on or off.
    if (fit) *fit = {minW, maxW, minH, maxH, width > 0, height > 0};
}

Text::Layout Text::LayOut(float width, float height, float scale) const {
    Layout out;
    LayOutInto(out, width, height, scale, wrap, nullptr);
    // Callers get real colours here, while the layout cached by Paint keeps the marker.
    for (Segment& s : out.segments)
        if (s.style.color == kBaseColor) s.style.color = color;
    return out;
}

Vec2 Text::PreferredSize() const {
    thread_local Layout scratch;
    LayOutInto(scratch, 0, 0, 1, false, nullptr);
    // Copied out before the second layout overwrites scratch. At scale 1 pixels equal canvas
    // units.
    const Vec2 wide{scratch.width, scratch.height};
    if (!wrap) return wide;
    float w = 0;
    if (auto* rt = GetComponent<RectTransform>()) w = rt->rect().width;
    LayOutInto(scratch, w, 0, 1, true, nullptr);
    return {wide.x, scratch.height};
}

void Text::Paint(Renderer& r, const UIElementState& st) {
    if (text.empty()) return;
    Color c = FinalColor(st);
    if (c.a <= 0) return;
    // Colour, tint and alpha are left out, since they are applied to each segment below and
    // changing them needs no new layout.
    const CacheKey key{fontSize,        bold,        italic,   wrap,     truncateOverflow,
                       supportRichText, lineSpacing, st.scale, alignment};
    const float width = st.screenRect.width, height = st.screenRect.height;
    if (!cacheValid_ || !(key == cacheKey_) || text != cacheText_ ||
        !cacheFit_.Holds(width, height)) {
        LayOutInto(cache_, width, height, st.scale, wrap, &cacheFit_);
        cacheKey_ = key;
        cacheText_ = text;  // into the capacity it has
        cacheWidth_ = width;
        cacheHeight_ = height;
        cacheValid_ = true;
    }
    // The layout was aligned in the rectangle it was made for; this one may be a
    // little wider or taller.
    const int a = static_cast<int>(alignment);
    // The factor is 0, 0.5 or 1: when the width grows from 100 to 102, centred text moves by 1 and
    // right-aligned text by 2.
    const float dx = static_cast<float>(a % 3) * 0.5f * (width - cacheWidth_);
    const float dy = static_cast<float>(a / 3) * 0.5f * (height - cacheHeight_);
    // The corner is floored before the offsets are added, so its fraction cannot change how the
    // segments round against each other as the rectangle moves.
    float ox = std::floor(st.screenRect.x) + dx, oy = std::floor(st.screenRect.y) + dy;
    for (const Segment& s : cache_.segments) {
        // A colour from markup replaces the component's colour, but tint and alpha still apply to
        // it.
        Color sc = s.style.color == kBaseColor ? color : s.style.color;
        sc.r *= tint.r;
        sc.g *= tint.g;
        sc.b *= tint.b;
        sc.a *= tint.a * st.alpha;
        if (sc.a <= 0) continue;
        r.DrawText(s.text, std::floor(ox + s.x), std::floor(oy + s.y), s.style.size, sc,
                   s.style.bold, s.style.italic);
    }
}

}  // namespace platform
