// StoreSceneParts.h — small pieces of glue the store scene wires between engine and game
// components: the player's controls switch, the entrance's blocking collider, and labels that
// float over a point of the world (price tags).
#pragma once
#include "platform/Component.h"

#include <cstdint>
#include <vector>

class BoxCollider;
class Label;
class OnlineStoreManager;
class RectTransform;
class ScrollRect;
class Camera;
class Canvas;
class Doors;
class FirstPersonController;
class Graphic;

// On the on-screen controls object: while it is shown the player walks and looks, while hidden
// (a panel has the player) the player stands still.
class PlayerInputSwitch : public Component {
public:
    Ref<FirstPersonController> player;
    FIELDS(PlayerInputSwitch, player)

protected:
    void onEnable() override;
    void onDisable() override;
};

// The closed entrance blocks the way and takes the player's ray; the open one lets them through.
// It follows the doors when they open or close; in between the blocker is left as it was set (a
// store for sale keeps it off, so its doors cannot be used).
class DoorwayCollider : public Component {
public:
    Ref<Doors> doors;
    Ref<BoxCollider> blocker;
    FIELDS(DoorwayCollider, doors, blocker)

protected:
    void start() override;
    void update() override;

private:
    bool wasOpen_ = false;
};

// A UI element kept over a point of the world, shown while its anchor is active, in front of the
// camera, within `maxDistance` and not hidden behind a solid other than the anchor's own. An
// anchor with a printed face (`facing`) shows its label only to an eye in front of that face.
class WorldAnchoredLabel : public Component {
public:
    Ref<Transform> anchor;
    Ref<Camera> camera;
    float maxDistance = 7.0f;   // world units
    Vec3 facing{0.0f};          // the anchor's local direction its face looks; zero: seen from anywhere
    float maxFaceAngle = 70.0f; // degrees off the face's direction the eye may stand, 0..90
    // Canvas units kept free round the middle of the screen (the reticle): a label that would
    // cover it drops just below instead. 0: none kept.
    float reticleClearance = 0.0f;
    FIELDS(WorldAnchoredLabel, anchor, camera, maxDistance, facing, maxFaceAngle, reticleClearance)

protected:
    void start() override;
    void lateUpdate() override;

private:
    void show(bool shown);
    bool inSight(const Camera& camera, const Transform& target);
    std::vector<Ref<Graphic>> graphics_; // what is switched with visibility, gathered once
    int shown_ = -1;                     // last visibility set: -1 none yet
};

// The online store's two lists with their headings: side by side while the panel is wide enough
// for two columns of rows, one above the other on a narrow (portrait) screen.
class PanelColumns : public Component {
public:
    Ref<RectTransform> headings[2], lists[2]; // children of this object's rectangle
    float top = 64.0f;                        // canvas units from the panel's top to the first heading
    float bottom = 150.0f;                    // canvas units kept free at the panel's foot (the cart bar)
    float margin = 30.0f;                     // canvas units round and between the columns
    float headingHeight = 36.0f;              // canvas units
    float minColumnWidth = 470.0f;            // canvas units a row needs
    FIELDS(PanelColumns, top, bottom, margin, headingHeight, minColumnWidth)

protected:
    void lateUpdate() override;

private:
    Vec2 laidOutFor_{-1.0f}; // panel size of the last layout
};

// Keeps the laptop's panel under the HUD's top bar: its top edge `top` canvas units from the
// screen's top, or lower when the instruction line has a row of its own there; and its foot
// (the cart and its buttons) above a banner along the screen's foot.
class UnderTopBar : public Component {
public:
    float top = 124.0f; // canvas units
    float side = 16.0f; // canvas units kept free at the sides and the foot
    float gap = 12.0f;  // canvas units between the instruction line or a banner and the panel
    FIELDS(UnderTopBar, top, side, gap)

protected:
    void lateUpdate() override;
};

// Lifts what the player carries (the children of the pick-up point) while a banner lies along
// the screen's foot, by the banner's share of the view, so as much of the carried box shows
// above the banner as shows above the screen's edge without one.
class ClearOfBanner : public Component {
public:
    Ref<Camera> view;  // the camera the pick-up point hangs from
    Ref<Canvas> scale; // a game canvas, for the size of a canvas unit on the screen
    FIELDS(ClearOfBanner, view, scale)

protected:
    void start() override;
    void lateUpdate() override;

private:
    Vec3 rest_{0.0f}; // the point's own place, with no banner
    float lifted_ = 0.0f;
};

// The cart's contents in words ("2 x T-Shirt, 1 x Smart TV"), kept up to date from the laptop.
class CartSummary : public Component {
public:
    Ref<OnlineStoreManager> laptop;
    Ref<Label> text;
    FIELDS(CartSummary, laptop, text)

protected:
    void lateUpdate() override;

private:
    std::vector<int32_t> shown_{-1}; // the cart last written out
};

// A thin bar at a list's right edge showing how much of the list is in view and where.
class ScrollIndicator : public Component {
public:
    Ref<ScrollRect> list;
    Ref<RectTransform> thumb; // a child of this object's rectangle
    FIELDS(ScrollIndicator, list, thumb)

protected:
    void lateUpdate() override;
};
