/*
 * Checks the text format that sprites are written in, first by parsing strings directly and then
 * by loading files through Resources. Parse reports a fault in its result, while a load that fails
 * still returns a sprite, marked as missing, and logs the reason. The file tests point an
 * environment variable at a temporary assets folder and restore it afterwards; the last test
 * leaves it alone and loads the UI pictures of the real assets.
 */
#include <cctype>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/engine/Resources.h"
#include "platform/render/PixelMap.h"
#include "platform/render/Sprite.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using platform::PixelMap;
using platform::Rgba8;
using platform::Sprite;

TEST(PixelMap, ParsesHeaderPaletteAndScaledRows) {
    // Covers a comment before the header, a blank line after the last row, and '#' used as a pixel
    // character: only the two slashes start a comment here.
    auto r = PixelMap::Parse(R"(// a framed tile
sprite ppu=8 scale=2 pivot=0.5,0 border=1,1,1,2
palette:
# = #102030
o = #ff800080
pixels:
###
#o#
#.#
###

)",
                             "Test/Tile");
    ASSERT_TRUE(r.ok()) << r.error;
    const Sprite& s = *r.sprite;
    EXPECT_EQ(s.name, "Test/Tile");
    EXPECT_EQ(s.pixelWidth(), 6);  // 3 characters × scale 2
    EXPECT_EQ(s.pixelHeight(), 8);
    // Scale multiplies the size and the border but not the pixels per unit: border 1,1,1,2 becomes
    // 2,2,2,4 while ppu stays 8.
    EXPECT_FLOAT_EQ(s.pixelsPerUnit, 8);
    EXPECT_EQ(s.pivot, (platform::Vec2{0.5f, 0}));
    EXPECT_EQ(s.border, (platform::SpriteBorder{2, 2, 2, 4}));
    const auto& t = *s.texture;
    EXPECT_EQ(t.GetPixel(0, 0), (Rgba8{0x10, 0x20, 0x30, 255}));
    // With scale 2, texel (2, 2) comes from character (2 / 2, 2 / 2) = (1, 1), the 'o'. Its
    // eight-digit colour ends in the alpha, 0x80; a six-digit colour is opaque.
    EXPECT_EQ(t.GetPixel(2, 2), (Rgba8{0xff, 0x80, 0x00, 0x80}));
    EXPECT_EQ(t.GetPixel(3, 3), (Rgba8{0xff, 0x80, 0x00, 0x80}));  // one character, 2×2 texels
    EXPECT_EQ(t.GetPixel(2, 4), (Rgba8{}));                        // '.' is transparent
    EXPECT_EQ(t.GetPixel(5, 7), (Rgba8{0x10, 0x20, 0x30, 255}));
}

TEST(PixelMap, DefaultsWithoutOptionalEntries) {
    // No palette section is needed, because '.' has a meaning without one. Two characters giving
    // two pixels shows that the default scale is 1.
    auto r = PixelMap::Parse("sprite\npixels:\n..\n", "Blank");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_FLOAT_EQ(r.sprite->pixelsPerUnit, 16);
    EXPECT_EQ(r.sprite->pixelWidth(), 2);
    EXPECT_TRUE(r.sprite->border.IsZero());
}

struct BadCase {
    const char* name;
    const char* text;
    const char* error;  // part of the message
};

// 200 characters at scale 16 would be 3200 pixels wide, over the limit of 2048. Kept at namespace
// scope because BadCase holds only a pointer to the text.
const std::string kWide = "sprite scale=16\npixels:\n" + std::string(200, '.') + "\n";

class PixelMapErrors : public testing::TestWithParam<BadCase> {};

TEST_P(PixelMapErrors, NamesTheFault) {
    auto r = PixelMap::Parse(GetParam().text, "Bad");
    EXPECT_FALSE(r.ok());
    // Prints the whole message on failure, as only a part of it is compared.
    EXPECT_NE(r.error.find(GetParam().error), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, PixelMapErrors,
    testing::Values(
        //      name              text                                             error
        BadCase{"Empty", "", "empty file"},
        BadCase{"NoHeader", "palette:\n# = #000000\n", "line 1: the first line"},
        BadCase{"UnknownHeader", "sprite ppu=4 zoom=2\npixels:\n#\n",
                "unknown header entry 'zoom'"},
        BadCase{"BadPpu", "sprite ppu=-3\npixels:\n.\n", "ppu"},
        BadCase{"ScaleTooBig", "sprite scale=99\npixels:\n.\n", "scale"},
        BadCase{"BadBorder", "sprite border=1,2\npixels:\n.\n", "border"},
        BadCase{"BadColour", "sprite\npalette:\n# = #12345\npixels:\n#\n", "line 3: bad colour"},
        BadCase{"NoEquals", "sprite\npalette:\n# #123456\npixels:\n#\n", "line 3: palette entry"},
        BadCase{"DotRedefined", "sprite\npalette:\n. = #123456\n", "always transparent"},
        BadCase{"Duplicate", "sprite\npalette:\n# = #000000\n# = #ffffff\n", "defined twice"},
        BadCase{"UnknownChar", "sprite\npalette:\n# = #000000\npixels:\n#x#\n",
                "line 5: unknown colour character 'x' in column 2"},
        BadCase{"Ragged", "sprite\npalette:\n# = #000000\npixels:\n##\n###\n", "line 6: row is 3"},
        BadCase{"GapInRows", "sprite\npalette:\n# = #000000\npixels:\n##\n\n##\n",
                "blank line inside"},
        BadCase{"NoRows", "sprite\npalette:\n# = #000000\npixels:\n", "no pixel rows"},
        BadCase{"NoPixelsSection", "sprite\npalette:\n# = #000000\n", "no pixel rows"},
        BadCase{"TooLarge", kWide.c_str(), "larger than 2048"},
        BadCase{"BorderTooWide", "sprite border=2,0,2,0\npixels:\n...\n", "border wider"},
        BadCase{"StrayLine", "sprite\nhello\n", "expected \"palette:\""},
        BadCase{"BinaryByte", "sprite\npixels:\n.\x01.\n", "byte 0x01"}),
    [](const auto& info) { return std::string(info.param.name); });

// Loading through Resources from an assets folder of our own.
class SpriteFiles : public testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("CORVATH_ASSETS");
        // Copied into a string before setenv, which may invalidate the pointer getenv returned.
        saved_ = old ? old : "";
        had_ = old != nullptr;
        setenv("CORVATH_ASSETS", dir_.path().c_str(), 1);
        // Write opens files under T, and an output stream does not create folders.
        std::filesystem::create_directories(dir_.path() / "sprites" / "T");
        Sprite::InstallLoader();
    }
    void TearDown() override {
        // An empty saved_ could mean unset or set to nothing; had_ tells the two apart, so the
        // environment is restored exactly.
        if (had_)
            setenv("CORVATH_ASSETS", saved_.c_str(), 1);
        else
            unsetenv("CORVATH_ASSETS");
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before a test loads it.
        std::ofstream(dir_.path() / "sprites" / (name + ".txt")) << text;
    }
    testsupport::TempDir dir_;
    std::string saved_;
    bool had_ = false;
};

TEST_F(SpriteFiles, LoadReadsTheFileByName) {
    Write("T/Good", "sprite ppu=4\npalette:\n# = #00ff00\npixels:\n##\n");
    auto s = platform::Resources::Load<Sprite>("T/Good");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->isMissing());
    EXPECT_EQ(s->pixelWidth(), 2);
    EXPECT_EQ(s->texture->GetPixel(1, 0), (Rgba8{0, 255, 0, 255}));
    // A second load must give the same object, not an equal copy.
    EXPECT_EQ(platform::Resources::Load<Sprite>("T/Good"), s);  // cached
}

struct MissingCase {
    const char* name;  // sprite name loaded
    const char* log;   // part of the log line
};

// SpriteFiles is a plain fixture, so the parameter comes in through the interface class instead of
// TestWithParam.
class SpriteFilesMissing : public SpriteFiles, public testing::WithParamInterface<MissingCase> {};

TEST_P(SpriteFilesMissing, GiveTheMagentaPictureAndALogLine) {
    // Written for every case, though only the first one loads it; its bad row is the fifth line.
    Write("T/Broken", "sprite\npalette:\n# = #000000\npixels:\n#?#\n");
    testsupport::LogCapture log;
    auto s = platform::Resources::Load<Sprite>(GetParam().name);
    // A failed load is never null, so callers can draw the result without a check; isMissing tells
    // it from a real picture.
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isMissing());
    EXPECT_EQ(s->texture->GetPixel(0, 0), (Rgba8{255, 0, 255, 255}));
    // The message must carry the name as it was asked for, as well as the reason checked below.
    EXPECT_TRUE(log.ContainsError(std::string("Sprite ") + GetParam().name + ": "));
    EXPECT_TRUE(log.ContainsError(GetParam().log));
}

INSTANTIATE_TEST_SUITE_P(Load, SpriteFilesMissing,
                         testing::Values(
                             //          name                 log
                             MissingCase{"T/Broken", "line 5: unknown colour character '?'"},
                             MissingCase{"T/Absent", "no file"},
                             MissingCase{"../secrets", "leaves the sprites folder"},
                             MissingCase{"/etc/passwd", "leaves the sprites folder"}),
                         [](const auto& info) {
                             // GoogleTest does not accept slashes or dots in test names, so only
                             // letters and digits are kept: "../secrets" becomes "secrets". New
                             // cases must still differ after this. The cast is needed because
                             // isalnum is undefined for negative char values.
                             std::string n;
                             for (char c : std::string_view(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) n += c;
                             return n;
                         });

TEST_F(SpriteFiles, LoadAllListsAFolder) {
    Write("T/A", "sprite\npixels:\n.\n");
    Write("T/B", "sprite\npixels:\n..\n");
    // Lies directly in the sprites folder, outside T, so the prefix has to leave it out.
    Write("Other", "sprite\npixels:\n.\n");
    auto all = platform::Resources::LoadAll<Sprite>("T/");
    std::vector<std::string> names;
    for (auto& s : all) names.push_back(s->name);
    // Looks the names up instead of comparing whole lists, so the test fixes neither their order
    // nor their number.
    EXPECT_NE(std::find(names.begin(), names.end(), "T/A"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "T/B"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "Other"), names.end());
}

}  // namespace

namespace {

// The pictures the UI is built from: each must parse (a broken file would show
// the magenta placeholder in every dialog).
TEST(ShippedSprites, EveryUiPictureLoads) {
    Sprite::InstallLoader();
    testsupport::LogCapture log;
    auto all = platform::Resources::LoadAll<Sprite>("UI/");
    // At least the 19 names listed below; further pictures may be added without changing the test.
    EXPECT_GE(all.size(), 19u);
    for (const auto& s : all) EXPECT_FALSE(s->isMissing()) << s->name;
    // Asked for by name as well, since LoadAll cannot show that a picture was renamed or removed.
    for (const char* name :
         {"UI/PanelStone", "UI/PanelWood", "UI/DialogFrame", "UI/TipBanner", "UI/Button",
          "UI/ButtonPressed", "UI/SliderTrack", "UI/SliderFill", "UI/SliderHandle", "UI/ToggleBox",
          "UI/ToggleCheck", "UI/InputField", "UI/DropdownArrow", "UI/JoystickBase",
          "UI/JoystickKnob", "UI/ScrollbarTrack", "UI/ScrollbarHandle", "UI/CloseButton",
          "UI/LoadingSpinner"}) {
        auto s = platform::Resources::Load<Sprite>(name);
        ASSERT_TRUE(s) << name;
        EXPECT_FALSE(s->isMissing()) << name;
    }
    // The same prefix that a failed load logs in SpriteFilesMissing, so faults in any picture
    // loaded above are caught.
    EXPECT_FALSE(log.ContainsError("Sprite "));
}

}  // namespace
