/*
 * Checks text measurement with the configured font and the fallback when its file cannot be
 * opened. The comparisons are mostly relative, because exact widths depend on the font. The second
 * test changes the shared font setting and must put it back for whatever runs after it.
 */
#include <gtest/gtest.h>

#include "platform/engine/Config.h"
#include "platform/render/Font.h"
#include "tests/support/LogCapture.h"

namespace {

using platform::Font;

TEST(Font, MeasuresLinesInPixels) {
    platform::Vec2 one = Font::Measure("Gold", 20);
    EXPECT_GT(one.x, 20);
    EXPECT_GE(one.y, 20);
    EXPECT_GT(Font::Measure("Gold Gold", 20).x, one.x);
    EXPECT_GT(Font::Measure("Gold", 40).x, one.x * 1.6f);
    // An empty text has no height either, not one line height.
    EXPECT_EQ(Font::Measure("", 20), (platform::Vec2{}));
    // Two lines: as wide as the wider, one line height taller.
    platform::Vec2 two = Font::Measure("Gold\nGold Gold", 20);
    EXPECT_FLOAT_EQ(two.x, Font::Measure("Gold Gold", 20).x);
    EXPECT_FLOAT_EQ(two.y, one.y + Font::LineHeight(20));
    EXPECT_GT(Font::Measure("Gold", 20, true).x, one.x);  // bold is wider
    EXPECT_GT(Font::Measure("Привет, мир", 20).x, 0);     // beyond ASCII
}

TEST(Font, WithoutTheFontFileTextsAreEstimatedAndReportedOnce) {
    platform::Config::SetString("render.font", "/nonexistent/Missing.ttf");
    // Fonts already open are closed after the path changes, so the measurements below have to look
    // for the new file.
    Font::CloseAll();
    testsupport::LogCapture log;
    platform::Vec2 size = Font::Measure("abcd", 10);
    // A second size must not repeat the report, although it needs the missing file as well.
    Font::Measure("abcd", 12);
    EXPECT_GT(size.x, 0);
    EXPECT_GT(size.y, 0);
    EXPECT_EQ(Font::Get(10), nullptr);
    int lines = 0;
    // Each matching line adds 1, so the total also catches a message logged twice.
    for (auto& l : log.Lines()) lines += l.find("Missing.ttf") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_NE(Font::Get(10, true), nullptr);  // the bold file is still there
    // Puts a usable path back and closes the fonts again; the last check shows that the earlier
    // failure is not remembered.
    platform::Config::SetString("render.font", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    Font::CloseAll();
    EXPECT_NE(Font::Get(10), nullptr);
}

}  // namespace
