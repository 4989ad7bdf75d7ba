// Pictures that arrive as bytes (a downloaded icon) rather than as files.

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/Image.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using platform::Image;
using platform::Rgba8;

// The bytes of a PNG file of `img`.
std::string PngBytes(const Image& img) {
    // Declared before the stream, so the stream is closed before the directory object is
    // destroyed.
    testsupport::TempDir dir;
    auto file = dir.path() / "picture.png";
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(img.SavePNG(file));
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

Image Checker() {
    Image img;
    img.width = 3;
    img.height = 2;
    // Six different pixels in row order, the fourth being (0, 1), so swapped axes or channels
    // show. The alphas include 0 over full blue: the colour under a fully transparent pixel must
    // survive too.
    img.pixels = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0},
                  {1, 2, 3, 255},   {9, 8, 7, 64},    {255, 255, 255, 255}};
    return img;
}

TEST(ImageDecode, ReadsEveryPixelOfAPictureInMemory) {
    const Image original = Checker();

    auto decoded = Image::Decode(PngBytes(original), "icon");

    // Fatal, because the lines below dereference the result.
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(decoded->At(x, y), original.At(x, y)) << x << "," << y;
}

struct BadBytes {
    const char* name;
    std::string (*bytes)();  // made inside the test, where a failure can be reported
};

class ImageDecodeRefuses : public testing::TestWithParam<BadBytes> {};

TEST_P(ImageDecodeRefuses, WithALogLineAndNoPicture) {
    testsupport::LogCapture log;

    // The name passed in serves only to label the picture; the log check below looks for it.
    EXPECT_FALSE(Image::Decode(GetParam().bytes(), "pay icon"));

    EXPECT_TRUE(log.ContainsError("pay icon"));
}

// The bad inputs fail at different depths. CutShort keeps 40 bytes: the 8-byte signature, the
// 25-byte header chunk and 7 bytes of what follows, so the size is readable but the pixels are
// not. PngSignatureOnly has the right first 8 bytes and nothing after them.
INSTANTIATE_TEST_SUITE_P(
    Download, ImageDecodeRefuses,
    testing::Values(
        // name, what arrived instead of a picture
        BadBytes{"Nothing", [] { return std::string(); }},
        BadBytes{"ErrorPage",
                 [] { return std::string("<html><body>502 Bad Gateway</body></html>"); }},
        BadBytes{"CutShort", [] { return PngBytes(Checker()).substr(0, 40); }},
        BadBytes{"PngSignatureOnly", [] { return std::string("\x89PNG\r\n\x1a\n", 8); }}),
    [](const testing::TestParamInfo<BadBytes>& info) { return std::string(info.param.name); });

}  // namespace
