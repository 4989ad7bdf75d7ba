/*
 * Collects input events in a queue and turns them, once per frame, into the state that game code
 * polls. The Feed calls go through Queue, which installs the frame hook and appends. BeginFrame
 * resets the per-frame marks, applies events from the front until one must wait, and rebuilds the
 * touch list. An event that would change a switch or finger a second time in one frame stays at
 * the front and holds back those behind it, which keeps the feed order. Everything but the
 * installed flag lives in one State behind S(), without locking.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <variant>

#include "platform/engine/ClassState.h"
#include "platform/engine/Engine.h"

namespace platform {
namespace {

// Arrays are indexed by the code itself, so slot 0 (None) exists but is never used.
constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
constexpr int kButtonCount = 3;

struct KeyEvent {
    KeyCode key;
    bool down;
    bool repeat;
};
struct MoveEvent {
    Vec2 position;
};
struct ButtonEvent {
    Vec2 position;
    int button;
    bool down;
};
struct TouchEvent {
    int fingerId;
    TouchPhase phase;
    Vec2 position;
};
struct TextEvent {
    std::string text;
};
struct ScrollEvent {
    Vec2 notches;
};
struct ReleaseAllEvent {};
using Event = std::variant<KeyEvent, MoveEvent, ButtonEvent, TouchEvent, TextEvent, ScrollEvent,
                           ReleaseAllEvent>;

// Held / went down / went up, and whether it changed this frame already.
struct Switch {
    // For a press and release fed together, frame 1 has held and down set and refuses the release;
    // frame 2 clears the marks, accepts it and sets up.
    bool held = false, down = false, up = false, changed = false;
    void NewFrame() { down = up = changed = false; }
    // false when the switch already changed this frame (the event must wait).
    bool Apply(bool press) {
        // A press of a held switch, or a release of a free one, is used up at once, even if the
        // switch changed this frame.
        if (press == held) return true;  // nothing to change
        if (changed) return false;
        held = press;
        (press ? down : up) = true;
        changed = true;
        return true;
    }
};

struct Finger {
    Touch touch;
    bool changed = false;  // began or ended this frame
};

struct State {
    std::array<Switch, kKeyCount> keys{};
    std::array<Switch, kButtonCount> buttons{};
    Vec2 mouse;
    Vec2 mouseLastFrame;
    bool mousePresent = false;
    Vec2 scroll;
    std::vector<Finger> fingers;  // in order of beginning
    std::vector<Touch> touches;   // what touches() reports this frame
    bool simulate = true;
    std::string text;
    bool textWanted = false;
    // Events not yet applied; those that had to wait carry over to the next frame.
    std::deque<Event> queue;
};

State& S() {
    static State s;
    return s;
}

bool& Installed() {
    static bool installed = false;  // the hook belongs to the process
    return installed;
}

// The reset also drops queued events and turns simulate back on. Installed() is kept outside State
// so that feeding after a reset does not add the hook twice.
const ClassState::Registrar kReset("platform::Input", [] { S() = State{}; });

// Null for None, Count and anything outside the range, so the callers need no range check of their
// own.
Switch* KeySwitch(KeyCode k) {
    int i = static_cast<int>(k);
    if (i <= 0 || i >= kKeyCount) return nullptr;
    return &S().keys[i];
}

// Also finds a finger that ended this frame, as it stays listed until the next BeginFrame. The
// pointer is good only until fingers grows or shrinks.
Finger* FindFinger(int id) {
    for (auto& f : S().fingers)
        if (f.touch.fingerId == id) return &f;
    return nullptr;
}

bool IsEnded(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

// Applies one event; false when it must wait for the next frame.
bool ApplyEvent(const Event& e) {
    State& s = S();
    if (auto* k = std::get_if<KeyEvent>(&e)) {
        Switch* sw = KeySwitch(k->key);
        // An unknown key counts as applied; returning false would block the queue for good.
        if (!sw) return true;
        // Repeats leave the switch alone, so they never have to wait. A held Return adds no
        // further '\n'.
        if (k->repeat) {
            if (k->down && sw->held && k->key == KeyCode::Backspace) s.text += '\b';
            return true;
        }
        // Must be read before Apply changes held. Apply also returns true when nothing changed,
        // and a second "down" for a held Backspace must not add another '\b'.
        bool wasHeld = sw->held;
        if (!sw->Apply(k->down)) return false;
        if (k->down && !wasHeld) {
            if (k->key == KeyCode::Backspace) s.text += '\b';
            if (k->key == KeyCode::Return) s.text += '\n';
        }
        return true;
    }
    if (auto* m = std::get_if<MoveEvent>(&e)) {
        s.mouse = m->position;
        s.mousePresent = true;
        return true;
    }
    if (auto* b = std::get_if<ButtonEvent>(&e)) {
        if (b->button < 0 || b->button >= kButtonCount) return true;
        Switch& sw = s.buttons[b->button];
        // Tested before the pointer moves: an event that has to wait must leave no trace, or the
        // position would jump a frame ahead of its click.
        if (sw.held != b->down && sw.changed) return false;
        s.mouse = b->position;
        s.mousePresent = true;
        sw.Apply(b->down);
        return true;
    }
    if (auto* t = std::get_if<TouchEvent>(&e)) {
        Finger* f = FindFinger(t->fingerId);
        switch (t->phase) {
            case TouchPhase::Began:
                // An id reused right after its finger ended waits here until the next BeginFrame
                // has dropped the old entry, so ids stay unique in fingers.
                if (f && f->changed) return false;
                if (f) {  // a second "began" for a finger we track: a move
                    f->touch.deltaPosition += t->position - f->touch.position;
                    f->touch.position = t->position;
                    if (f->touch.phase == TouchPhase::Stationary)
                        f->touch.phase = TouchPhase::Moved;
                    return true;
                }
                s.fingers.push_back({Touch{t->fingerId, t->position, {}, TouchPhase::Began}, true});
                return true;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (!f || IsEnded(f->touch.phase)) return true;
                // Deltas add up over the frame: x going from 10 to 13 to 18 gives 3 + 5 = 8.
                f->touch.deltaPosition += t->position - f->touch.position;
                f->touch.position = t->position;
                // Began outranks Moved, so a finger that lands and moves in one frame is still
                // reported as new.
                if (f->touch.phase != TouchPhase::Began) f->touch.phase = TouchPhase::Moved;
                return true;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // The end of an untracked or already ended finger is used up without effect.
                if (!f || IsEnded(f->touch.phase)) return true;
                if (f->changed) return false;  // began this frame: end it in the next
                f->touch.deltaPosition += t->position - f->touch.position;
                f->touch.position = t->position;
                f->touch.phase = t->phase;
                f->changed = true;
                return true;
        }
        return true;
    }
    if (auto* w = std::get_if<ScrollEvent>(&e)) {
        s.scroll += w->notches;
        return true;
    }
    if (auto* x = std::get_if<TextEvent>(&e)) {
        s.text += x->text;
        return true;
    }
    // Release all: wait while something held changed this frame.
    for (auto& sw : s.keys)
        if (sw.held && sw.changed) return false;
    for (auto& sw : s.buttons)
        if (sw.held && sw.changed) return false;
    for (auto& f : s.fingers)
        if (f.changed && !IsEnded(f.touch.phase)) return false;
    // The checks above passed for everything held, so no Apply here can refuse and the release is
    // never half done.
    for (auto& sw : s.keys) sw.Apply(false);
    for (auto& sw : s.buttons) sw.Apply(false);
    for (auto& f : s.fingers)
        if (!IsEnded(f.touch.phase)) {
            // Listed as Canceled for this one frame, at its last position; the next BeginFrame
            // drops it.
            f.touch.phase = TouchPhase::Canceled;
            f.changed = true;
        }
    return true;
}

// Installing here means that feeding alone is enough to get the events applied each frame.
void Queue(Event e) {
    Input::Install();
    S().queue.push_back(std::move(e));
}

}  // namespace

void Input::Install() {
    if (Installed()) return;
    Installed() = true;
    Engine::AddFrameHook(
        FramePhase::Input, [] { Input::BeginFrame(); }, kBeginFrameOrder);
}

void Input::BeginFrame() {
    State& s = S();
    // The marks must be cleared before the queue runs, as the changed flags are what made the
    // waiting events wait.
    for (auto& k : s.keys) k.NewFrame();
    for (auto& b : s.buttons) b.NewFrame();
    s.text.clear();
    s.scroll = {};
    // Saved before the queue moves the pointer; afterwards the delta would be zero.
    s.mouseLastFrame = s.mouse;
    // These fingers were reported as ended in the last frame.
    std::erase_if(s.fingers, [](const Finger& f) { return IsEnded(f.touch.phase); });
    for (auto& f : s.fingers) {
        f.changed = false;
        f.touch.phase = TouchPhase::Stationary;
        f.touch.deltaPosition = {};
    }

    while (!s.queue.empty()) {
        // Stops instead of skipping ahead: with A down, A up and text "x" fed together, frame 1
        // applies only the press, and the text arrives with the release in frame 2.
        if (!ApplyEvent(s.queue.front())) break;
        s.queue.pop_front();
    }

    s.touches.clear();
    for (auto& f : s.fingers) s.touches.push_back(f.touch);
    if (s.touches.empty() && s.simulate) {
        const Switch& left = s.buttons[0];
        // In the frame of the release held is already false, so up is tested too; without it the
        // Ended touch would not be reported.
        if (left.down || left.held || left.up) {
            Touch t;
            t.fingerId = 0;
            t.fromMouse = true;
            t.position = s.mouse;
            t.deltaPosition = s.mouse - s.mouseLastFrame;
            if (left.down)
                t.phase = TouchPhase::Began;
            else if (left.up)
                t.phase = TouchPhase::Ended;
            else
                t.phase = t.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
            // Movement before the press is hovering, not dragging: from (100, 100) to a press at
            // (300, 100), the new touch must not report 200 pixels.
            if (left.down) t.deltaPosition = {};
            s.touches.push_back(t);
        }
    }
}

bool Input::GetKey(KeyCode key) {
    Switch* sw = KeySwitch(key);
    return sw && sw->held;
}
bool Input::GetKeyDown(KeyCode key) {
    Switch* sw = KeySwitch(key);
    return sw && sw->down;
}
bool Input::GetKeyUp(KeyCode key) {
    Switch* sw = KeySwitch(key);
    return sw && sw->up;
}
// Mouse buttons count as keys here and in anyKeyDown; fingers do not.
bool Input::anyKey() {
    return std::any_of(S().keys.begin(), S().keys.end(), [](const Switch& s) { return s.held; }) ||
           std::any_of(S().buttons.begin(), S().buttons.end(),
                       [](const Switch& s) { return s.held; });
}
bool Input::anyKeyDown() {
    return std::any_of(S().keys.begin(), S().keys.end(), [](const Switch& s) { return s.down; }) ||
           std::any_of(S().buttons.begin(), S().buttons.end(),
                       [](const Switch& s) { return s.down; });
}

bool Input::GetMouseButton(int button) {
    return button >= 0 && button < kButtonCount && S().buttons[button].held;
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < kButtonCount && S().buttons[button].down;
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < kButtonCount && S().buttons[button].up;
}
Vec2 Input::mousePosition() {
    return S().mouse;
}
bool Input::mousePresent() {
    return S().mousePresent;
}
Vec2 Input::mouseScrollDelta() {
    return S().scroll;
}

// The next BeginFrame rebuilds this list in place, so copy a Touch to keep it longer.
const std::vector<Touch>& Input::touches() {
    return S().touches;
}
Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[index];
}
bool Input::simulateMouseWithTouches() {
    return S().simulate;
}
// Takes effect at the next BeginFrame; the list for this frame is already built.
void Input::SetSimulateMouseWithTouches(bool on) {
    S().simulate = on;
}

const std::string& Input::inputString() {
    return S().text;
}
bool Input::textInputWanted() {
    return S().textWanted;
}
void Input::SetTextInputWanted(bool wanted) {
    S().textWanted = wanted;
}

void Input::FeedKey(KeyCode key, bool down, bool repeat) {
    Queue(KeyEvent{key, down, repeat});
}
void Input::FeedPointer(Vec2 position) {
    Queue(MoveEvent{position});
}
// Position and button travel as one event, so a wait cannot separate a click from its place.
void Input::FeedPointer(Vec2 position, int button, bool down) {
    Queue(ButtonEvent{position, button, down});
}
void Input::FeedTouch(int fingerId, TouchPhase phase, Vec2 position) {
    Queue(TouchEvent{fingerId, phase, position});
}
// Copies the text, since the caller's buffer may be gone by the time BeginFrame applies it.
void Input::FeedText(std::string_view utf8) {
    if (!utf8.empty()) Queue(TextEvent{std::string(utf8)});
}
void Input::FeedScroll(Vec2 notches) {
    Queue(ScrollEvent{notches});
}
// Takes its turn in the queue: a key press fed just before it still shows as down for one frame,
// and the release follows in the next.
void Input::FeedReleaseAll() {
    Queue(ReleaseAllEvent{});
}

// ---- key names ----

namespace {
// A new KeyCode needs its entry in this table, or the static_assert below stops the build.
struct KeyName {
    KeyCode code;
    std::string_view name;
};
// clang-format off
constexpr KeyName kNames[] = {
    {KeyCode::A, "A"}, {KeyCode::B, "B"}, {KeyCode::C, "C"}, {KeyCode::D, "D"}, {KeyCode::E, "E"},
    {KeyCode::F, "F"}, {KeyCode::G, "G"}, {KeyCode::H, "H"}, {KeyCode::I, "I"}, {KeyCode::J, "J"},
    {KeyCode::K, "K"}, {KeyCode::L, "L"}, {KeyCode::M, "M"}, {KeyCode::N, "N"}, {KeyCode::O, "O"},
    {KeyCode::P, "P"}, {KeyCode::Q, "Q"}, {KeyCode::R, "R"}, {KeyCode::S, "S"}, {KeyCode::T, "T"},
    {KeyCode::U, "U"}, {KeyCode::V, "V"}, {KeyCode::W, "W"}, {KeyCode::X, "X"}, {KeyCode::Y, "Y"},
    {KeyCode::Z, "Z"},
    {KeyCode::Alpha0, "Alpha0"}, {KeyCode::Alpha1, "Alpha1"}, {KeyCode::Alpha2, "Alpha2"},
    {KeyCode::Alpha3, "Alpha3"}, {KeyCode::Alpha4, "Alpha4"}, {KeyCode::Alpha5, "Alpha5"},
    {KeyCode::Alpha6, "Alpha6"}, {KeyCode::Alpha7, "Alpha7"}, {KeyCode::Alpha8, "Alpha8"},
    {KeyCode::Alpha9, "Alpha9"},
    {KeyCode::Space, "Space"}, {KeyCode::Escape, "Escape"}, {KeyCode::Return, "Return"},
    {KeyCode::Backspace, "Backspace"}, {KeyCode::Tab, "Tab"}, {KeyCode::Delete, "Delete"},
    {KeyCode::UpArrow, "UpArrow"}, {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::LeftArrow, "LeftArrow"}, {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::LeftShift, "LeftShift"}, {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftControl, "LeftControl"}, {KeyCode::RightControl, "RightControl"},
    {KeyCode::LeftAlt, "LeftAlt"}, {KeyCode::RightAlt, "RightAlt"},
    {KeyCode::Home, "Home"}, {KeyCode::End, "End"},
    {KeyCode::F1, "F1"}, {KeyCode::F2, "F2"}, {KeyCode::F3, "F3"}, {KeyCode::F4, "F4"},
    {KeyCode::F5, "F5"}, {KeyCode::F6, "F6"}, {KeyCode::F7, "F7"}, {KeyCode::F8, "F8"},
    {KeyCode::F9, "F9"}, {KeyCode::F10, "F10"}, {KeyCode::F11, "F11"}, {KeyCode::F12, "F12"},
};
// clang-format on
static_assert(std::size(kNames) == kKeyCount - 1, "every key has a name");
}  // namespace

// The match is exact, case included: "escape" gives None.
KeyCode KeyCodeFromName(std::string_view name) {
    for (const auto& k : kNames)
        if (k.name == name) return k.code;
    return KeyCode::None;
}

std::string_view KeyCodeName(KeyCode code) {
    for (const auto& k : kNames)
        if (k.code == code) return k.name;
    // None has no table entry; its name comes from here, and KeyCodeFromName maps "None" back
    // through its own fallback.
    return "None";
}

}  // namespace platform
