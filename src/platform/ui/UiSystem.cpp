#include "platform/ui/UiSystem.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualControls.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

UiSystem::UiSystem(World& world) : world_(world) {
    regular_.load(kRegularFont);
    bold_.load(kBoldFont);
    // Clearing a vector keeps its capacity, so walks of up to 256 nodes allocate nothing here;
    // larger trees grow the vectors once and then reuse them.
    nodes_.reserve(256);
    extra_.reserve(256);
}

UiSystem::~UiSystem() = default;

float UiSystem::fittedUiScale(Vec2 unscaled, float asked, Vec2 room) const {
    const float wanted = std::isfinite(asked) && asked > 0.0f ? asked : 1.0f;
    // The room only holds a larger scale back: the layout as built (factor 1) is never shrunk.
    float fits = wanted;
    if (room.x > 0.0f) fits = std::min(fits, unscaled.x / room.x);
    if (room.y > 0.0f) fits = std::min(fits, unscaled.y / room.y);
    return std::min(wanted, std::max(fits, 1.0f));
}

bool UiSystem::loadFonts(const std::string& regularPath, const std::string& boldPath) {
    // Both loads run before the results are combined, so a failure of the regular font does not
    // stop the bold one from being tried.
    const bool a = regular_.load(regularPath);
    const bool b = bold_.load(boldPath);
    return a && b;
}

namespace {
// White with the alpha of an anti-aliased shape: coverage of the pixel by a rounded square of
// the given corner radius (a disc when the radius is half the size).
std::unique_ptr<Texture2D> makeRounded(int size, float radius) {
    // The colour stays white even where alpha is zero, so filtering across the edge does not blend
    // in a dark fringe.
    auto texture = std::make_unique<Texture2D>(size, size, Color32{255, 255, 255, 0});
    const float half = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Vec2 p(float(x) + 0.5f - half, float(y) + 0.5f - half);
            // Signed distance to a rounded box: shrink the box by the radius, measure from there,
            // then take the radius off again. For the 128 pixel disc with radius 64 the inner box
            // is a point, and the distance is simply length(p) - 64.
            const Vec2 q = glm::abs(p) - Vec2(half - radius);
            const float distance =
                glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
            // Turns distance into a one-pixel soft edge: half a pixel inside or deeper is opaque,
            // half a pixel outside or farther is clear, and exactly on the edge is 0.5, stored as
            // alpha 128.
            const float coverage = math::clamp01(0.5f - distance);
            texture->setPixel(x, y, Color32{255, 255, 255, uint8_t(coverage * 255.0f + 0.5f)});
        }
    return texture;
}

// White with the alpha of a shape given by its signed distance in pixels (negative inside) at
// each pixel centre, measured from the middle of the square, y up.
template <class Distance>
std::unique_ptr<Texture2D> makeShape(int size, const char* name, Distance distance) {
    // Same pixel loop and edge rule as makeRounded, with the distance supplied by the caller.
    auto texture = std::make_unique<Texture2D>(size, size, Color32{255, 255, 255, 0});
    const float half = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float coverage =
                math::clamp01(0.5f - distance(Vec2(float(x) + 0.5f - half, float(y) + 0.5f - half)));
            texture->setPixel(x, y, Color32{255, 255, 255, uint8_t(coverage * 255.0f + 0.5f)});
        }
    texture->name = name;
    return texture;
}

// Distance to a circle's line, whichever side the point is on, less half the line's width.
float ringDistance(Vec2 p, float radius, float halfWidth) {
    return std::abs(glm::length(p) - radius) - halfWidth;
}

// Distance to the segment a-b, less half its width.
float strokeDistance(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 ab = b - a;
    // Finds the nearest point of the segment as a fraction from a to b. Clamping it gives the
    // stroke round ends. The two ends must differ, since their squared distance is the divisor.
    const float t = math::clamp01(glm::dot(p - a, ab) / glm::dot(ab, ab));
    return glm::length(p - (a + ab * t)) - halfWidth;
}
} // namespace

// Textures are built at the first request and cached in members, so later calls return the same
// pointer. The system keeps ownership; callers only borrow it.
const Texture2D* UiSystem::sprite(Sprite which) {
    switch (which) {
    case Sprite::Circle:
        if (!circle_) circle_ = makeRounded(128, 64.0f), circle_->name = "UI circle";
        return circle_.get();
    case Sprite::RoundedRect:
        // Leaves the switch for the code after it, which also serves as the fallback for a value
        // that matches no case.
        break;
    case Sprite::Ring:
        // The line runs from radius 57.5 to 63.5. Its soft outer edge fades out at 64, exactly the
        // texture's border, so the ring is not cut off.
        if (!ring_) ring_ = makeShape(128, "UI ring", [](Vec2 p) { return ringDistance(p, 60.5f, 3.0f); });
        return ring_.get();
    case Sprite::TapIcon:
        if (!tapIcon_)
            tapIcon_ = makeShape(128, "UI tap icon", [](Vec2 p) {
                // The smaller of two distances is the union of the shapes: a dot of radius 18
                // inside a ring reaching from 36 to 48.
                return std::min(glm::length(p) - 18.0f, ringDistance(p, 42.0f, 6.0f));
            });
        return tapIcon_.get();
    case Sprite::ThrowIcon:
        if (!throwIcon_)
            throwIcon_ = makeShape(128, "UI throw icon", [](Vec2 p) {
                // An arrow to the upper right: a diagonal shaft plus two strokes running back from
                // the tip, one to the left and one down, joined by taking the smallest distance.
                const Vec2 tip(40.0f, 40.0f);
                const float shaft = strokeDistance(p, Vec2(-40.0f, -40.0f), tip, 7.0f);
                const float left = strokeDistance(p, tip, Vec2(2.0f, 40.0f), 7.0f);
                const float right = strokeDistance(p, tip, Vec2(40.0f, 2.0f), 7.0f);
                return std::min({shaft, left, right});
            });
        return throwIcon_.get();
    }
    if (!rounded_) rounded_ = makeRounded(32, kRoundedBorder), rounded_->name = "UI rounded square";
    return rounded_.get();
}

// A canvas listed twice would be walked and drawn twice, so a repeated call changes nothing. The
// list holds plain pointers, so a canvas must be removed before it is destroyed.
void UiSystem::addCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

// Removing a canvas that is not in the list does nothing.
void UiSystem::removeCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

// ---- The walk ---------------------------------------------------------------------------------

namespace {
// The box around the mapped element as x, y, width and height. All four corners are needed because
// the map may rotate, which can make any of them the outermost.
Vec4 screenBounds(const Affine2& toScreen, const UiRect& r) {
    const Vec2 lo = r.min, hi = r.max();
    const Vec2 points[4] = {toScreen.apply(lo), toScreen.apply(hi), toScreen.apply({lo.x, hi.y}),
                            toScreen.apply({hi.x, lo.y})};
    Vec2 a = points[0], b = points[0];
    for (const Vec2& p : points) {
        a = glm::min(a, p);
        b = glm::max(b, p);
    }
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// Clips are x, y, width and height, and a width of zero or less means no clipping, so the other
// rectangle is returned whole. Spans 0 to 10 and 20 to 30 do not meet: the width would be -10 and
// becomes 0.001, which still counts as a clip.
Vec4 intersect(Vec4 clip, Vec4 other) {
    if (clip.z <= 0.0f) return other;
    const float x0 = std::max(clip.x, other.x), y0 = std::max(clip.y, other.y);
    const float x1 = std::min(clip.x + clip.z, other.x + other.z),
                y1 = std::min(clip.y + clip.w, other.y + other.w);
    // An empty intersection keeps a tiny positive width so it still reads as "clipped to nothing".
    return {x0, y0, std::max(x1 - x0, 1e-3f), std::max(y1 - y0, 0.0f)};
}

// Edges count as inside, and a clip without width lets every point through.
bool insideClip(Vec4 clip, Vec2 p) {
    return clip.z <= 0.0f ||
           (p.x >= clip.x && p.y >= clip.y && p.x <= clip.x + clip.z && p.y <= clip.y + clip.w);
}
} // namespace

void UiSystem::walk(UiPainter* painter) {
    nodes_.clear();
    extra_.clear();
    const VirtualControls* controls = world_.findSystem<VirtualControls>();
    onScreenControlsShown_ = !controls || controls->onScreenControlsShown();
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer (a handful of canvases).
    sorted_.assign(canvases_.begin(), canvases_.end());
    for (size_t i = 1; i < sorted_.size(); ++i)
        for (size_t j = i; j > 0 && sorted_[j - 1]->sortOrder > sorted_[j]->sortOrder; --j)
            std::swap(sorted_[j - 1], sorted_[j]);
    for (Canvas* canvas : sorted_) {
        if (!canvas->isActiveAndEnabled()) continue;
        UiNode root;
        root.pixelsPerUnit = canvas->screenFrame(root.rect, root.toScreen);
        walkObject(canvas->gameObject(), true, -1, root, painter);
    }
}

namespace {
// What RectTransform::layoutIn reads of an element, to tell whether a second placing could differ.
struct LayoutInputs {
    Vec2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f}, anchoredPosition{0.0f}, sizeDelta{0.0f};
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{0.0f};
};
static_assert(sizeof(LayoutInputs) == 20 * sizeof(float), "compared bit for bit: no padding");

LayoutInputs layoutInputs(const RectTransform& rt) {
    const Transform& t = rt.transform();
    return {rt.anchorMin, rt.anchorMax,      rt.pivot,          rt.anchoredPosition,
            rt.sizeDelta, t.localPosition(), t.localRotation(), t.localScale()};
}

// Bit for bit, so that a NaN or a zero's sign that changed counts as a change.
bool sameBits(const LayoutInputs& a, const LayoutInputs& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

void UiSystem::walkObject(GameObject& object, bool canvasRoot, int parent, const UiNode& parentNode,
                          UiPainter* painter) {
    // One flag test per component; the walk then asks the behaviours themselves.
    constexpr int kMaxBehaviours = 24;
    UiBehaviour* behaviours[kMaxBehaviours];
    int count = 0;
    RectTransform* rt = nullptr;
    UiNode node = parentNode;
    node.object = &object;
    node.parent = parent;
    bool clips = false;
    const auto& components = object.components();
    for (size_t i = 1; i < components.size(); ++i) { // [0] is the Transform
        UiBehaviour* b = asUiBehaviour(components[i].get());
        if (!b || !b->isActiveAndEnabled()) continue;
        if (!onScreenControlsShown_ && b->isOnScreenControl()) return;
        switch (b->uiRole()) {
        case UiBehaviour::Role::Canvas:
            if (!canvasRoot) return; // a nested canvas is walked as a canvas of its own
            break;
        case UiBehaviour::Role::Rect:
            if (!canvasRoot) rt = static_cast<RectTransform*>(b);
            break;
        case UiBehaviour::Role::Group: {
            auto* group = static_cast<CanvasGroup*>(b);
            node.alpha *= math::clamp01(group->alpha);
            node.interactable = node.interactable && group->interactable;
            node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
            break;
        }
        case UiBehaviour::Role::Mask:
            clips = true;
            break;
        case UiBehaviour::Role::Element:
            break;
        }
        if (count < kMaxBehaviours) behaviours[count++] = b;
    }
    auto place = [&] {
        if (!rt) return;
        Affine2 toParent;
        rt->layoutIn(parentNode.rect, toParent, node.rect);
        node.toScreen = parentNode.toScreen * toParent;
    };
    place();
    const LayoutInputs placedFrom = rt ? layoutInputs(*rt) : LayoutInputs{};
    NodeExtra extra;
    for (int i = 0; i < count; ++i) {
        behaviours[i]->prepare(node);
        if (behaviours[i]->isRaycastTarget()) extra.raycastTarget = true;
        if (!behaviours[i]->blocksWorldPointer()) extra.blocksWorld = false;
    }
    // Preparing may have resized or moved this element (a layout group fitting its children).
    if (rt && !sameBits(placedFrom, layoutInputs(*rt))) place();
    const int index = int(nodes_.size());
    nodes_.push_back(node);
    extra_.push_back(extra);
    // Inside a clipping viewport, elements scrolled out of sight are not drawn at all.
    bool visible = true;
    if (painter && node.clip.z > 0.0f) {
        const Vec4 b = screenBounds(node.toScreen, node.rect);
        visible = b.x <= node.clip.x + node.clip.z && b.x + b.z >= node.clip.x &&
                  b.y <= node.clip.y + node.clip.w && b.y + b.w >= node.clip.y;
    }
    if (painter && visible) {
        painter->setClip(node.clip);
        for (int i = 0; i < count; ++i)
            behaviours[i]->draw(*painter, node);
    }
    UiNode childParent = node;
    if (clips) childParent.clip = intersect(node.clip, screenBounds(node.toScreen, node.rect));
    // Index loop: a handler may add children while the walk runs; they are placed next frame.
    const auto& children = object.transform().children();
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject& child = children[i]->gameObject();
        if (child.activeInHierarchy()) walkObject(child, false, index, childParent, painter);
    }
}

// Searches backwards, so the element painted last, on top, is found first. Returns -1 when nothing
// is hit.
int UiSystem::hitTest(Vec2 pixel) const {
    for (int i = int(nodes_.size()) - 1; i >= 0; --i) {
        const UiNode& n = nodes_[size_t(i)];
        if (!extra_[size_t(i)].raycastTarget || !n.blocksRaycasts || !insideClip(n.clip, pixel)) continue;
        // Taking the pixel back into local space lets a rotated or scaled element be tested
        // against its plain rect.
        if (n.rect.contains(n.toScreen.inverse().apply(pixel))) return i;
    }
    return -1;
}

// Lays the UI out afresh without drawing. The result is the topmost raycast target, which need not
// have a handler, or null.
GameObject* UiSystem::raycast(Vec2 pixel) {
    walk(nullptr);
    walkedThisFrame_ = false; // a walk outside the frame: the router walks again
    const int hit = hitTest(pixel);
    return hit >= 0 ? nodes_[size_t(hit)].object : nullptr;
}

// ---- Routing ----------------------------------------------------------------------------------

template <class H> int UiSystem::findHandlerNode(int from) const {
    // Starts at the node itself and climbs to the nearest object with an enabled handler, so a
    // press on a button's caption reaches the button. A start of -1 returns -1.
    for (int i = from; i >= 0; i = nodes_[size_t(i)].parent)
        for (const auto& c : nodes_[size_t(i)].object->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return i;
    return -1;
}

// Every live handler of the interface on the object gets the event (a button and its press
// effect on one object both hear the press).
template <class H, class F> void UiSystem::send(GameObject* object, F&& call) {
    if (!object) return;
    const auto& components = object->components();
    // Indexing instead of iterators copes with a handler that adds components. The enabled test is
    // made at each component's turn, so one handler can switch off a later one on the same object.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (H* h = dynamic_cast<H*>(c)) call(*h);
        if (i >= object->components().size()) break; // a handler removed components
    }
}

// Builds the common part of an event. The delta counts from lastPosition, so callers must update
// that only after building the event. They also set `interactable`, since it depends on which
// object receives the event.
PointerEvent UiSystem::eventAt(const Press& press, Vec2 position, int hitNode) const {
    PointerEvent e;
    e.position = position;
    e.delta = position - press.lastPosition;
    e.pressPosition = press.pressPosition;
    e.hit = hitNode >= 0 ? nodes_[size_t(hitNode)].object : nullptr;
    e.frame = world_.time().frameCount;
    e.dragging = press.dragging;
    e.touchId = press.touchId;
    return e;
}

// Slot 0 is the mouse, so it is looked at before the touches. An active press can still give null,
// for instance after a drag has released its target.
GameObject* UiSystem::pressedObject() const {
    for (const Press& p : presses_)
        if (p.active) return p.target.get();
    return nullptr;
}

bool UiSystem::isDragging() const {
    for (const Press& p : presses_)
        if (p.active) return p.dragging;
    return false;
}

// Lets the hit tests of one onInput call share a single layout; onInput clears the flag when it
// starts.
void UiSystem::ensureWalk() {
    if (walkedThisFrame_) return;
    walk(nullptr);
    walkedThisFrame_ = true;
}

void UiSystem::pointerDown(Press& press, Vec2 position) {
    const int touchId = press.touchId;
    // Wipes whatever the previous gesture left in the slot, except the finger's id, which the
    // caller has just set.
    press = Press{};
    press.touchId = touchId;
    press.lastPosition = press.pressPosition = position;
    ensureWalk();
    const int hit = hitTest(position);
    // A miss leaves the press inactive, so the rest of that gesture is ignored even if it later
    // moves over an element.
    if (hit < 0) return;
    press.active = true;
    press.onUi = extra_[size_t(hit)].blocksWorld;
    PointerEvent e = eventAt(press, position, hit);

    // The three searches are independent: for a button in a scrolling list, down and click find
    // the button while drag climbs on to the list.
    const int downNode = findHandlerNode<IPointerDownHandler>(hit);
    const int clickNode = findHandlerNode<IPointerClickHandler>(hit);
    const int dragNode = findHandlerNode<IDragHandler>(hit);
    const int targetNode = downNode >= 0 ? downNode : clickNode;
    if (targetNode >= 0) {
        press.target = nodes_[size_t(targetNode)].object;
        // Remembered from the moment of the press and reused for the matching up event, whatever
        // the element's state is by then.
        press.targetInteractable = nodes_[size_t(targetNode)].interactable;
    }
    if (clickNode >= 0) press.click = nodes_[size_t(clickNode)].object;
    press.eligibleForClick = clickNode >= 0;
    if (dragNode >= 0) {
        press.drag = nodes_[size_t(dragNode)].object;
        press.dragInteractable = nodes_[size_t(dragNode)].interactable;
    }
    if (downNode >= 0) {
        e.interactable = press.targetInteractable;
        send<IPointerDownHandler>(press.target.get(), [&](IPointerDownHandler& h) { h.onPointerDown(e); });
    }
    // Read again through the reference, because a down handler may have destroyed the object.
    if (GameObject* d = press.drag.get()) {
        bool atOnce = false;
        send<IDragHandler>(d, [&](IDragHandler& h) { atOnce = atOnce || h.dragsAtOnce(); });
        if (atOnce) {
            // With dragging already set, pointerHeld skips its threshold step, so the pressed
            // target is not released early and a click remains possible.
            press.dragging = e.dragging = true;
            e.interactable = press.dragInteractable;
            send<IDragHandler>(d, [&](IDragHandler& h) { h.onBeginDrag(e); });
        }
    }
}

// Needs no walk: the press already knows its targets.
void UiSystem::pointerHeld(Press& press, Vec2 position) {
    GameObject* d = press.drag.get();
    if (!d) {
        press.lastPosition = position;
        return;
    }
    PointerEvent e = eventAt(press, position, -1);
    e.interactable = press.dragInteractable;
    // Measured from where the press began, not from the last position, so a slow drift made of
    // tiny steps still adds up to a drag.
    if (!press.dragging && glm::length(position - press.pressPosition) >= dragThreshold) {
        press.dragging = e.dragging = true;
        send<IDragHandler>(d, [&](IDragHandler& h) { h.onBeginDrag(e); });
        // The drag takes the press over: the pressed element is let go without a click.
        if (GameObject* p = press.target.get(); p && p != d) {
            PointerEvent up = e;
            up.interactable = press.targetInteractable;
            send<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.onPointerUp(up); });
            press.target.reset();
        }
        // Dragging a list by one of its buttons must not click that button on release.
        press.eligibleForClick = false;
    }
    // No event is sent for a pointer at rest. The first delta covers just the latest move; the
    // distance travelled before the threshold can be had from pressPosition.
    if (press.dragging && e.delta != Vec2(0.0f)) send<IDragHandler>(d, [&](IDragHandler& h) { h.onDrag(e); });
    press.lastPosition = position;
}

// Ends the gesture in a fixed order: up, then click, then end of drag, and finally frees the slot.
void UiSystem::pointerUp(Press& press, Vec2 position) {
    ensureWalk();
    const int hit = hitTest(position);
    PointerEvent e = eventAt(press, position, hit);
    if (GameObject* p = press.target.get()) {
        e.interactable = press.targetInteractable;
        send<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.onPointerUp(e); });
    }
    if (GameObject* c = press.click.get(); c && press.eligibleForClick) {
        // A click needs the release to lead to the same object as the press. Climbing from the hit
        // means another child of that object will do.
        const int overNode = hit >= 0 ? findHandlerNode<IPointerClickHandler>(hit) : -1;
        if (overNode >= 0 && nodes_[size_t(overNode)].object == c) {
            e.interactable = nodes_[size_t(overNode)].interactable;
            send<IPointerClickHandler>(c, [&](IPointerClickHandler& h) { h.onPointerClick(e); });
        }
    }
    // The end is sent only if the drag had begun, so it pairs with onBeginDrag.
    if (GameObject* d = press.drag.get(); d && press.dragging) {
        e.interactable = press.dragInteractable;
        send<IDragHandler>(d, [&](IDragHandler& h) { h.onEndDrag(e); });
    }
    const int touchId = press.touchId;
    press = Press{};
    press.touchId = touchId;
}

void UiSystem::routeMouse(Input& input, bool& overUi) {
    Press& mouse = presses_[0];
    const Vec2 position = input.pointerPosition();
    // The frame of the press itself is left to pointerDown below. The order held, down, up lets a
    // press and release within one frame still make a full click.
    if (mouse.active && !input.pointerPressed()) {
        pointerHeld(mouse, position);
        overUi = overUi || mouse.onUi;
    }
    if (input.pointerPressed()) {
        pointerDown(mouse, position);
        overUi = overUi || mouse.onUi;
    }
    if (mouse.active && (input.pointerReleased() || !input.pointerHeld())) {
        // Must be read before pointerUp, which resets the press and onUi with it.
        overUi = overUi || mouse.onUi;
        pointerUp(mouse, position); // also ends a press whose release was lost (focus change)
    }
}

void UiSystem::routeTouches(Input& input, bool& overUi) {
    // Presses whose finger is gone without an Ended phase are let go where they were.
    for (int i = 1; i < kPresses; ++i) {
        Press& p = presses_[i];
        if (!p.active) continue;
        bool present = false;
        for (int t = 0; t < input.touchCount(); ++t)
            present = present || input.touch(t).id == p.touchId;
        if (!present) pointerUp(p, p.lastPosition);
    }
    for (int t = 0; t < input.touchCount(); ++t) {
        const Touch& touch = input.touch(t);
        Press* press = nullptr;
        for (int i = 1; i < kPresses && !press; ++i)
            if (presses_[i].active && presses_[i].touchId == touch.id) press = &presses_[i];
        if (touch.phase == TouchPhase::Began) {
            // A new finger takes the first free slot, unless its id is still attached to an active
            // one. With no slot free it is ignored until it lifts, as its later phases find no
            // press either.
            if (!press)
                for (int i = 1; i < kPresses && !press; ++i)
                    if (!presses_[i].active) press = &presses_[i];
            if (!press) continue;
            press->touchId = touch.id;
            pointerDown(*press, touch.position);
            overUi = overUi || press->onUi;
            continue;
        }
        if (!press) continue; // a finger that went down off the UI
        overUi = overUi || press->onUi;
        if (touch.phase == TouchPhase::Ended)
            pointerUp(*press, touch.position);
        else
            pointerHeld(*press, touch.position);
    }
}

void UiSystem::onInput() {
    Input& input = world_.system<Input>();
    walkedThisFrame_ = false;
    bool overUi = false;
    bool touching = input.touchCount() > 0;
    // An active press counts even when no touches are reported, so routeTouches still runs to
    // release a finger that vanished.
    for (int i = 1; i < kPresses; ++i)
        touching = touching || presses_[i].active;
    // While fingers are down the mouse pointer only echoes the first of them.
    if (touching) routeTouches(input, overUi);
    // A mouse press already under way is still followed to its end after fingers come down.
    if (!touching || presses_[0].active) routeMouse(input, overUi);

    if (const float scroll = input.scrollDelta(); scroll != 0.0f) {
        ensureWalk();
        const Vec2 position = input.pointerPosition();
        const int hit = hitTest(position);
        const int node = hit >= 0 ? findHandlerNode<IScrollHandler>(hit) : -1;
        // UI under the pointer claims the scroll even if nothing there handles it, unless it lets
        // the world pointer through.
        if (hit >= 0 && extra_[size_t(hit)].blocksWorld) overUi = true;
        if (node >= 0) {
            PointerEvent e = eventAt(presses_[0], position, hit);
            e.interactable = nodes_[size_t(node)].interactable;
            send<IScrollHandler>(nodes_[size_t(node)].object,
                                 [&](IScrollHandler& h) { h.onScroll(e, scroll); });
        }
    }
    // Raises the flag but never lowers it here.
    if (overUi) input.setPointerOverUi(true);
}

void UiSystem::onRender() {
    UiOverlay& overlay = world_.system<UiOverlay>();
    overlay.list.clear();
    if (!overlay.painted) {
        walk(nullptr); // the layout still runs: game code reads the rectangles it places
        return;
    }
    UiPainter painter(overlay.list);
    walk(&painter);
}
