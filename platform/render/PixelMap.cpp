/*
 * Turns text drawings into sprites. Parse walks the text once, line by line, as a small state
 * machine: header, then palette entries, then pixel rows, each checked against what came before.
 * Only when all lines have passed does it build the texture, enlarging each character to a block
 * of texels, and wrap it in a Sprite. The first error ends the parse with a message carrying a
 * line number where one applies. Load adds the file handling around it: it maps a name to a path,
 * reads the file, and replaces any failure with the logged placeholder sprite.
 */
#include "platform/render/PixelMap.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"
#include "platform/render/Sprite.h"

namespace platform {
namespace {

constexpr int kMaxSide = 2048;
constexpr int kMaxScale = 16;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // The carriage return is dropped at the end so that files with Windows line ends parse alike.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Printable characters are quoted; others, including the space, show as hex so the message stays
// readable: a tab reads "byte 0x09".
std::string Describe(char c) {
    auto u = static_cast<unsigned char>(c);
    if (u > 32 && u < 127) return std::string("'") + c + "'";
    static const char* kHex = "0123456789abcdef";
    return std::string("byte 0x") + kHex[u >> 4] + kHex[u & 15];
}

std::optional<float> ParseFloat(std::string_view s) {
    float v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be consumed, so "16px" fails instead of reading as 16; from_chars also
    // accepts "inf" and "nan", which isfinite rejects.
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> ParseInt(std::string_view s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// "a,b,c" into exactly n numbers.
template <class T, class F>
std::optional<std::vector<T>> ParseList(std::string_view s, size_t n, F parse) {
    std::vector<T> out;
    while (true) {
        size_t comma = s.find(',');
        // With no comma left, substr(0, npos) takes the rest. An empty piece, as in "1,2,", fails
        // in parse, so stray commas are errors.
        auto v = parse(Trim(s.substr(0, comma)));
        if (!v) return std::nullopt;
        out.push_back(*v);
        if (comma == std::string_view::npos) break;
        s.remove_prefix(comma + 1);
    }
    if (out.size() != n) return std::nullopt;
    return out;
}

std::optional<Rgba8> ParseColour(std::string_view s) {
    if (s.size() != 7 && s.size() != 9) return std::nullopt;
    if (s[0] != '#') return std::nullopt;
    std::array<uint8_t, 4> c{0, 0, 0, 255};
    // Seven characters give three rounds and leave alpha at 255; nine give a fourth that sets it.
    // "#6b5238ff" yields 107, 82, 56, 255.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        unsigned v = 0;
        auto [p, ec] = std::from_chars(s.data() + 1 + i * 2, s.data() + 3 + i * 2, v, 16);
        // A pair such as "1g" stops after one digit without an error code, so the end position
        // must be checked too.
        if (ec != std::errc() || p != s.data() + 3 + i * 2) return std::nullopt;
        c[i] = static_cast<uint8_t>(v);
    }
    return Rgba8{c[0], c[1], c[2], c[3]};
}

struct Header {
    float ppu = 16;
    int scale = 1;
    Vec2 pivot{0.5f, 0.5f};
    std::array<int, 4> border{0, 0, 0, 0};  // left, top, right, bottom
};

// Error text or empty.
std::string ParseHeader(std::string_view line, Header& h) {
    // The character after "sprite" must be a blank, so "sprites" is no header; the bare word is
    // one and keeps the defaults.
    if (line.substr(0, 6) != "sprite" || (line.size() > 6 && line[6] != ' ' && line[6] != '\t'))
        return "the first line must be the header \"sprite ppu=... scale=...\"";
    // Words split at white space, so an entry may hold none: "pivot=0.5, 0.5" breaks after the
    // comma and is refused. A key given twice keeps its last value.
    std::istringstream words{std::string(line.substr(6))};
    std::string word;
    while (words >> word) {
        size_t eq = word.find('=');
        if (eq == std::string::npos) return "header entry '" + word + "' has no value";
        std::string_view key = std::string_view(word).substr(0, eq);
        std::string_view value = std::string_view(word).substr(eq + 1);
        if (key == "ppu") {
            auto v = ParseFloat(value);
            if (!v || *v <= 0 || *v > 4096) return "ppu must be a number above 0";
            h.ppu = *v;
        } else if (key == "scale") {
            auto v = ParseInt(value);
            if (!v || *v < 1 || *v > kMaxScale) return "scale must be a whole number 1..16";
            h.scale = *v;
        } else if (key == "pivot") {
            auto v = ParseList<float>(value, 2, ParseFloat);
            if (!v) return "pivot must be two numbers x,y";
            h.pivot = {(*v)[0], (*v)[1]};
        } else if (key == "border") {
            auto v = ParseList<int>(value, 4, ParseInt);
            if (!v || (*v)[0] < 0 || (*v)[1] < 0 || (*v)[2] < 0 || (*v)[3] < 0)
                return "border must be four whole numbers left,top,right,bottom";
            for (int i = 0; i < 4; ++i) h.border[i] = (*v)[i];
        } else {
            return "unknown header entry '" + std::string(key) + "'";
        }
    }
    return {};
}

}  // namespace

PixelMapResult PixelMap::Parse(std::string_view text, std::string_view name) {
    PixelMapResult result;
    auto fail = [&](int line, std::string why) {
        result.sprite.reset();
        result.error = line > 0 ? "line " + std::to_string(line) + ": " + why : why;
        return result;
    };

    // Any is the state after the header, before a section has begun. Pixels is final: nothing
    // leaves it, so palette entries must come before the rows that use them.
    enum class Section { Header, Any, Palette, Pixels } section = Section::Header;
    Header header;
    std::array<std::optional<Rgba8>, 256> palette{};
    // The rows are views into text, not copies, so text must stay alive until the texels are
    // written below.
    std::vector<std::string_view> rows;
    int width = 0;
    int firstRowLine = 0;
    int blankAfterRows = 0;  // line of a blank line seen after rows began

    int lineNo = 0;
    size_t pos = 0;
    // With <=, a text ending in a newline gives one more, blank line, which is harmless, and an
    // empty text runs once and ends as "empty file".
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        std::string_view line = Trim(raw);

        // Rows are handled before the comment test below, so a row starting with "//" is read as
        // pixels when '/' is in the palette.
        if (section == Section::Pixels) {
            if (line.empty()) {
                // A blank line becomes an error only if another row follows, so its number is kept
                // for the message. Blank lines before the first row and after the last one pass.
                if (!rows.empty() && !blankAfterRows) blankAfterRows = lineNo;
                continue;
            }
            if (blankAfterRows) return fail(blankAfterRows, "blank line inside the pixel rows");
            if (rows.empty()) {
                width = static_cast<int>(line.size());
                firstRowLine = lineNo;
            } else if (static_cast<int>(line.size()) != width) {
                return fail(lineNo, "row is " + std::to_string(line.size()) +
                                        " characters wide, the first row " + std::to_string(width));
            }
            for (size_t i = 0; i < line.size(); ++i) {
                char c = line[i];
                // This check is what lets the drawing loop below read the palette without testing
                // again.
                if (c != '.' && !palette[static_cast<unsigned char>(c)])
                    return fail(lineNo, "unknown colour character " + Describe(c) + " in column " +
                                            std::to_string(i + 1));
            }
            rows.push_back(line);
            continue;
        }

        if (line.empty() || line.substr(0, 2) == "//") continue;
        if (section == Section::Header) {
            std::string err = ParseHeader(line, header);
            if (!err.empty()) return fail(lineNo, err);
            section = Section::Any;
            continue;
        }
        if (line == "palette:") {
            section = Section::Palette;
            continue;
        }
        if (line == "pixels:") {
            section = Section::Pixels;
            continue;
        }
        if (section != Section::Palette)
            return fail(lineNo, "expected \"palette:\" or \"pixels:\"");
        // "<char> = #colour"
        char key = line[0];
        // The key is the first byte, taken before looking for '=', so '=' and '#' can be keys
        // themselves: "# = #2a2320" defines '#'.
        std::string_view rest = Trim(line.substr(1));
        if (rest.empty() || rest[0] != '=')
            return fail(lineNo, "palette entry must read \"<char> = #RRGGBB\"");
        if (key == '.') return fail(lineNo, "'.' is always transparent");
        if (palette[static_cast<unsigned char>(key)])
            return fail(lineNo, "colour character " + Describe(key) + " defined twice");
        auto colour = ParseColour(Trim(rest.substr(1)));
        if (!colour)
            return fail(lineNo, "bad colour '" + std::string(Trim(rest.substr(1))) +
                                    "' (use #RRGGBB or #RRGGBBAA)");
        palette[static_cast<unsigned char>(key)] = *colour;
    }

    if (section == Section::Header) return fail(0, "empty file");
    if (rows.empty()) return fail(0, "no pixel rows (after \"pixels:\")");
    const int height = static_cast<int>(rows.size());
    const int s = header.scale;
    // The limit applies after scaling and is tested before the texture is made: 700 characters at
    // scale 3 would be 2100 texels and are refused.
    if (static_cast<long>(width) * s > kMaxSide || static_cast<long>(height) * s > kMaxSide)
        return fail(firstRowLine, "picture larger than 2048 texels a side");
    const auto& b = header.border;
    // Border and width are both still in map characters here; the scale is applied to the border
    // when the sprite is created.
    if (b[0] + b[2] > width || b[1] + b[3] > height)
        return fail(0, "border wider or taller than the picture");

    auto tex = std::make_shared<Texture>(std::string(name), width * s, height * s);
    auto& px = tex->mutablePixels();
    const int texW = width * s;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            char c = rows[y][x];
            Rgba8 col = c == '.' ? Rgba8{} : *palette[static_cast<unsigned char>(c)];
            // Each character fills an s × s block: at scale 3, the one at x = 2, y = 1 covers
            // columns 6 to 8 and rows 3 to 5.
            for (int dy = 0; dy < s; ++dy)
                for (int dx = 0; dx < s; ++dx)
                    px[static_cast<size_t>(y * s + dy) * texW + (x * s + dx)] = col;
        }
    }
    // Apply comes after the last texel is written, and before the sprite takes the texture over.
    tex->Apply();
    result.sprite =
        Sprite::Create(std::move(tex), {}, header.pivot, header.ppu,
                       SpriteBorder{static_cast<float>(b[0] * s), static_cast<float>(b[1] * s),
                                    static_cast<float>(b[2] * s), static_cast<float>(b[3] * s)});
    result.sprite->name = std::string(name);
    return result;
}

std::filesystem::path PixelMap::PathFor(std::string_view name) {
    if (name.empty()) return {};
    std::filesystem::path rel{std::string(name)};
    // A Windows name like "C:x" is not absolute but has a root name, and appending it would
    // replace the assets folder, so all three are tested.
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return {};
    // Any ".." part is refused, even where the path would end up inside the folder, as in
    // "a/../b". Plain subfolders such as "ui/panel" are allowed.
    for (const auto& part : rel)
        if (part == "..") return {};
    return Paths::AssetsDir() / "sprites" / (std::string(name) + ".txt");
}

std::shared_ptr<Sprite> PixelMap::Load(std::string_view name) {
    // The placeholder takes the requested name, so it can still be told which sprite was asked
    // for.
    auto missing = [&](const std::string& why) {
        log::Error("Sprite " + std::string(name) + ": " + why);
        auto s = Sprite::Missing();
        s->name = std::string(name);
        return s;
    };
    std::filesystem::path file = PathFor(name);
    if (file.empty()) return missing("name leaves the sprites folder");
    // With an error_code the file test reports trouble as false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return missing("no file " + file.string());
    std::ifstream in(file, std::ios::binary);
    if (!in) return missing("cannot open " + file.string());
    std::stringstream ss;
    ss << in.rdbuf();
    // The temporary string lives until Parse returns, which is as long as its row views are used.
    PixelMapResult r = Parse(ss.str(), name);
    if (!r.ok()) return missing(file.string() + ": " + r.error);
    return r.sprite;
}

}  // namespace platform
