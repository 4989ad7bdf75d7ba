// Headless frames kept as a list of calls until their pixels are read give
// byte for byte the pixels of frames rasterised as they end; large stretched
// pictures pre-scaled once look as they do stretched every frame.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/HeadlessRenderer.h"
#include "platform/render/ProceduralSprite.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "tests/platform/render/RenderFixture.h"

namespace rendertest {
namespace {

using platform::HeadlessRenderer;
using platform::Quad;
using platform::Rect;
using platform::Renderer;
using platform::Sprite;
using platform::Texture;

// A picture with every alpha and some colour, so a wrong blend or a shifted
// texel shows.
std::shared_ptr<Texture> Gradient(const char* name, int w, int h) {
    auto tex = std::make_shared<Texture>(name, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tex->SetPixel(
                x, y,
                Rgba8{static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 7),
                      static_cast<uint8_t>(200 - x), static_cast<uint8_t>((x * y) % 256)});
    return tex;
}

// One frame's drawing; `frame` counts from 0.
using Scene = void (*)(Renderer& r, int frame);

struct DeferCase {
    const char* name;
    int frames;  // drawn in a row; the last one is read
    Scene draw;
};

void PrintTo(const DeferCase& c, std::ostream* os) {
    *os << c.name;
}

void Pictures(Renderer& r, int frame) {
    static auto sprite = Sprite::Create(Gradient("pictures", 16, 16));
    r.FillRect({0, 0, 640, 360}, Color::Rgb(40, 90, 160));
    r.DrawSprite(*sprite, {10.4f + frame, 20, 64, 64});
    r.DrawSprite(*sprite, {100, 20, 80, 48}, Color::Rgb(255, 128, 0, 180), true, false);
    r.DrawSprite(*sprite, {200, 20, 64, 64}, Color::White(), false, true, 33, {32, 32});
    Quad glow;
    glow.texture = sprite->texture.get();
    glow.dest = {230, 40, 120, 90};
    glow.blend = platform::BlendMode::Additive;
    r.DrawQuad(glow);
    r.FillRect({300, 300, 500, 200}, Color::Rgb(0, 255, 0, 100));
}

void Clipped(Renderer& r, int) {
    static auto sprite = Sprite::Create(Gradient("clipped", 12, 12));
    r.PushClip({50, 50, 301, 203});
    r.DrawSprite(*sprite, {20, 20, 250, 250});
    r.PushClip({0, 0, 90, 90});
    r.DrawSprite(*sprite, {60, 60, 100, 100}, Color::White(), true, true);
    r.PopClip();
    r.DrawText("Clipped text\nsecond line", 200, 40, 28, Color::Rgb(255, 255, 0));
    r.PopClip();
    r.PushClip({400, 400, 0, 0});  // empty: nothing
    r.FillRect({0, 0, 1280, 720}, Color::Rgb(255, 0, 0));
    r.PopClip();
    r.PushClip({700, 0, 100, 100});  // left open: the frame's end closes it
    r.FillRect({0, 0, 1280, 720}, Color::Rgb(255, 0, 255, 128));
}

void Geometry(Renderer& r, int) {
    static auto tex = Gradient("geometry", 8, 8);
    std::vector<platform::Vertex> v{{{100, 100}, Color::Rgb(255, 0, 0), {0, 0}},
                                    {{400, 120}, Color::Rgb(0, 255, 0, 128), {1, 0}},
                                    {{150, 500}, Color::Rgb(0, 0, 255), {0, 1}},
                                    {{450, 450}, Color::White(), {1, 1}}};
    std::vector<int> idx{0, 1, 2, 1, 3, 2};
    r.DrawGeometry(nullptr, v, idx);
    for (auto& x : v) x.position.x += 500;
    r.DrawGeometry(tex.get(), v, idx, platform::BlendMode::Additive);
}

void EditedMidFrame(Renderer& r, int frame) {
    // A picture drawn, changed and drawn again in one frame shows both states.
    static auto tex = std::make_shared<Texture>("edited", 4, 4);
    static auto sprite = Sprite::Create(tex);
    tex->Fill(Rgba8{255, 0, static_cast<uint8_t>(frame * 40), 255});
    tex->Apply();
    r.DrawSprite(*sprite, {0, 0, 100, 100});
    tex->Fill(Rgba8{0, 0, 255, 128});
    tex->Apply();
    r.DrawSprite(*sprite, {50, 50, 100, 100});
}

void DroppedMidFrame(Renderer& r, int frame) {
    // Pictures made for one draw and gone before the frame ends.
    for (int i = 0; i < 70; ++i) {
        auto sprite =
            platform::ProceduralSprite::Circle(16, Color::Rgb(3 * i, 255 - 3 * i, frame * 50));
        r.DrawSprite(*sprite,
                     {static_cast<float>(i % 10) * 60, static_cast<float>(i / 10) * 60, 48, 48});
    }
}

void ManyTexts(Renderer& r, int frame) {
    // More distinct lines than the text cache holds, so it drops some the
    // frame still draws.
    for (int i = 0; i < 700; ++i)
        r.DrawText(std::to_string(frame * 1000 + i), static_cast<float>(i % 25) * 50,
                   static_cast<float>(i / 25) * 25, 14 + i % 3, Color::Rgb(255, 255, 255, 200));
}

void Stretched(Renderer& r, int frame) {
    // A vignette-like picture over the whole frame, pre-scaled from the second frame.
    static auto sprite = Sprite::Create(Gradient("stretched", 96, 54));
    r.FillRect({0, 0, 1280, 720}, Color::Rgb(250, 240, 230));
    if (frame == 2) r.PushClip({100, 50, 900, 500});
    r.DrawSprite(*sprite, {0, 0, 1280, 720});
    if (frame == 2) r.PopClip();
    r.DrawSprite(*sprite, {0, 0, 700, 400}, Color::Rgb(255, 255, 255, 128), true, false);
}

class DeferredFrame : public testing::TestWithParam<DeferCase> {
  protected:
    platform::Image Draw(bool deferred) {
        auto r = HeadlessRenderer::Create(1280, 720, deferred);
        EXPECT_NE(r, nullptr);
        if (!r) return {};
        for (int f = 0; f < GetParam().frames; ++f) {
            r->BeginFrame(Color::Rgb(10, 20, 30));
            GetParam().draw(*r, f);
            r->EndFrame();
        }
        if (deferred) {
            EXPECT_GT(r->pendingCount(), 0u) << "nothing kept for the read";
        }
        platform::Image img = r->ReadPixels();
        EXPECT_EQ(r->pendingCount(), 0u);
        return img;
    }
};

TEST_P(DeferredFrame, GivesThePixelsOfAFrameDrawnAtOnce) {
    const platform::Image eager = Draw(false);
    const platform::Image deferred = Draw(true);
    ASSERT_EQ(eager.width, deferred.width);
    ASSERT_EQ(eager.height, deferred.height);
    size_t differ = 0, first = eager.pixels.size();
    for (size_t i = 0; i < eager.pixels.size(); ++i)
        if (!(eager.pixels[i] == deferred.pixels[i])) {
            if (differ++ == 0) first = i;
        }
    EXPECT_EQ(differ, 0u) << "first at " << first % 1280 << "," << first / 1280;
}

INSTANTIATE_TEST_SUITE_P(Frames, DeferredFrame,
                         testing::Values(
                             //       name              frames  draw
                             DeferCase{"Pictures", 3, Pictures}, DeferCase{"Clipped", 2, Clipped},
                             DeferCase{"Geometry", 1, Geometry},
                             DeferCase{"EditedMidFrame", 3, EditedMidFrame},
                             DeferCase{"DroppedMidFrame", 60, DroppedMidFrame},
                             DeferCase{"ManyTexts", 2, ManyTexts},
                             DeferCase{"Stretched", 3, Stretched}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessFrame, TheWorldOfADeferredFrameMatchesOneDrawnAtOnce) {
    for (int i = 0; i < 40; ++i) {
        auto* sr = Spawn(Color::Rgb(6 * i, 255 - 6 * i, 128, 120 + 3 * i),
                         {-6.0f + 0.3f * i, -3.0f + 0.15f * i, 0.01f * (i % 7)}, 0.8f + 0.05f * i);
        sr->transform().localRotation = static_cast<float>(i * 9);
        sr->flipX = i % 3 == 0;
    }
    std::vector<platform::Image> frames;
    for (bool deferred : {false, true}) {
        auto r = HeadlessRenderer::Create(1280, 720, deferred);
        ASSERT_NE(r, nullptr);
        r->BeginFrame(camera->backgroundColor);
        platform::RenderSystem::DrawWorld(*r);
        r->EndFrame();
        frames.push_back(r->ReadPixels());
    }
    EXPECT_TRUE(frames[0].pixels == frames[1].pixels);
}

TEST(Prescaled, LooksLikeThePictureStretchedEachFrame) {
    // Pre-scaled copies blend unscaled, which rounds by a step at most; a
    // texel in the wrong place would differ by far more.
    auto r = HeadlessRenderer::Create(1280, 720, false);
    ASSERT_NE(r, nullptr);
    auto sprite = Sprite::Create(Gradient("vignette", 96, 54));
    std::vector<platform::Image> frames;
    for (int f = 0; f < 3; ++f) {
        r->BeginFrame(Color::White());
        r->DrawSprite(*sprite, {0, 0, 1280, 720});
        r->DrawSprite(*sprite, {100, 80, 333, 250}, Color::White(), true, true);
        r->EndFrame();
        frames.push_back(r->ReadPixels());
    }
    EXPECT_EQ(r->prescaledCount(), 2u);
    int worst = 0;
    for (size_t i = 0; i < frames[0].pixels.size(); ++i) {
        const Rgba8 a = frames[0].pixels[i], b = frames[2].pixels[i];
        worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
    EXPECT_LE(worst, 2);
}

TEST(Prescaled, OnlyPicturesThatKeepTheirSizeAreCopiedAndOnlyWhileShown) {
    auto r = HeadlessRenderer::Create(640, 360, false);
    ASSERT_NE(r, nullptr);
    auto sprite = Sprite::Create(Gradient("growing", 32, 32));
    auto frame = [&](float size) {
        r->BeginFrame(Color::Black());
        if (size > 0) r->DrawSprite(*sprite, {0, 0, size, size});
        r->EndFrame();
    };
    for (int f = 0; f < 30; ++f) frame(300.0f + f);  // a panel zooming in
    EXPECT_EQ(r->prescaledCount(), 0u);
    for (int f = 0; f < 3; ++f) frame(330);  // then staying
    EXPECT_EQ(r->prescaledCount(), 1u);
    for (int f = 0; f < 121; ++f) frame(0);  // not shown for a while: freed
    EXPECT_EQ(r->prescaledCount(), 0u);
}

}  // namespace
}  // namespace rendertest
