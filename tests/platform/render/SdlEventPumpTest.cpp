// Window events reach Input in frame pixels; SDL's mouse copies of touches do not.

#include <SDL.h>

#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/input/Input.h"
#include "platform/render/SdlEventPump.h"

namespace {

using platform::Input;
using platform::KeyCode;
using platform::SdlEventPump;
using platform::Vec2;

// Feeds hand-made SDL events to SdlEventPump::Handle and checks what the game then sees, with no
// real window or device. Key, Button and Finger fill in just the fields these tests need. A
// Mapping tells Handle how window positions become frame pixels. Input shows key, mouse and touch
// changes for a frame, so the tests call Input::BeginFrame between handling events and reading
// them.
SDL_Event Key(Uint32 type, SDL_Keycode sym, int repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = static_cast<Uint8>(repeat);
    return e;
}

// A which of SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch; the default 0
// stands for an ordinary mouse.
SDL_Event Button(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, unlike the window points of mouse
// events.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A window twice the frame size: window points halve.
SdlEventPump::Mapping HalfScale() {
    // The size turns a finger's fractions into window points, and the function then turns points
    // into frame pixels. Mouse positions are already points and need only the function.
    return {{2560, 1440}, [](Vec2 p) { return p * 0.5f; }};
}

TEST(SdlEventPump, KeysMapToGameKeyCodes) {
    struct Case {
        SDL_Keycode sym;
        KeyCode key;
    };
    // Some SDL keys share one game key: keypad Enter counts as Return, and the Android back button
    // as Escape. A key without a counterpart gives None.
    for (auto c : {Case{SDLK_w, KeyCode::W}, Case{SDLK_d, KeyCode::D}, Case{SDLK_m, KeyCode::M},
                   Case{SDLK_1, KeyCode::Alpha1}, Case{SDLK_ESCAPE, KeyCode::Escape},
                   Case{SDLK_KP_ENTER, KeyCode::Return}, Case{SDLK_LEFT, KeyCode::LeftArrow},
                   Case{SDLK_F12, KeyCode::F12}, Case{SDLK_AC_BACK, KeyCode::Escape},
                   Case{SDLK_CAPSLOCK, KeyCode::None}})
        EXPECT_EQ(SdlEventPump::KeyFromSdl(c.sym), c.key) << c.sym;
}

TEST(SdlEventPump, KeyPressesRepeatsAndTextReachInput) {
    SdlEventPump::Mapping m;
    SdlEventPump::Handle(Key(SDL_KEYDOWN, SDLK_w), m);
    SdlEventPump::Handle(Key(SDL_KEYDOWN, SDLK_BACKSPACE), m);
    // A repeat must add another backspace, so that holding the key goes on deleting.
    SdlEventPump::Handle(Key(SDL_KEYDOWN, SDLK_BACKSPACE, 1), m);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "é", sizeof(text.text.text));
    SdlEventPump::Handle(text, m);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    // Characters come from text events, so pressing W adds none. The backspaces come from key
    // presses and keep their place before the typed text.
    EXPECT_EQ(Input::inputString(), "\b\bé");
    SdlEventPump::Handle(Key(SDL_KEYUP, SDLK_w), m);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
}

TEST(SdlEventPump, MousePositionsArriveInFramePixels) {
    SdlEventPump::Handle(Button(SDL_MOUSEBUTTONDOWN, 1000, 600), HalfScale());
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{500, 300}));
}

TEST(SdlEventPump, MouseCopiesOfTouchesAreIgnored) {
    // SDL can report one touch both as a finger and as a mouse press. Handling both would make a
    // single tap act twice.
    SdlEventPump::Handle(Button(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID), HalfScale());
    SdlEventPump::Handle(Finger(SDL_FINGERDOWN, 777, 0.5f, 0.25f), HalfScale());
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 1);
    // Normalised (0.5, 0.25) of a 2560×1440 window is (1280, 360) there, (640, 180) in the frame.
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{640, 180}));
}

TEST(SdlEventPump, FingersGetSmallStableIdsReusedWhenFree) {
    auto m = HalfScale();
    // SDL's finger ids can be any number; the pump hands out the lowest free small id instead,
    // here 0 and then 1.
    SdlEventPump::Handle(Finger(SDL_FINGERDOWN, 9001, 0.1f, 0.1f), m);
    SdlEventPump::Handle(Finger(SDL_FINGERDOWN, 42, 0.9f, 0.9f), m);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    SdlEventPump::Handle(Finger(SDL_FINGERUP, 9001, 0.1f, 0.1f), m);
    Input::BeginFrame();
    // After this second frame the lifted finger has left the list, so the final count is 2, not 3.
    Input::BeginFrame();
    SdlEventPump::Handle(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), m);  // takes the free id 0
    SdlEventPump::Handle(Finger(SDL_FINGERMOTION, 42, 0.8f, 0.9f), m);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    // Finger 42 keeps id 1 although it is now at index 0. Code that follows a finger must go by
    // fingerId, never by index.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, platform::TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

TEST(SdlEventPump, QuitAndLostFocus) {
    SdlEventPump::Mapping m;
    SdlEventPump::Handle(Key(SDL_KEYDOWN, SDLK_a), m);
    Input::BeginFrame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SdlEventPump::Handle(focus, m);
    Input::BeginFrame();
    // No key-up event was sent, so the release comes from losing focus. Without it the key would
    // stay held, since a window out of focus may never hear of the key-up.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SdlEventPump::Handle(quit, m);
    // Quitting is visible as soon as Handle returns, with no BeginFrame in between.
    EXPECT_TRUE(platform::Application::QuitRequested());
}

}  // namespace
