#pragma once
// Keyboard, pointer, touches and typed text, read by game code once per frame.
//
//   if (Input::GetKeyDown(KeyCode::Escape)) ...
//   if (Input::GetMouseButtonDown(0)) Vec2 p = Input::mousePosition();
//   for (const Touch& t : Input::touches()) ...
//
// Coordinates: screen pixels of the window (or headless frame), origin top-left,
// x right, y DOWN (as SDL reports them).
//
// Frame rules:
// - Feeding (the SDL event pump, tests) only queues events. Input::BeginFrame()
//   clears the per-frame sets (down, up, inputString, touch phases) and then
//   applies the queue in order. Install() registers BeginFrame as an Input-phase
//   engine hook that runs after the event pump (order kBeginFrameOrder), so
//   events fed before Engine::Step or by the pump inside that frame's Input
//   phase are seen by that frame.
// - A key, button or finger changes state at most once per frame: a press and a
//   release fed together show as "down" in one frame and "up" in the next, so
//   a quick tap is never lost. Later events wait with it, in order.
// - Mouse button 0 stands in for touch 0 while no real finger is down
//   (simulateMouseWithTouches, on by default), so UI code reads touches() only.
//   The pump must not also feed SDL's mouse events synthesized from touches
//   (event.which == SDL_TOUCH_MOUSEID).
// Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

enum class KeyCode : int {
    None = 0,
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    // clang-format on
    Space,
    Escape,
    Return,
    Backspace,
    Tab,
    Delete,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Home,
    End,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count  // number of codes, not a key
};

// "A", "Alpha1", "Escape", "UpArrow", ...; KeyCode::None for an unknown name.
KeyCode KeyCodeFromName(std::string_view name);
std::string_view KeyCodeName(KeyCode code);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;    // stable while the finger is down; the mouse is 0
    Vec2 position;       // screen pixels, y down
    Vec2 deltaPosition;  // moved since the last frame, pixels
    TouchPhase phase = TouchPhase::Began;
    bool fromMouse = false;  // the mouse standing in for a finger
};

class Input {
  public:
    // Order of BeginFrame among the Input-phase hooks; the event pump uses a
    // lower order so that its events land in the same frame.
    static constexpr int kBeginFrameOrder = 1000;

    // Registers the per-frame hook once per process; later calls do nothing.
    static void Install();

    // ---- keys ----
    static bool GetKey(KeyCode key);      // held this frame
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame
    static bool anyKey();
    static bool anyKeyDown();

    // ---- pointer (mouse) ----
    // Buttons: 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();  // pixels, y down
    static bool mousePresent();   // a pointer position has been fed at least once
    // Wheel movement this frame, in notches: y > 0 away from the user (scroll up).
    static Vec2 mouseScrollDelta();

    // ---- touches ----
    // Fingers down this frame and fingers that ended this frame (phase Ended or
    // Canceled, gone the frame after), ordered by when they began.
    static const std::vector<Touch>& touches();
    static int touchCount() { return static_cast<int>(touches().size()); }
    static Touch GetTouch(int index);  // a default Touch when out of range
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool on);

    // ---- text ----
    // UTF-8 text typed this frame, with '\b' for each Backspace press (and key
    // repeat) and '\n' for each Return press, in the order typed.
    static const std::string& inputString();
    // Whether a text field has focus; the pump may start SDL text input (and a
    // phone shows its keyboard) while it is set.
    static bool textInputWanted();
    static void SetTextInputWanted(bool wanted);

    // ---- feed (event pump, tests) ----
    // repeat: a key-repeat of a held key (only adds '\b' to inputString for Backspace).
    static void FeedKey(KeyCode key, bool down, bool repeat = false);
    static void FeedPointer(Vec2 position);                         // move
    static void FeedPointer(Vec2 position, int button, bool down);  // press / release there
    static void FeedTouch(int fingerId, TouchPhase phase,
                          Vec2 position);  // Began/Moved/Ended/Canceled
    static void FeedText(std::string_view utf8);
    static void FeedScroll(Vec2 notches);
    // Releases everything held (window lost focus): ups are reported next frame.
    static void FeedReleaseAll();

    // Clears the per-frame sets and applies the queued events (see above).
    static void BeginFrame();
};

}  // namespace platform
