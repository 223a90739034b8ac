#include "platform/ui/RectTransform.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"

void RectTransform::place(Vec2 anchor, Vec2 size, Vec2 position) {
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

// The pivot is left as it was. With the pivot at 0.5, an inset of 10 in a parent 800 wide gives a
// width of 780 with 10 free on each side.
void RectTransform::stretch(float inset) {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    anchoredPosition = Vec2(0.0f);
    sizeDelta = Vec2(-2.0f * inset);
}

void RectTransform::layoutIn(const UiRect& parentRect, Affine2& toParent, UiRect& ownRect) const {
    const Vec2 lo = parentRect.min + anchorMin * parentRect.size;
    const Vec2 hi = parentRect.min + anchorMax * parentRect.size;
    const Vec2 size = (hi - lo) + sizeDelta;
    const Transform& t = transform();
    // The pivot also picks the reference point between the anchors: anchors 0 and 1 across a
    // parent running from -400 to 400, with pivot 0.25, give -200. The own rectangle is then laid
    // around the origin, so scale and rotation turn about the pivot.
    const Vec2 pivotInParent = lo + (hi - lo) * pivot + anchoredPosition + Vec2(t.localPosition());
    ownRect = {-pivot * size, size};
    // The rotation's effect on the screen plane (a tilt about x or y flattens the element).
    const glm::mat3 rotation = glm::mat3_cast(t.localRotation());
    const Vec3 scale = t.localScale();
    const glm::mat2 linear{Vec2(rotation[0]) * scale.x, Vec2(rotation[1]) * scale.y};
    toParent = {linear, pivotInParent};
}

Canvas* RectTransform::canvas() const {
    for (Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = ofRole<Canvas>(t->gameObject(), Role::Canvas)) return c;
    return nullptr;
}

// Walks up to the canvas: each ancestor's rectangle is the parent rectangle of the next.
// Objects without a RectTransform fill their parent.
void RectTransform::frame(Affine2& toScreen, UiRect& ownRect) const {
    Affine2 chain; // own space to canvas space
    UiRect parentRect;
    const RectTransform* stack[64];
    int depth = 0;
    Canvas* root = nullptr;
    for (Transform* t = &transform(); t; t = t->parent()) {
        if (Canvas* c = ofRole<Canvas>(t->gameObject(), Role::Canvas)) {
            root = c;
            break;
        }
        if (const RectTransform* rt = ofRole<RectTransform>(t->gameObject(), Role::Rect); rt && depth < 64)
            stack[depth++] = rt;
    }
    Affine2 canvasToScreen;
    if (root) root->screenFrame(parentRect, canvasToScreen);
    if (depth == 0 || stack[0] != this) { // this is the canvas's own RectTransform
        ownRect = parentRect;
        toScreen = canvasToScreen;
        return;
    }
    for (int i = depth - 1; i >= 0; --i) {
        Affine2 toParent;
        UiRect r;
        stack[i]->layoutIn(parentRect, toParent, r);
        chain = chain * toParent;
        parentRect = r;
    }
    ownRect = parentRect;
    toScreen = canvasToScreen * chain;
}

UiRect RectTransform::rect() const {
    Affine2 m;
    UiRect r;
    frame(m, r);
    return r;
}

Affine2 RectTransform::localToScreen() const {
    Affine2 m;
    UiRect r;
    frame(m, r);
    return m;
}

std::array<Vec2, 4> RectTransform::screenCorners() const {
    Affine2 m;
    UiRect r;
    frame(m, r);
    const Vec2 lo = r.min, hi = r.max();
    return {m.apply({lo.x, hi.y}), m.apply({hi.x, hi.y}), m.apply({hi.x, lo.y}), m.apply({lo.x, lo.y})};
}

Vec4 RectTransform::screenRect() const {
    const auto corners = screenCorners();
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The point is taken into the element's own space, so a rotated element is tested by its true
// outline and not by the larger box of screenRect.
bool RectTransform::containsScreenPoint(Vec2 pixel) const {
    Affine2 m;
    UiRect r;
    frame(m, r);
    return r.contains(m.inverse().apply(pixel));
}

Vec2 RectTransform::screenToLocal(Vec2 pixel) const {
    return localToScreen().inverse().apply(pixel);
}
