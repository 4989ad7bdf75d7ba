/*
 * Turns the mouse and touch state of each frame into pointer events for UI objects. Process runs
 * as a frame hook before the updates: it ray-casts each pointer's position and takes a gesture
 * through Press, Drag and Release, which keep their progress in that pointer's entry of a shared
 * map. The mouse buttons have the ids -1 to -3, fingers their own. The ray cast goes through the
 * root canvases from the top down, so its first hit is the front-most object. The pointers share
 * one selection, which a press elsewhere clears.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <map>

#include "platform/engine/ClassState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIWalker.h"

namespace platform {
namespace {

constexpr double kDoubleClickSeconds = 0.3;

// lastPress outlives the press, unlike data.pointerPress, so the next press can be recognised as a
// repeat. pressOnUI holds from press to release even when the pointer leaves the UI; overUI is
// worked out anew each frame.
struct Pointer {
    PointerEventData data;
    Ref<GameObject> lastPress;
    bool pressOnUI = false;
    bool overUI = false;
};

struct State {
    std::map<int, Pointer> pointers;
    Ref<GameObject> selected;
    float dragThreshold = 10;
};
State& S() {
    static State s;
    return s;
}
// Kept outside State, so the reset below leaves it set and a later Install adds no second hook.
bool& Installed() {
    static bool installed = false;
    return installed;
}
const ClassState::Registrar kReset("platform::EventSystem", [] { S() = State{}; });

// The nearest object, from a upwards, that is b or contains it. Null when either is missing or
// they lie in separate trees; enter and exit then go to the whole chains.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* t = &a->transform(); t; t = t->parent())
        if (&b->transform() == t || b->transform().IsChildOf(t)) return t->gameObject();
    return nullptr;
}

// Moving from child A to child B of one panel sends exit to A, then enter to B; the panel is the
// common root and gets neither. A null target only sends exits.
void HandleEnterExit(PointerEventData& d, GameObject* target) {
    GameObject* old = d.pointerEnter.get();
    if (old == target && old) return;
    GameObject* common = CommonRoot(old, target);
    // Exit from the old target up to (excluding) the common root.
    for (Transform* t = old ? &old->transform() : nullptr; t && t->gameObject() != common;) {
        // Read before the handlers run, so a handler that moves this object does not change the
        // path.
        Transform* parent = t->parent();
        Ref<GameObject> g(t->gameObject());
        ExecuteEvents::Execute<IPointerExitHandler>(
            g.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
        t = parent;
    }
    // Set between the two loops: exit handlers still see the old target in pointerEnter, enter
    // handlers the new one.
    d.pointerEnter = target;
    for (Transform* t = target ? &target->transform() : nullptr; t && t->gameObject() != common;) {
        Transform* parent = t->parent();
        ExecuteEvents::Execute<IPointerEnterHandler>(
            t->gameObject(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
        t = parent;
    }
}

// Compares the selection with the nearest select handler at or above the target. Pressing a label
// inside the selected control keeps the selection; pressing elsewhere clears it. Nothing is
// selected here.
void DeselectIfSelectionChanged(GameObject* target) {
    GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(target);
    if (handler != S().selected.get()) EventSystem::SetSelectedGameObject(nullptr);
}

// The caller must have set d.position, which becomes the start of the press. hover is true for
// touches, whose enter events come with the press; ProcessMouse has already sent them for the
// mouse.
void Press(Pointer& p, GameObject* hit, bool hover) {
    PointerEventData& d = p.data;
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerCurrentRaycast = hit;
    d.used = false;
    p.pressOnUI = hit != nullptr;

    DeselectIfSelectionChanged(hit);
    if (hover) HandleEnterExit(d, hit);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // A component that takes clicks but no pointer-down still has to count as pressed, or Release
    // would find nothing to click.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);

    double now = Time::realtimeSinceStartup();
    // Presses on one target at 1.0, 1.2 and 1.4 s count 1, 2, 3, because each is timed from the
    // one before. Another at 1.8 s starts again at 1.
    if (pressed && pressed == p.lastPress.get() && now - d.clickTime < kDoubleClickSeconds)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    p.lastPress = pressed;
    d.pointerPress = pressed;
    d.rawPointerPress = hit;

    // Looked up apart from the pressed object, so a button can be pressed while a parent of it is
    // the one to be dragged.
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    if (d.pointerDrag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            d.pointerDrag.get(),
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

// Sends up, click, drop and end of drag in that order. pointerDrag is cleared last, so the drop
// and end handlers can still read what was dragged.
void Release(Pointer& p, GameObject* hit) {
    PointerEventData& d = p.data;
    d.pointerCurrentRaycast = hit;
    ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.get(),
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // The click handler under the release must be the very object that was pressed. If a child
    // handled the press and only its parent handles clicks, the two differ and no click is sent.
    if (d.pointerPress && d.pointerPress.get() == clickHandler && d.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(
            d.pointerPress.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    bool wasDragging = d.pointerDrag && d.dragging;
    if (wasDragging)
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(d); });
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    if (wasDragging)
        ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.get(),
                                                [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.pointerDrag = nullptr;
    p.pressOnUI = false;
}

void Drag(Pointer& p) {
    PointerEventData& d = p.data;
    if (!d.pointerDrag) return;
    bool moving = d.delta.x != 0 || d.delta.y != 0;
    if (!d.dragging && moving) {
        // Measured from the start of the press, not from the last frame, so slow movement adds up.
        // At a threshold of 10, an offset of (6, 8) is just enough.
        float moved = Vec2::Distance(d.pressPosition, d.position);
        if (!d.useDragThreshold || moved >= S().dragThreshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(
                d.pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            d.dragging = true;
            d.eligibleForClick = false;  // a drag is never also a click
        }
    }
    if (!d.dragging) return;
    // When another object takes over the drag, the pressed one gets its up event early and no
    // click. A button inside a scrolling list is let go this way as the list starts to move.
    if (d.pointerPress && d.pointerPress != d.pointerDrag) {
        ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // Tested again, because the handlers above may have destroyed the dragged object.
    if (moving && d.pointerDrag)
        ExecuteEvents::Execute<IDragHandler>(d.pointerDrag.get(),
                                             [&](IDragHandler& h) { h.OnDrag(d); });
}

// The id and button are set only when the entry is new. The map is a std::map, so the reference
// stays valid while other entries are added or erased.
Pointer& GetPointer(int id, int button) {
    auto [it, fresh] = S().pointers.try_emplace(id);
    if (fresh) {
        it->second.data.pointerId = id;
        it->second.data.button = button;
    }
    return it->second;
}

void ProcessMouse() {
    if (!Input::mousePresent()) return;
    Vec2 pos = Input::mousePosition();
    GameObject* hit = EventSystem::Raycast(pos);
    for (int b = 0; b < 3; ++b) {
        bool tracked = S().pointers.count(-1 - b) > 0;
        // The left button's entry exists without a press because it also carries the hover state;
        // the others begin with their press.
        if (b > 0 && !tracked && !Input::GetMouseButtonDown(b)) continue;
        Pointer& p = GetPointer(-1 - b, b);
        PointerEventData& d = p.data;
        d.delta = pos - d.position;
        d.position = pos;
        d.pointerCurrentRaycast = hit;
        p.overUI = hit != nullptr;
        // Hover follows one entry only, or objects would get enter and exit again for the other
        // buttons.
        if (b == 0) HandleEnterExit(d, hit);
        if (Input::GetMouseButtonDown(b)) Press(p, hit, false);
        // A release ends the press before any move of its frame (like a lifted finger).
        if (Input::GetMouseButtonUp(b))
            Release(p, hit);
        else if (Input::GetMouseButton(b))
            Drag(p);
        // The right and middle buttons are tracked only while pressed.
        if (b > 0 && !Input::GetMouseButton(b) && !p.data.dragging) S().pointers.erase(-1 - b);
    }
    Vec2 wheel = Input::mouseScrollDelta();
    if ((wheel.x != 0 || wheel.y != 0) && hit) {
        // A copy, so the wheel's notches do not overwrite the pointer's own movement. The loop
        // above has already created the entry.
        PointerEventData d = S().pointers[-1].data;
        d.delta = wheel;
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit,
                                                        [&](IScrollHandler& h) { h.OnScroll(d); });
    }
}

void ProcessTouches() {
    std::vector<int> seen;
    for (const Touch& t : Input::touches()) {
        if (t.fromMouse) continue;  // the mouse is handled as itself
        seen.push_back(t.fingerId);
        GameObject* hit = EventSystem::Raycast(t.position);
        Pointer& p = GetPointer(t.fingerId, 0);
        PointerEventData& d = p.data;
        // A finger that has just landed has no earlier position to move from.
        d.delta = t.phase == TouchPhase::Began ? Vec2{} : t.position - d.position;
        d.position = t.position;
        d.pointerCurrentRaycast = hit;
        p.overUI = hit != nullptr;
        switch (t.phase) {
            case TouchPhase::Began:
                Press(p, hit, true);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                HandleEnterExit(d, hit);
                Drag(p);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                Release(p, hit);
                // A lifted finger hovers over nothing, so the exits are sent before its entry is
                // erased.
                HandleEnterExit(d, nullptr);
                S().pointers.erase(t.fingerId);
                break;
        }
    }
    // Fingers that vanished without an end (input reset): forget them quietly.
    std::erase_if(S().pointers, [&](const auto& kv) {
        // Mouse entries have negative ids and must survive this sweep.
        return kv.first >= 0 && std::find(seen.begin(), seen.end(), kv.first) == seen.end();
    });
}

}  // namespace

void EventSystem::Install() {
    if (Installed()) return;
    Installed() = true;
    Engine::AddFrameHook(
        FramePhase::BeforeUpdate, [] { EventSystem::Process(); }, kProcessOrder);
}

void EventSystem::Process() {
    // Cleared first, so a pointer that is not visited this frame, such as an absent mouse, stops
    // counting as over the UI.
    for (auto& [id, p] : S().pointers) p.overUI = false;
    ProcessMouse();
    ProcessTouches();
}

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 screen) {
    std::vector<GameObject*> out;
    auto canvases = Canvas::RootCanvases();
    // Canvases come bottom first and hits in draw order. Reversing both puts the front-most object
    // at the front, where Raycast takes it.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<GameObject*> hits;  // in draw order
        UIWalker::Walk(**it, [&](const UIElementState& st) {
            if (!st.blocksRaycasts) return false;
            if (!st.InsideClip(screen)) return true;
            for (auto& c : st.object->components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (g && g->raycastTarget && g->isActiveAndEnabled() && g->HitTest(screen, st)) {
                    hits.push_back(st.object);
                    // An object with several graphics is listed once.
                    break;
                }
            }
            return true;
        });
        out.insert(out.end(), hits.rbegin(), hits.rend());
    }
    return out;
}

GameObject* EventSystem::Raycast(Vec2 screen) {
    auto all = RaycastAll(screen);
    return all.empty() ? nullptr : all.front();
}

// A press that began on the UI still counts after the pointer has left it, until the release.
bool EventSystem::IsPointerOverUI(int pointerId) {
    for (auto& [id, p] : S().pointers)
        if ((pointerId == kAnyPointer || id == pointerId) && (p.overUI || p.pressOnUI)) return true;
    return false;
}

bool EventSystem::IsTouchOverUI(const Touch& touch) {
    return IsPointerOverUI(touch.fromMouse ? -1 : touch.fingerId);
}

GameObject* EventSystem::currentSelectedGameObject() {
    return S().selected.get();
}

void EventSystem::SetSelectedGameObject(GameObject* obj) {
    if (S().selected.get() == obj) return;
    Ref<GameObject> old = S().selected;
    // Stored before the handlers run, so they already see the new selection.
    S().selected = obj;
    ExecuteEvents::Execute<IDeselectHandler>(old.get(),
                                             [](IDeselectHandler& h) { h.OnDeselect(); });
    // OnDeselect may itself have selected something else; obj is then no longer current and must
    // not be told that it is.
    if (S().selected.get() == obj)
        ExecuteEvents::Execute<ISelectHandler>(obj, [](ISelectHandler& h) { h.OnSelect(); });
}

float EventSystem::dragThreshold() {
    return S().dragThreshold;
}
void EventSystem::SetDragThreshold(float pixels) {
    // Negative values are ignored. With 0 the first movement starts a drag.
    if (pixels >= 0) S().dragThreshold = pixels;
}

// Points into the live entry, which is erased when a finger lifts or a right or middle press ends,
// so it should not be kept across frames.
const PointerEventData* EventSystem::pointer(int pointerId) {
    auto it = S().pointers.find(pointerId);
    return it == S().pointers.end() ? nullptr : &it->second.data;
}

}  // namespace platform
