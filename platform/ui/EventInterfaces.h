#pragma once
// Pointer events of the UI and the interfaces components implement to get them.
//
//   class Icon : public Component, public IPointerClickHandler {
//       void OnPointerClick(PointerEventData& e) override { ... }
//   };
//
// The EventSystem sends an event to the first object, from the ray-cast target
// up through its parents, that has an active and enabled component with the
// interface, and there to every such component. Enter and exit go to each
// object of the hovered chain. See EventSystem.h for the order of events.

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {

class GameObject;

struct PointerEventData {
    // -1, -2, -3: the mouse's left, right and middle buttons; a finger's id otherwise.
    int pointerId = -1;
    int button = 0;        // 0 left (and every finger), 1 right, 2 middle
    Vec2 position;         // screen pixels, y down
    Vec2 delta;            // moved since the last frame, pixels
    Vec2 pressPosition;    // where the press began
    double clickTime = 0;  // real time of the last press, seconds
    int clickCount = 0;    // presses in quick succession on one target
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;           // a handler of InitializePotentialDrag may clear it
    Ref<GameObject> pointerEnter;           // the hovered object (top ray-cast target)
    Ref<GameObject> pointerPress;           // the object that handled the press
    Ref<GameObject> rawPointerPress;        // the ray-cast target of the press
    Ref<GameObject> pointerDrag;            // the object being dragged
    Ref<GameObject> pointerCurrentRaycast;  // the top ray-cast target this frame
    bool used = false;
    void Use() { used = true; }
};

struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// A press and a release on the same object, without a drag in between.
struct IPointerClickHandler : virtual IEventSystemHandler {
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
// Released over this object while dragging something else.
struct IDropHandler : virtual IEventSystemHandler {
    virtual void OnDrop(PointerEventData& e) = 0;
};
// Mouse wheel over the object; e.delta holds the notches.
struct IScrollHandler : virtual IEventSystemHandler {
    virtual void OnScroll(PointerEventData& e) = 0;
};
struct ISelectHandler : virtual IEventSystemHandler {
    virtual void OnSelect() = 0;
};
struct IDeselectHandler : virtual IEventSystemHandler {
    virtual void OnDeselect() = 0;
};

}  // namespace platform
