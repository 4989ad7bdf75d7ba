// A real window changing size in the middle of a fight: the frame follows the
// window, the HUD is laid out again for the new shape, the camera shows more
// world instead of stretching, and the fight goes on. Runs on SDL's dummy video
// driver under ./test and on a real X server under Xvfb (the xvfb_ test entries).

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/WindowRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scenes/BattleScene.h"

namespace {

using namespace platform;

// Sets an environment variable for the life of the object unless it is set.
class DefaultEnv {
  public:
    DefaultEnv(const char* name, const char* value) : name_(name) {
        if (!std::getenv(name)) {
            setenv(name, value, 1);
            set_ = true;
        }
    }
    ~DefaultEnv() {
        if (set_) unsetenv(name_);
    }

  private:
    const char* name_;
    bool set_ = false;
};

class WindowResize : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(RenderSystem::Init({.headless = false, .title = "resize", .vsync = false}));
        ASSERT_NE(RenderSystem::window(), nullptr) << "no window could be opened";
        Input::Install();
        scenes::RegisterBattleScene();
        Random::Seed(7);
        core::GameManager::lvlGeneral = 3;
        SceneManager::LoadScene(core::kBattleScene);
        Frames(3);
        hero = GameObject::FindWithTag("Player");
        ASSERT_NE(hero, nullptr);
    }
    void TearDown() override { RenderSystem::Shutdown(); }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(1.0f / 60);
    }
    // Frames until the frame has the size (a real window server answers a little later).
    static bool FrameBecomes(int w, int h) {
        for (int i = 0; i < 240; ++i) {
            Frames(1);
            if (Screen::width() == w && Screen::height() == h) return true;
            SDL_Delay(2);
        }
        return false;
    }
    static Rect ScreenRectOf(const char* path) {
        GameObject* g = GameObject::Find(path);
        return g ? g->GetComponent<RectTransform>()->screenRect() : Rect{};
    }
    static bool Inside(const Rect& r) {
        return r.width > 0 && r.x >= 0 && r.y >= 0 && r.x + r.width <= Screen::width() + 0.5f &&
               r.y + r.height <= Screen::height() + 0.5f;
    }
    // Walks right for half a second; how far the hero got.
    float WalkRight() {
        const float x0 = hero->transform().position().x;
        Input::FeedKey(KeyCode::D, true);
        Frames(30);
        Input::FeedKey(KeyCode::D, false);
        Frames(1);
        return hero->transform().position().x - x0;
    }

    DefaultEnv display{"DISPLAY", ":0"};
    DefaultEnv driver{"SDL_VIDEODRIVER", "dummy"};
    GameObject* hero = nullptr;
};

TEST_F(WindowResize, TheFightGoesOnAndTheScreenIsLaidOutForEachShape) {
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const float viewHeight = cam->viewRect().height;
    const float viewWidth = cam->viewRect().width;
    ASSERT_GT(WalkRight(), 0.5f);

    struct Shape {
        int w, h;
    };
    // A 19.5:9 phone, the reference again, a 4:3 tablet.
    for (Shape s : {Shape{2340, 1080}, Shape{1280, 720}, Shape{2048, 1536}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        RenderSystem::window()->SetWindowSize(s.w, s.h);
        ASSERT_TRUE(FrameBecomes(s.w, s.h));
        const int frameBefore = Time::frameCount();
        EXPECT_GT(WalkRight(), 0.5f) << "the hero still walks";
        EXPECT_GT(Time::frameCount(), frameBefore);

        // The canvas keeps the whole reference and grows along the longer side.
        auto* canvas = GameObject::Find("Canvas")->GetComponent<Canvas>();
        const Vec2 size = canvas->size();
        EXPECT_NEAR(std::min(size.x / 1280, size.y / 720), 1.0f, 1e-3f);
        // The controls sit in their corners of the new frame, whole.
        const Rect stick = ScreenRectOf("Canvas/Joystick");
        const Rect basic = ScreenRectOf("Canvas/AttackButtons/Basic");
        const Rect map = ScreenRectOf("Canvas/MapButton");
        EXPECT_TRUE(Inside(stick) && Inside(basic) && Inside(map));
        EXPECT_LT(stick.x, Screen::width() * 0.2f);
        EXPECT_GT(stick.y + stick.height, Screen::height() * 0.8f);
        EXPECT_GT(basic.x + basic.width, Screen::width() * 0.8f);
        EXPECT_LT(map.y, Screen::height() * 0.2f);

        // Never stretched: the view has the frame's shape; a wide screen sees more at
        // the sides, a squarer one more above and below.
        const Rect view = cam->viewRect();
        EXPECT_NEAR(view.width / view.height, static_cast<float>(s.w) / s.h, 1e-3f);
        if (s.w * 9 >= s.h * 16) {
            EXPECT_NEAR(view.height, viewHeight, 1e-3f);
        } else {
            EXPECT_NEAR(view.width, viewWidth, 1e-3f);
            EXPECT_GT(view.height, viewHeight);
        }

        const Image shot = RenderSystem::renderer()->ReadPixels();
        EXPECT_EQ(shot.width, s.w);
        EXPECT_EQ(shot.height, s.h);
    }
}

TEST_F(WindowResize, F11TogglesFullscreenWithoutReachingTheGame) {
    WindowRenderer* win = RenderSystem::window();
    ASSERT_FALSE(win->fullscreen());
    auto pressF11 = [] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F11;
        e.key.keysym.scancode = SDL_SCANCODE_F11;
        e.key.state = SDL_PRESSED;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
    };
    pressF11();
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::F11));
    for (int i = 0; i < 120 && !win->fullscreen(); ++i) Frames(1);
    ASSERT_TRUE(win->fullscreen());
    // The frame takes the whole screen's pixels.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(win->window()), &w, &h);
    ASSERT_TRUE(FrameBecomes(w, h));
    EXPECT_GT(WalkRight(), 0.5f);

    pressF11();
    for (int i = 0; i < 120 && win->fullscreen(); ++i) Frames(1);
    EXPECT_FALSE(win->fullscreen());
}

}  // namespace
