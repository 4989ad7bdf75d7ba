/*
 * Translates one SDL event at a time into calls on Input and Application. Handle picks the case by
 * event type, takes pointer and touch positions through the caller's Mapping, turns SDL key and
 * button codes into the game's own, and drops those without a counterpart. The finger map is kept
 * between events: a finger going down adds to it, motion reads it, and a lift, lost focus or a
 * class-state reset removes entries, so events must be handed over in the order they arrived.
 */
#include "platform/render/SdlEventPump.h"

#include <SDL.h>

#include <unordered_map>

#include "platform/engine/Application.h"
#include "platform/engine/ClassState.h"

namespace platform {
namespace {

// SDL finger ids are large and arbitrary; the game sees small ones, the lowest
// free number while the finger is down.
std::unordered_map<SDL_FingerID, int>& Fingers() {
    static std::unordered_map<SDL_FingerID, int> map;
    return map;
}

const ClassState::Registrar kReset("platform::SdlEventPump", [] { Fingers().clear(); });

// A known finger keeps its number whatever create says; an unknown one gets a number only with
// create, else -1 and the map stays as it was. With fingers 0 and 1 down, lifting 0 lets the next
// finger take 0 while the other stays 1.
int FingerFor(SDL_FingerID id, bool create) {
    auto& map = Fingers();
    if (auto it = map.find(id); it != map.end()) return it->second;
    if (!create) return -1;
    auto taken = [&](int n) {
        for (auto& [_, v] : map)
            if (v == n) return true;
        return false;
    };
    // The search ends at map.size() at the latest, since n entries cannot hold all of the n + 1
    // numbers from 0 to n.
    int next = 0;
    while (taken(next)) ++next;
    map[id] = next;
    return next;
}

Vec2 ToFrame(const SdlEventPump::Mapping& m, Vec2 window) {
    return m.toFrame ? m.toFrame(window) : window;
}

// The game counts left, right, middle, while SDL counts left, middle, right, so the value cannot
// be passed straight on. Other buttons give -1, which Handle drops.
int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

// The three range tests need KeyCode to list its letters, digits and F1 to F12 as unbroken runs in
// SDL's order: SDLK_c lies 2 past SDLK_a and becomes KeyCode::A + 2. Reordering that enum would
// mix up keys without a compile error.
KeyCode SdlEventPump::KeyFromSdl(int k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // the phone's back button
        default:
            return KeyCode::None;
    }
}

void SdlEventPump::Handle(const SDL_Event& e, const Mapping& m) {
    switch (e.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        // A phone may kill a backgrounded app without another word: the game flushes
        // what it keeps when told it leaves (and when the system ends it).
        case SDL_APP_WILLENTERBACKGROUND:
            Application::EnterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Application::EnterForeground();
            break;
        case SDL_APP_TERMINATING:
            Application::NotifyQuitting();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode key = KeyFromSdl(e.key.keysym.sym);
            if (key != KeyCode::None) Input::FeedKey(key, e.type == SDL_KEYDOWN, e.key.repeat != 0);
            break;
        }
        case SDL_TEXTINPUT:
            // Typed text comes already composed by the keyboard layout or input method, so it is
            // fed apart from the key codes above.
            Input::FeedText(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            // Touches arrive as finger events; SDL's mouse copies of them would double them.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::FeedPointer(
                ToFrame(m, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int b = ButtonIndex(e.button.button);
            if (b < 0) break;
            // The position goes along with the button, so a press counts at its own place even if
            // no motion event came first.
            Input::FeedPointer(
                ToFrame(m, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}), b,
                e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // A flipped wheel reports reversed values, so a preciseY of 1.5 is fed as -1.5. The
            // precise fields keep the fractions that the whole-number ones lose.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::FeedScroll({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window, unlike the mouse's window coordinates,
            // so they are scaled first: (0.5, 0.25) in a 1280×720 window becomes (640, 180) before
            // ToFrame.
            Vec2 p = ToFrame(m, {e.tfinger.x * m.windowSize.x, e.tfinger.y * m.windowSize.y});
            if (e.type == SDL_FINGERDOWN) {
                Input::FeedTouch(FingerFor(e.tfinger.fingerId, true), TouchPhase::Began, p);
            } else {
                int id = FingerFor(e.tfinger.fingerId, false);
                // A finger missing from the map, such as one still held when focus loss cleared
                // it, is ignored until it goes down again.
                if (id < 0) break;
                if (e.type == SDL_FINGERMOTION) {
                    Input::FeedTouch(id, TouchPhase::Moved, p);
                } else {
                    Input::FeedTouch(id, TouchPhase::Ended, p);
                    // Frees the number for the next finger; without it, entries would pile up and
                    // the numbers climb.
                    Fingers().erase(e.tfinger.fingerId);
                }
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The release of a key held now may never reach this window once focus has gone,
                // which would leave the key stuck down.
                Input::FeedReleaseAll();
                Fingers().clear();
            }
            // A minimised desktop window is the background of a phone.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Application::EnterBackground();
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) Application::EnterForeground();
            break;
        default:
            break;
    }
}

}  // namespace platform
