// The UI as the player sees it: real frames from the headless renderer.

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/render/RenderSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UITestScene.h"

using namespace uitest;

namespace {

// Pure channel values make the pixel checks below unambiguous, both for exact matches and for the
// colour thresholds.
const Color kRed = Color::Rgb(255, 0, 0);
const Color kBlue = Color::Rgb(0, 0, 255);

// The scene is a member, so it is built before SetUp starts the renderer and destroyed after
// TearDown has shut it down. If the renderer fails to start, the fatal assertion keeps the test
// body from running.
class UIDrawTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(RenderSystem::Init({.headless = true})); }
    void TearDown() override { RenderSystem::Shutdown(); }

    // Renders a whole new frame on each call, so changes made to the scene since the last call are
    // in the returned image.
    Image Draw() {
        RenderSystem::RenderFrame();
        return RenderSystem::renderer()->ReadPixels();
    }
    // Canvas point (y up) to the pixel there.
    static Rgba8 At(const Image& img, float x, float y) {
        // The flip assumes a frame 720 pixels high at one pixel a unit. Canvas y 0 would give row
        // 720, one past the last, so the points used lie above 0.
        return img.At(static_cast<int>(x), static_cast<int>(720 - y));
    }
    GameObject* Solid(Transform* parent, const char* name, Rect r, Color c) {
        GameObject* g = Box(parent, name, r.x, r.y, r.width, r.height);
        g->GetComponent<UIImage>()->color = c;
        return g;
    }
    UIScene scene;
};

TEST_F(UIDrawTest, ImagesDrawInCanvasThenHierarchyOrder) {
    Solid(scene.t(), "blue", {100, 100, 200, 200}, kBlue);
    Solid(scene.t(), "red", {200, 100, 200, 200}, kRed);  // later sibling: on top
    // Created last but sorted at -1, so its full-screen green must end up behind the boxes and
    // show only where they leave it uncovered, as at (800, 500).
    UIScene under(-1, "Under");
    Solid(under.t(), "green", {0, 0, 1280, 720}, Color::Rgb(0, 255, 0));
    Image img = Draw();
    EXPECT_EQ(At(img, 150, 150), Rgba8::From(kBlue));
    EXPECT_EQ(At(img, 250, 150), Rgba8::From(kRed));
    EXPECT_EQ(At(img, 800, 500), Rgba8::From(Color::Rgb(0, 255, 0)));
}

TEST_F(UIDrawTest, MasksClipAndHiddenGroupsDrawNothing) {
    // Taken from an empty frame, so the test does not depend on a particular clear colour.
    Rgba8 background = At(Draw(), 10, 10);
    GameObject* mask = Box(scene.t(), "mask", 100, 100, 100, 100, false);
    mask->AddComponent<RectMask2D>();
    // Relative to the mask this covers canvas x 50 to 450, while the mask shows only 100 to 200.
    // The probes at 80 and 250 are therefore inside the image but outside the mask.
    Solid(&mask->transform(), "wide", {-50, 0, 400, 100}, kRed);
    GameObject* hidden = Solid(scene.t(), "hidden", {600, 100, 100, 100}, kBlue);
    hidden->AddComponent<CanvasGroup>()->alpha = 0;
    Image img = Draw();
    EXPECT_EQ(At(img, 150, 150), Rgba8::From(kRed));
    EXPECT_EQ(At(img, 80, 150), background);
    EXPECT_EQ(At(img, 250, 150), background);
    EXPECT_EQ(At(img, 650, 150), background);
}

TEST_F(UIDrawTest, FillAmountShowsPartOfTheImage) {
    auto* bar = Solid(scene.t(), "bar", {100, 100, 200, 50}, kRed)->GetComponent<UIImage>();
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    // Half of the 200 units leaves x 100 to 200 filled, so 150 is red and 250 is not.
    bar->fillAmount = 0.5f;
    auto* dial = Solid(scene.t(), "dial", {400, 100, 200, 200}, kBlue)->GetComponent<UIImage>();
    dial->type = ImageType::Filled;
    dial->fillMethod = FillMethod::Radial360;
    dial->fillOrigin = FillOrigin::kRadialTop;
    // The dial's centre is (500, 200), and the three probes below lie in three different quarters
    // around it.
    dial->fillAmount = 0.25f;  // clockwise from the top: the top-right quarter
    Rgba8 background = At(Draw(), 10, 10);
    Image img = Draw();
    EXPECT_EQ(At(img, 150, 125), Rgba8::From(kRed));
    EXPECT_EQ(At(img, 250, 125), background);
    EXPECT_EQ(At(img, 560, 260), Rgba8::From(kBlue));  // top right
    EXPECT_EQ(At(img, 440, 260), background);          // top left
    EXPECT_EQ(At(img, 560, 140), background);          // bottom right
    // An empty fill has to draw nothing at all, not a thin remainder.
    bar->fillAmount = 0;
    EXPECT_EQ(At(Draw(), 150, 125), background);
}

// The rectangle is in pixels with y down, and its right and bottom edges are not included. It is
// not clipped to the image, so callers have to pass one that lies inside.
int CountPixels(const Image& img, Rect screen, bool (*match)(Rgba8)) {
    int n = 0;
    for (int y = static_cast<int>(screen.y); y < screen.y + screen.height; ++y)
        for (int x = static_cast<int>(screen.x); x < screen.x + screen.width; ++x)
            if (match(img.At(x, y))) ++n;
    return n;
}

TEST_F(UIDrawTest, RichTextIsDrawnInItsColours) {
    GameObject* g = Box(scene.t(), "label", 100, 300, 600, 80, false);
    auto* t = g->AddComponent<Text>();
    t->fontSize = 48;
    t->text = "<color=red>RED</color> <color=#00FF00>GREEN</color>";
    Image img = Draw();
    Rect r = g->GetComponent<RectTransform>()->screenRect();
    // The two strips leave a 30 pixel gap around the space between the words, so a small
    // difference in glyph widths does not put one word's pixels into the other's strip.
    Rect left{r.x, r.y, 110, r.height}, right{r.x + 140, r.y, 300, r.height};
    // The limits leave out the blended pixels at glyph edges, so the counts cover the solid
    // strokes only.
    auto red = [](Rgba8 p) { return p.r > 200 && p.g < 60 && p.b < 60; };
    auto green = [](Rgba8 p) { return p.g > 200 && p.r < 60 && p.b < 60; };
    EXPECT_GT(CountPixels(img, left, red), 100);
    EXPECT_EQ(CountPixels(img, left, green), 0);
    EXPECT_GT(CountPixels(img, right, green), 100);
    EXPECT_EQ(CountPixels(img, right, red), 0);
}

// The screen box around the pixels that match.
Rect Bounds(const Image& img, bool (*match)(Rgba8)) {
    // The box starts inside out, so the first matching pixel sets all four edges. If x1 is still
    // -1 at the end, nothing matched and an empty rectangle is returned.
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (match(img.At(x, y))) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    // Both ends are matching pixels, hence the + 1: a single pixel gives a width of 1, not 0.
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
}

// A label drawn frame after frame keeps what it worked out only while that holds:
// a new colour (a fading text), a wider box (where it centres) and a narrower
// one (where it wraps) all show at once, and a base colour next to markup fades alone.
TEST_F(UIDrawTest, ATextRedrawnFollowsItsColourAndItsBox) {
    GameObject* g = Box(scene.t(), "label", 100, 300, 600, 80, false);
    auto* t = g->AddComponent<Text>();
    t->text = "Mind the gap <color=#00FF00>now</color>";
    t->fontSize = 30;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = kRed;
    auto red = [](Rgba8 p) { return p.r > 200 && p.g < 60 && p.b < 60; };
    auto blue = [](Rgba8 p) { return p.b > 200 && p.r < 60 && p.g < 60; };
    auto green = [](Rgba8 p) { return p.g > 200 && p.r < 60 && p.b < 60; };
    Image first = Draw();
    const Rect wide = Bounds(first, red);
    // Without any red pixels the positions compared below would mean nothing, so the test stops
    // here.
    ASSERT_GT(wide.width, 0);
    EXPECT_GT(CountPixels(first, {0, 0, 1280, 720}, green), 50);

    t->color = kBlue;
    Image recoloured = Draw();
    EXPECT_EQ(CountPixels(recoloured, {0, 0, 1280, 720}, red), 0);
    // A new colour must not move the words, so the left edge has to match exactly.
    EXPECT_EQ(Bounds(recoloured, blue).x, wide.x);
    EXPECT_GT(CountPixels(recoloured, {0, 0, 1280, 720}, green), 50);

    auto* rt = g->GetComponent<RectTransform>();
    // The box keeps its left edge at x 100, so its centre goes from 400 to 500.
    rt->sizeDelta = {800, 80};  // 200 wider: the centred words move 100 right
    EXPECT_NEAR(Bounds(Draw(), blue).x, wide.x + 100, 1);

    rt->sizeDelta = {200, 80};  // the green word no longer fits beside the rest
    const Rect wrapped = Bounds(Draw(), green);
    // Screen y grows downwards, so a larger y means the green word has moved to a lower line.
    EXPECT_GT(wrapped.y, Bounds(recoloured, green).y + 10) << "a line lower";
}

}  // namespace

// ---------------- text layout (measured with the real font) ----------------

namespace {

// The size given here is that of the box; the tests pass the size to lay out in to LayOut
// themselves, together with the scale.
Text* MakeText(UIScene& scene, float w, float h, const std::string& s) {
    GameObject* g = Box(scene.t(), "text", 0, 0, w, h, false);
    auto* t = g->AddComponent<Text>();
    t->text = s;
    t->fontSize = 20;
    return t;
}

TEST(TextLayout, WrapsAtWordsWithinTheWidth) {
    UIScene scene;
    Text* t = MakeText(scene, 200, 300, "the quick brown fox jumps over the lazy dog");
    Text::Layout l = t->LayOut(200, 300, 1);
    EXPECT_GT(l.lines, 1);
    for (const auto& s : l.segments) {
        // Half a pixel of slack allows for rounding in the measured widths.
        EXPECT_LE(s.x + s.width, 200.5f) << s.text;
        EXPECT_NE(s.text.front(), ' ') << "a wrapped line starts with a word";
    }
    t->wrap = false;
    EXPECT_EQ(t->LayOut(200, 300, 1).lines, 1);
}

TEST(TextLayout, AWordLongerThanTheLineBreaksBetweenCharacters) {
    UIScene scene;
    Text* t = MakeText(scene, 60, 300, "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ");
    Text::Layout l = t->LayOut(60, 300, 1);
    EXPECT_GT(l.lines, 2);
    // The text has no spaces or newlines for a line break to swallow, so the pieces joined in
    // order must give back the whole string.
    std::string joined;
    for (const auto& s : l.segments) {
        EXPECT_LE(s.x + s.width, 60.5f);
        joined += s.text;
    }
    EXPECT_EQ(joined, t->text);  // no character lost or split
}

TEST(TextLayout, AlignmentPlacesTheBlock) {
    UIScene scene;
    Text* t = MakeText(scene, 400, 100, "Hi");
    t->alignment = TextAnchor::UpperLeft;
    Text::Layout ul = t->LayOut(400, 100, 1);
    t->alignment = TextAnchor::MiddleCenter;
    Text::Layout mc = t->LayOut(400, 100, 1);
    t->alignment = TextAnchor::LowerRight;
    Text::Layout lr = t->LayOut(400, 100, 1);
    // The checks below index the first segment, so there has to be exactly one.
    ASSERT_EQ(ul.segments.size(), 1u);
    float w = ul.segments[0].width;
    EXPECT_EQ(ul.segments[0].x, 0);
    // Centring splits the free space evenly: with a word 20 wide, x would be (400 - 20) / 2 = 190.
    EXPECT_NEAR(mc.segments[0].x, (400 - w) / 2, 0.5f);
    EXPECT_NEAR(lr.segments[0].x + w, 400, 0.5f);
    EXPECT_NEAR(mc.segments[0].y, (100 - mc.height) / 2, 0.5f);
    EXPECT_NEAR(lr.segments[0].y + lr.height, 100, 0.5f);
}

TEST(TextLayout, NewlinesAndTruncation) {
    UIScene scene;
    Text* t = MakeText(scene, 400, 30, "one\ntwo\nthree");
    // Three lines of size 20 do not fit into a height of 30, but without truncation they are all
    // kept; with it, only the first remains.
    EXPECT_EQ(t->LayOut(400, 30, 1).lines, 3);
    t->truncateOverflow = true;
    EXPECT_EQ(t->LayOut(400, 30, 1).lines, 1);
    t->text = "";
    EXPECT_TRUE(t->LayOut(400, 30, 1).segments.empty());
}

TEST(TextLayout, ScalesWithTheCanvas) {
    UIScene scene;
    Text* t = MakeText(scene, 400, 100, "Hello");
    Text::Layout one = t->LayOut(400, 100, 1);
    Text::Layout two = t->LayOut(800, 200, 2);
    EXPECT_EQ(two.segments[0].style.size, 40);
    // Glyphs measured at size 40 need not be exactly twice as wide as at 20, so a few pixels of
    // difference are accepted.
    EXPECT_NEAR(two.segments[0].width, 2 * one.segments[0].width, 3);
    // <size=n> is in canvas units too, whatever n is next to the scaled base size.
    t->text = "<size=40>Big</size> <size=10>small</size>";
    Text::Layout sized = t->LayOut(800, 200, 2);
    // The space between the two tags is a run of its own in the base style, so the small word is
    // segment 2.
    ASSERT_EQ(sized.segments.size(), 3u);
    // The tag's 40 happens to equal the scaled base size, 20 * 2, and must still be doubled to 80.
    EXPECT_EQ(sized.segments[0].style.size, 80);
    EXPECT_EQ(sized.segments[2].style.size, 20);
    t->text = "<size=20>same</size>";
    // Here the tag repeats the unscaled base size, and it still has to shrink with the canvas: 20
    // * 0.5 = 10.
    EXPECT_EQ(t->LayOut(400, 100, 0.5f).segments[0].style.size, 10);
}

}  // namespace
