#include "platform/engine/LogText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace platform::log {
namespace {

// Length of the well-formed UTF-8 sequence at the start of s and its code point;
// 0 when the first byte starts none (stray continuation, overlong form, surrogate,
// beyond U+10FFFF, cut short).
size_t DecodeUtf8(std::string_view s, uint32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    size_t len = 0;
    uint32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < len) return 0;
    for (size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// Characters outside the C0 range that still move the cursor, end a line or turn
// the direction of what follows.
bool IsWideControl(uint32_t cp) {
    return (cp >= 0x80 && cp <= 0x9F) || cp == 0x061C || cp == 0x200E || cp == 0x200F ||
           (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

std::string Hex(const char* format, unsigned value) {
    char buf[12];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

enum class Mode { Escape, Cut, Json };

std::string Write(std::string_view text, size_t limit, Mode mode) {
    std::string out;
    out.reserve(std::min(text.size(), limit));
    size_t i = 0;
    while (i < text.size()) {
        uint32_t cp = 0;
        const size_t len = DecodeUtf8(text.substr(i), cp);
        std::string_view piece = text.substr(i, len == 0 ? 1 : len);
        std::string escape;
        if (mode == Mode::Json) {
            // Line breaks and tabs between the tokens are the writer's own layout.
            const bool layout = cp == '\n' || cp == '\r' || cp == '\t';
            if (len > 0 && !layout && (cp < 0x20 || cp == 0x7F || IsWideControl(cp)))
                escape = Hex("\\u%04x", cp);
        } else if (mode == Mode::Escape) {
            if (len == 0)
                escape = Hex("\\x%02x", static_cast<unsigned char>(text[i]));
            else if (cp == '\n')
                escape = "\\n";
            else if (cp == '\r')
                escape = "\\r";
            else if (cp == '\t')
                escape = "\\t";
            else if (cp < 0x20 || cp == 0x7F)
                escape = Hex("\\x%02x", cp);
            else if (IsWideControl(cp))
                escape = Hex("\\u%04x", cp);
        }
        if (!escape.empty()) piece = escape;
        if (out.size() + piece.size() > limit) {
            out += " ...[cut, " + std::to_string(text.size()) + " bytes in all]";
            return out;
        }
        out += piece;
        i += len == 0 ? 1 : len;
    }
    return out;
}

}  // namespace

std::string Escaped(std::string_view text, size_t limit) {
    return Write(text, limit, Mode::Escape);
}

std::string Cut(std::string_view text, size_t limit) {
    return Write(text, limit, Mode::Cut);
}

std::string TerminalSafeJson(std::string_view json) {
    return Write(json, SIZE_MAX, Mode::Json);
}

}  // namespace platform::log
