// UiBehaviour.h — the base of every UI component the canvas walk visits (graphics, controls,
// layout), with what that walk hands them: the element's placement (UiNode) and the painter that
// appends triangles to the frame's draw list.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/UiGeometry.h"

// One visited element of a canvas, in draw order.
struct UiNode {
    GameObject* object = nullptr;
    Affine2 toScreen;           // own space (canvas units, y up) to pixels
    UiRect rect;                // own rectangle, canvas units
    Vec4 clip{0.0f};            // scissor in pixels (x, y, width, height); zero width = none
    float alpha = 1.0f;         // product of the canvas groups above
    float pixelsPerUnit = 1.0f; // the canvas's scale factor
    bool interactable = true;   // no canvas group above forbids interaction
    bool blocksRaycasts = true; // no canvas group above lets the pointer through
    int parent = -1;            // index of the parent's node in the walk, -1 for the canvas
};

class UiPainter {
public:
    explicit UiPainter(DrawList2D& list) : list_(list) {}

    void setClip(Vec4 clip) { clip_ = clip; }
    // A rectangle of an element's space; uv is (u0, v0, u1, v1) with v0 at the rectangle's bottom.
    void rect(const Affine2& toScreen, const UiRect& r, Vec4 uv, Color color, const Texture2D* texture,
              bool alphaTexture = false);
    // Four points in pixels, clockwise from the top-left, with their texture coordinates.
    void quad(const Vec2 (&points)[4], const Vec2 (&uvs)[4], Color color, const Texture2D* texture,
              bool alphaTexture);
    // A fan of triangles around points[0] (pixels).
    void fan(const Vec2* points, const Vec2* uvs, int count, Color color, const Texture2D* texture);

private:
    UiDrawCommand& command(const Texture2D* texture, bool alphaTexture);

    DrawList2D& list_;
    Vec4 clip_{0.0f};
};

class UiBehaviour : public Component {
public:
    UiBehaviour() { uiBehaviour_ = true; }

    // What the canvas walk must know about a component without a cast per question. Rect and
    // Canvas are the roles of RectTransform and Canvas alone.
    enum class Role { Element, Rect, Group, Mask, Canvas };
    virtual Role uiRole() const { return Role::Element; }

    // The pointer can hit this element (its rectangle) and the router then takes the pointer.
    virtual bool isRaycastTarget() const { return false; }
    // An on-screen stick or button: drawn and hit only while VirtualControls shows them.
    virtual bool isOnScreenControl() const { return false; }
    // A hit on this element takes the pointer away from the world (look areas leave it).
    virtual bool blocksWorldPointer() const { return true; }
    // Called when the walk has placed the element, before it is drawn and before its children
    // are placed (layout groups arrange their children here, sliders move their handle). Runs
    // in both walks of a frame: the pointer's (input) and the drawing one (render).
    virtual void prepare(const UiNode&) {}
    // Appends this element's triangles.
    virtual void draw(UiPainter&, const UiNode&) {}

    // getComponent<T>() for a kind whose role is its own (RectTransform, Canvas), by the UI flag
    // and the role instead of a cast per component.
    template <class T> static T* ofRole(const GameObject& object, Role role) {
        for (const auto& c : object.components())
            if (c->uiBehaviour_ && !c->destroying_ &&
                static_cast<const UiBehaviour*>(c.get())->uiRole() == role)
                return static_cast<T*>(c.get());
        return nullptr;
    }
};

// The component as a UI behaviour, or null; a flag test instead of a cast.
inline UiBehaviour* asUiBehaviour(Component* component) {
    return component && component->isUiBehaviour() ? static_cast<UiBehaviour*>(component) : nullptr;
}
