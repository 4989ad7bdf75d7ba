#pragma once
// Pointer events for the UI: ray casts into the canvases and the events of
// EventInterfaces.h, from the mouse (pointer ids -1, -2, -3 for its buttons)
// and from every real finger (its finger id).
//
// Ray cast: the topmost Graphic with raycastTarget under the point: canvases
// by sortingOrder (higher first), then later in the hierarchy first. Inactive
// objects, disabled graphics, clipped-away parts and subtrees of a CanvasGroup
// with blocksRaycasts off are skipped.
//
// Order within a frame, per pointer:
//   press:   enter/exit, PointerDown (to the first handler up the chain),
//            InitializePotentialDrag
//   move:    enter/exit; BeginDrag once moved dragThreshold pixels from the
//            press (a drag cancels the pending click: PointerUp to the pressed
//            object), then Drag
//   release: PointerUp, PointerClick (when released over the object that took
//            the press, without a drag), Drop, EndDrag; a finger then exits
// A press also moves the selection: the pressed Selectable, or none.
//
// Process() runs once a frame in the BeforeUpdate engine phase (installed by
// the first Canvas), so Update code can ask IsPointerOverUI(). Main thread only.

#include <vector>

#include "platform/ui/EventInterfaces.h"

namespace platform {

class GameObject;
struct Touch;

class EventSystem {
  public:
    static constexpr int kProcessOrder = -100;  // among the BeforeUpdate hooks
    static constexpr int kAnyPointer = -1000;

    // Registers the per-frame hook once per process.
    static void Install();
    // One frame of pointer events from Input (the hook; tests may call it after
    // Input::BeginFrame()).
    static void Process();

    // The topmost ray-cast target at a screen point, or nullptr.
    static GameObject* Raycast(Vec2 screen);
    // All ray-cast targets at the point, topmost first.
    static std::vector<GameObject*> RaycastAll(Vec2 screen);

    // Whether a pointer is over the UI, or its current press began on the UI
    // (so a drag that started on a button does not also pan the world).
    // kAnyPointer: any pointer.
    static bool IsPointerOverUI(int pointerId = kAnyPointer);
    // The same for a touch from Input::touches() (the mouse's stand-in included).
    static bool IsTouchOverUI(const Touch& touch);

    static GameObject* currentSelectedGameObject();
    // Sends Deselect to the old selection and Select to the new one.
    static void SetSelectedGameObject(GameObject* obj);

    // Pixels a press must move before a drag begins. Usually 10.
    static float dragThreshold();
    static void SetDragThreshold(float pixels);

    // The state of a pointer, or nullptr when it is not tracked.
    static const PointerEventData* pointer(int pointerId);
};

}  // namespace platform
