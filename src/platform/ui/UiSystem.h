// UiSystem.h — runs the canvases: routes the pointer to the element under it early in the frame
// (so a click acts in that frame's update) and fills the frame's UI draw list (UiOverlay) when
// the frame is drawn. It also holds the UI fonts, read at start-up.
//
// Routing: a press goes to the top-most raycast target under the pointer (higher canvas sort
// order first, then later in the hierarchy first: children over parents, later siblings over
// earlier ones), skipping disabled canvases, inactive objects and groups that let the pointer
// through; the event goes to the nearest object from the hit up through its parents that
// handles it. The release goes to the object that got the press; a click follows only when the
// pointer is released over that same element and no drag took the press over. Each finger of a
// multi-touch screen is a press of its own (a thumb on the stick, another on the look area); the
// mouse pointer is routed while no finger is down.
#pragma once
#include "platform/Ref.h"
#include "platform/WorldSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiBehaviour.h"

#include <memory>
#include <string>
#include <vector>

class Canvas;
class GameObject;
class Input;
class World;

class UiSystem final : public WorldSystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;

    // Fonts: DejaVu Sans from fonts-dejavu-core. A missing file is logged when the system starts;
    // labels then draw nothing.
    static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    Font& font(bool bold = false) { return bold ? bold_ : regular_; }
    // Replaces the fonts (tests, other looks); false when a file could not be read.
    bool loadFonts(const std::string& regularPath, const std::string& boldPath);

    // Built-in sprites, made on first use: a white disc (128 px), a white rounded square
    // (32 px, radius 12: use it sliced with a border of 12), a white ring (128 px, 6 px wide: the
    // outline of a disc) and the white icons of the on-screen buttons (128 px): a tap (a dot in a
    // ring) and a throw (an arrow up and away).
    enum class Sprite { Circle, RoundedRect, Ring, TapIcon, ThrowIcon };
    const Texture2D* sprite(Sprite which);
    static constexpr float kRoundedBorder = 12.0f;

    // Pointer
    float dragThreshold = 8.0f; // pixels a press must move before a list takes it as a drag
    // The top-most raycast target under a pixel as the canvases stand now, or null.
    GameObject* raycast(Vec2 pixel);
    // The object that holds the mouse's (or the first finger's) press, or null when the pointer
    // is up or pressed off the UI.
    GameObject* pressedObject() const;
    bool isDragging() const;

    // The player's UI scale, a factor over every screen-scaled canvas (0.8-1.5 by the settings).
    // A scale above 1 grows no further than leaves at least `uiRoom` canvas units each way (what
    // the game's UI needs) in the window; 0 in an axis sets no limit there.
    float uiScale = 1.0f;
    Vec2 uiRoom{0.0f};
    // The factor of `wanted` a canvas that is `unscaled` canvas units in size at factor 1 and
    // needs `room` takes (a canvas may ask for a room of its own: Canvas::uiRoom).
    float fittedUiScale(Vec2 unscaled, float wanted, Vec2 room) const;

    // Canvases register themselves while enabled and active.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

    void onInput() override;
    void onRender() override;
    int frameOrder() const override { return -95; } // after Input, before VirtualControls

private:
    struct NodeExtra {
        bool raycastTarget = false;
        bool blocksWorld = true;
    };
    // Places every element of the live canvases into nodes_ (and draws them when a painter is given).
    void walk(UiPainter* painter);
    void walkObject(GameObject& object, bool canvasRoot, int parent, const UiNode& parentNode,
                    UiPainter* painter);
    int hitTest(Vec2 pixel) const;
    // The nearest object from node `from` upwards with a component of interface H; -1 when none.
    template <class H> int findHandlerNode(int from) const;
    template <class H, class F> void send(GameObject* object, F&& call);
    struct Press;
    PointerEvent eventAt(const Press& press, Vec2 position, int hitNode) const;
    void pointerDown(Press& press, Vec2 position);
    void pointerHeld(Press& press, Vec2 position);
    void pointerUp(Press& press, Vec2 position);
    void routeMouse(Input& input, bool& overUi);
    void routeTouches(Input& input, bool& overUi);
    void ensureWalk();

    World& world_;
    Font regular_, bold_;
    std::unique_ptr<Texture2D> circle_, rounded_, ring_, tapIcon_, throwIcon_;
    std::vector<Canvas*> canvases_; // registration order
    std::vector<Canvas*> sorted_;   // by sort order, drawn first to last
    std::vector<UiNode> nodes_;     // the last walk, in draw order
    std::vector<NodeExtra> extra_;
    bool walkedThisFrame_ = false;
    bool onScreenControlsShown_ = true; // as VirtualControls says, read once a walk

    // One press in progress: the mouse's or one finger's.
    struct Press {
        int touchId = -1;       // finger id, -1 for the mouse
        Ref<GameObject> target; // got the pointer-down (or would get the click); receives the up
        Ref<GameObject> click;  // the click handler under the press
        Ref<GameObject> drag;   // the drag handler under the press
        bool active = false;
        bool onUi = false; // began on an element that takes the pointer from the world
        bool targetInteractable = true;
        bool dragInteractable = true;
        bool eligibleForClick = false;
        bool dragging = false;
        Vec2 pressPosition{0.0f};
        Vec2 lastPosition{0.0f};
    };
    static constexpr int kPresses = 11; // the mouse and ten fingers
    Press presses_[kPresses];
};
