// PointerEvents.h — what the UI router tells the components of the element under the pointer.
// A component takes part by also deriving from the handler interfaces it needs; the router hands
// each event to the nearest object, from the one hit up through its parents, that has a handler.
#pragma once
#include "platform/Math.h"

#include <cstdint>

class GameObject;

struct PointerEvent {
    Vec2 position{0.0f};       // pointer, pixels from the top-left corner of the screen
    Vec2 delta{0.0f};          // movement since the last event of this press, pixels
    Vec2 pressPosition{0.0f};  // where the press began, pixels
    GameObject* hit = nullptr; // top-most raycast target under the pointer (press, release, wheel)
    int64_t frame = 0;         // frame count of the world when the event was sent
    bool dragging = false;     // a drag has begun in this press
    bool interactable = true;  // no canvas group above the receiving object forbids interaction
    int touchId = -1;          // the finger of this press; -1 for the mouse
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void onPointerDown(const PointerEvent& event) = 0;
};

// Sent to the object that got the pointer-down, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void onPointerUp(const PointerEvent& event) = 0;
};

// Sent when the pointer is released over the same element it went down on (and no drag took it).
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void onPointerClick(const PointerEvent& event) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent& event) = 0;
    virtual void onEndDrag(const PointerEvent&) {}
    // True: the drag begins with the press (sliders, sticks). False: only after the pointer has
    // moved past the drag threshold, so a tap on a button inside a scrolling list still clicks.
    virtual bool dragsAtOnce() const { return false; }
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void onScroll(const PointerEvent& event, float steps) = 0;
};
