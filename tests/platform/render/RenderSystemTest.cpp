// Start-up, the engine hooks and screenshots.

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"
#include "tests/platform/render/RenderFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace rendertest {
namespace {

using platform::RenderSystem;

// Sets or clears an environment variable for the life of the object.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied before the change below, which may overwrite the storage getenv points into. An
        // unset variable leaves saved_ empty, unlike one set to an empty string.
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        // Objects in one scope are undone in reverse order, so nested changes to the same variable
        // unwind correctly.
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Not copied, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(RenderSystem, WindowWithoutADisplayRunsHeadless) {
    // Both are cleared, since either an X11 or a Wayland display would let a window open.
    EnvVar display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
    testsupport::LogCapture log;
    // Falling back still counts as success; callers learn of it from headless() and the log.
    ASSERT_TRUE(RenderSystem::Init({.headless = false}));
    EXPECT_TRUE(log.Contains("No display found; running headless"));
    EXPECT_TRUE(RenderSystem::headless());
    EXPECT_EQ(RenderSystem::renderer()->width(), 1280);
    EXPECT_EQ(RenderSystem::renderer()->height(), 720);
    // These tests do not use the fixture, so they must stop the renderer themselves or it would
    // stay up for the next one.
    RenderSystem::Shutdown();
    EXPECT_FALSE(RenderSystem::initialized());
}

// SDL's dummy video driver stands in for a display: the window path runs in full
// (frame texture, letterbox, read-back) without a screen.
TEST(RenderSystem, WindowFrameIsReadBackAtFrameSize) {
    // DISPLAY is set so that the search for a display succeeds even on a machine without one.
    EnvVar display("DISPLAY", ":0"), driver("SDL_VIDEODRIVER", "dummy");
    ASSERT_TRUE(RenderSystem::Init({.headless = false, .title = "test"}));
    // Stops here if Init fell back to headless, as the checks below would then pass without
    // testing the window.
    ASSERT_FALSE(RenderSystem::headless());
    auto* go = platform::GameObject::Create("cam");
    go->transform().localPosition = {0, 0, -10};
    go->AddComponent<platform::Camera>()->backgroundColor = kBackground.ToColor();
    auto* sr = platform::GameObject::Create("s")->AddComponent<platform::SpriteRenderer>();
    sr->sprite = platform::ProceduralSprite::Solid(Color::Rgb(255, 0, 0), 16, 16, 16);
    platform::Engine::Step(1 / 60.0f);
    platform::Engine::Step(1 / 60.0f);
    auto img = RenderSystem::renderer()->ReadPixels();
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    // The 1-unit sprite sits at the origin, in the middle of the view, and so covers the frame's
    // centre but not its corner.
    EXPECT_PRED2(Near, img.At(640, 360), kRed);
    EXPECT_PRED2(Near, img.At(5, 5), kBackground);
    RenderSystem::Shutdown();
}

TEST(RenderSystem, ScreenFollowsTheFrameSize) {
    EXPECT_EQ(platform::Screen::width(), 1280);
    ASSERT_TRUE(RenderSystem::Init({.headless = true, .width = 640, .height = 360}));
    EXPECT_EQ(platform::Screen::width(), 640);
    EXPECT_EQ(platform::Screen::height(), 360);
    RenderSystem::Shutdown();
    // After Shutdown the reference size applies again, not the last renderer's.
    EXPECT_EQ(platform::Screen::height(), 720);
}

TEST(RenderSystem, BadFrameSizeFailsCleanly) {
    testsupport::LogCapture log;
    EXPECT_FALSE(RenderSystem::Init({.headless = true, .width = 0, .height = 720}));
    // A refused size leaves nothing half started, so no Shutdown is needed.
    EXPECT_FALSE(RenderSystem::initialized());
    EXPECT_TRUE(log.ContainsError("bad headless frame size"));
}

TEST_F(HeadlessFrame, EngineStepDrawsAFrameUntilShutdown) {
    int drawn = 0;
    AddDrawer(0, [&](platform::Renderer&) { ++drawn; });
    platform::Engine::Step(1 / 60.0f);
    platform::Engine::Step(1 / 60.0f);
    EXPECT_EQ(drawn, 2);
    RenderSystem::Shutdown();
    platform::Engine::Step(1 / 60.0f);
    // With the renderer shut down, stepping the engine still works but no longer calls the drawer.
    EXPECT_EQ(drawn, 2);
    // A second Init does not add a second set of hooks.
    ASSERT_TRUE(RenderSystem::Init({.headless = true}));
    ASSERT_TRUE(RenderSystem::Init({.headless = true}));
    platform::Engine::Step(1 / 60.0f);
    // The drawer added before Shutdown is still registered and runs once: 2 + 1 = 3. Hooks added
    // twice would give 4.
    EXPECT_EQ(drawn, 3);
}

// A run whose frames no one reads steps without drawing, and says so when a
// screenshot is asked for after all; a window draws whatever it was told.
TEST_F(HeadlessFrame, RunThatReadsNoFramesDrawsNone) {
    int drawn = 0;
    AddDrawer(0, [&](platform::Renderer&) { ++drawn; });
    // Init on a running system applies the new options without a Shutdown first.
    ASSERT_TRUE(RenderSystem::Init({.headless = true, .drawFrames = false}));
    EXPECT_FALSE(RenderSystem::drawsFrames());
    platform::Engine::Step(1 / 60.0f);
    EXPECT_EQ(drawn, 0);
    testsupport::TempDir dir;
    testsupport::LogCapture log;
    EXPECT_FALSE(RenderSystem::SaveScreenshot(dir.path() / "out.png"));
    EXPECT_TRUE(log.ContainsError("draws no frames"));
    // The refusal must come before the file is created, so no empty picture is left behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.png"));

    ASSERT_TRUE(RenderSystem::Init({.headless = true}));
    EXPECT_TRUE(RenderSystem::drawsFrames());
    platform::Engine::Step(1 / 60.0f);
    // Still 1 and not 2: the step taken while drawing was off is not made up for later.
    EXPECT_EQ(drawn, 1);

    EnvVar display("DISPLAY", ":0"), driver("SDL_VIDEODRIVER", "dummy");
    ASSERT_TRUE(RenderSystem::Init({.headless = false, .title = "test", .drawFrames = false}));
    ASSERT_FALSE(RenderSystem::headless());
    // Reports what really happens, not the option passed to Init.
    EXPECT_TRUE(RenderSystem::drawsFrames());
    platform::Engine::Step(1 / 60.0f);
    EXPECT_EQ(drawn, 2);
}

TEST_F(HeadlessFrame, ScreenshotIsTheLastFrameAsA1280x720Png) {
    Spawn(Color::Rgb(255, 0, 0), {0, 0, 0});
    platform::Engine::Step(1 / 60.0f);
    testsupport::TempDir dir;
    auto file = dir.path() / "out.png";
    ASSERT_TRUE(RenderSystem::SaveScreenshot(file));
    std::ifstream in(file, std::ios::binary);
    // Zeroed, so a short read fails the comparison instead of leaving unset bytes in it.
    char magic[8] = {};
    in.read(magic, 8);
    // The eight bytes every PNG file starts with; this checks the format on disk apart from the
    // project's own loader used next.
    EXPECT_EQ(std::string(magic, 8), "\x89PNG\r\n\x1a\n");
    auto img = platform::Image::LoadPNG(file);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 1280);
    EXPECT_EQ(img->height, 720);
    EXPECT_PRED2(Near, img->At(640, 360), kRed);
    EXPECT_PRED2(Near, img->At(5, 5), kBackground);
}

TEST_F(HeadlessFrame, ScreenshotToAnUnwritablePlaceFails) {
    // Draws a frame first, so that the path is the only reason left for the failure.
    platform::Engine::Step(1 / 60.0f);
    testsupport::LogCapture log;
    EXPECT_FALSE(RenderSystem::SaveScreenshot("/nonexistent-dir/out.png"));
    EXPECT_TRUE(log.ContainsError("/nonexistent-dir/out.png"));
}

TEST(RenderSystem, ScreenshotBeforeInitFails) {
    testsupport::LogCapture log;
    EXPECT_FALSE(RenderSystem::SaveScreenshot("never.png"));
    EXPECT_TRUE(log.ContainsError("not running"));
    // The relative path would land in the working directory, so a file of that name left there
    // also fails this check.
    EXPECT_FALSE(std::filesystem::exists("never.png"));
}

}  // namespace
}  // namespace rendertest
