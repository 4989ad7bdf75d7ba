#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIWalker.h"

namespace platform {
namespace {

struct Piece {
    std::string text;
    TextStyle style;
    enum class Kind { Word, Space, Newline } kind;
};

// Words, runs of spaces and line breaks, each with its style.
std::vector<Piece> Split(const std::vector<TextRun>& runs) {
    std::vector<Piece> out;
    for (const auto& run : runs) {
        const std::string& s = run.text;
        size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '\n') {
                out.push_back({"\n", run.style, Piece::Kind::Newline});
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
    return out;
}

size_t Utf8Next(const std::string& s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

float Width(const std::string& s, const TextStyle& st) {
    return Font::Measure(s, st.size, st.bold, st.italic).x;
}

struct LineItem {
    std::string text;
    TextStyle style;
    float width;
};
struct Line {
    std::vector<LineItem> items;
    float width = 0;
};

}  // namespace

Text::Layout Text::LayOut(float width, float height, float scale) const {
    TextStyle base;
    base.color = color;
    base.size = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    base.bold = bold;
    base.italic = italic;
    std::vector<TextRun> runs;
    if (supportRichText) {
        // <size=n> is in canvas units like fontSize: parse in units, then scale every run.
        TextStyle units = base;
        units.size = std::max(1, fontSize);
        runs = RichText::Parse(text, units);
        for (auto& r : runs)
            r.style.size = std::max(1, static_cast<int>(std::lround(r.style.size * scale)));
    } else if (!text.empty()) {
        runs.push_back({text, base});
    }

    std::vector<Line> lines(1);
    auto newLine = [&] { lines.emplace_back(); };
    auto add = [&](std::string s, const TextStyle& st, float w) {
        Line& l = lines.back();
        l.items.push_back({std::move(s), st, w});
        l.width += w;
    };
    for (const Piece& p : Split(runs)) {
        if (p.kind == Piece::Kind::Newline) {
            newLine();
            continue;
        }
        float w = Width(p.text, p.style);
        if (p.kind == Piece::Kind::Space) {
            if (wrap && lines.back().items.empty() && lines.size() > 1) continue;  // wrapped start
            add(p.text, p.style, w);
            continue;
        }
        if (wrap && width > 0 && lines.back().width + w > width && !lines.back().items.empty()) {
            // Trailing spaces do not count at a wrap.
            auto& items = lines.back().items;
            while (!items.empty() &&
                   items.back().text.find_first_not_of(" \t") == std::string::npos) {
                lines.back().width -= items.back().width;
                items.pop_back();
            }
            newLine();
        }
        if (wrap && width > 0 && w > width) {
            // A word wider than the line: break it between characters.
            std::string part;
            for (size_t i = 0; i < p.text.size();) {
                size_t n = Utf8Next(p.text, i);
                std::string next = part + p.text.substr(i, n - i);
                if (!part.empty() && lines.back().width + Width(next, p.style) > width) {
                    add(part, p.style, Width(part, p.style));
                    newLine();
                    part = p.text.substr(i, n - i);
                } else {
                    part = std::move(next);
                }
                i = n;
            }
            if (!part.empty()) add(part, p.style, Width(part, p.style));
            continue;
        }
        add(p.text, p.style, w);
    }

    Layout out;
    float y = 0;
    struct Placed {
        float top, height;  // height: of the glyphs, without the line spacing
        size_t first, count;
        float width;
    };
    std::vector<Placed> placed;
    for (const Line& l : lines) {
        int lineHeight = Font::LineHeight(base.size, bold, italic);
        int ascent = Font::Ascent(base.size, bold, italic);
        for (const auto& it : l.items) {
            lineHeight = std::max(lineHeight,
                                  Font::LineHeight(it.style.size, it.style.bold, it.style.italic));
            ascent = std::max(ascent, Font::Ascent(it.style.size, it.style.bold, it.style.italic));
        }
        float h = lineHeight * lineSpacing;
        if (truncateOverflow && height > 0 && y + lineHeight > height + 0.5f && !placed.empty())
            break;
        size_t first = out.segments.size();
        float x = 0;
        // Neighbours of one style become one segment (fewer draws).
        for (const auto& it : l.items) {
            float segY = y + static_cast<float>(ascent - Font::Ascent(it.style.size, it.style.bold,
                                                                      it.style.italic));
            if (out.segments.size() > first && out.segments.back().style == it.style) {
                out.segments.back().text += it.text;
                out.segments.back().width += it.width;
            } else {
                out.segments.push_back({it.text, it.style, x, segY, it.width});
            }
            x += it.width;
        }
        placed.push_back(
            {y, static_cast<float>(lineHeight), first, out.segments.size() - first, l.width});
        out.width = std::max(out.width, l.width);
        y += h;
    }
    out.lines = static_cast<int>(placed.size());
    out.height = placed.empty() ? 0 : placed.back().top + placed.back().height;

    // Alignment inside the rectangle.
    int a = static_cast<int>(alignment);
    int hAlign = a % 3, vAlign = a / 3;
    float dy = vAlign == 0 ? 0 : vAlign == 1 ? (height - out.height) / 2 : height - out.height;
    for (const Placed& p : placed) {
        float dx = hAlign == 0 ? 0 : hAlign == 1 ? (width - p.width) / 2 : width - p.width;
        for (size_t i = p.first; i < p.first + p.count; ++i) {
            out.segments[i].x += dx;
            out.segments[i].y += dy;
        }
    }
    return out;
}

Vec2 Text::PreferredSize() const {
    Text unwrapped(*this);
    unwrapped.wrap = false;
    Layout wide = unwrapped.LayOut(0, 0, 1);
    float w = 0;
    if (auto* rt = GetComponent<RectTransform>()) w = rt->rect().width;
    Layout wrapped = LayOut(w, 0, 1);
    return {wide.width, wrap ? wrapped.height : wide.height};
}

void Text::Paint(Renderer& r, const UIElementState& st) {
    if (text.empty()) return;
    Color c = FinalColor(st);
    if (c.a <= 0) return;
    CacheKey key{fontSize,
                 bold,
                 italic,
                 wrap,
                 truncateOverflow,
                 supportRichText,
                 lineSpacing,
                 st.screenRect.width,
                 st.screenRect.height,
                 st.scale,
                 color,
                 alignment};
    if (!cacheValid_ || !(key == cacheKey_) || text != cacheText_) {
        cache_ = LayOut(st.screenRect.width, st.screenRect.height, st.scale);
        cacheKey_ = key;
        cacheText_ = text;  // into the capacity it has
        cacheValid_ = true;
    }
    float ox = std::floor(st.screenRect.x), oy = std::floor(st.screenRect.y);
    for (const Segment& s : cache_.segments) {
        Color sc = s.style.color;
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
