#pragma once
// Fonts of the game: DejaVu Sans (regular, bold, oblique, bold oblique) from
// fonts-dejavu-core, opened once per (size, style) with SDL_ttf and cached.
// The files come from the settings ([render] font, font_bold, font_italic,
// font_bold_italic); without a usable file texts measure by an estimate and
// draw nothing, with one log line.
//
// Measuring needs no window: the UI lays text out with it before drawing.
// Main thread only.

#include <string_view>

#include "platform/engine/Math.h"

struct _TTF_Font;

namespace platform {

class Font {
  public:
    // Width of the widest line and height of all lines, pixels; (0, 0) for "".
    // '\n' separates lines.
    static Vec2 Measure(std::string_view utf8, int size, bool bold = false, bool italic = false);
    // Distance from one line's top to the next, pixels.
    static int LineHeight(int size, bool bold = false, bool italic = false);
    // Height above the baseline, pixels.
    static int Ascent(int size, bool bold = false, bool italic = false);

    // The open font for a size and style, nullptr when unavailable. Sizes are
    // clamped to 1..512.
    static _TTF_Font* Get(int size, bool bold = false, bool italic = false);
    // Closes every cached font.
    static void CloseAll();
};

}  // namespace platform
