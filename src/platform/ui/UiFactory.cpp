/*
 * Assembles UI controls as small trees of game objects: a builder creates the objects under a
 * parent, adds and wires their components, and returns a reference to the main one. The work rests
 * on createElement, which puts a RectTransform on a new object in the UI layer; createImage and
 * createLabel add one visual to it, and the larger controls combine those. Built-in sprites come
 * from the world's UiSystem, and a UiSystem walk later lays the tree out. Images that only
 * decorate a control turn raycastTarget off, so that a press hits the control's main image.
 */
#include "platform/ui/UiFactory.h"

#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LookArea.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace ui {

namespace {
const Texture2D* circle(World& world) {
    return world.system<UiSystem>().sprite(UiSystem::Sprite::Circle);
}

// The on-screen controls' colours: dark glass, a light rim and light marks.
const Color kControlFill{0.04f, 0.06f, 0.09f, 0.65f};
// Used for the rim, caption and icon of a control, and as the fill of the joystick's knob.
const Color kControlMark{0.95f, 0.97f, 1.0f, 0.92f};

// A disc of `fill` with an outline of `rim` just inside its edge, `diameter` across.
Image& outlinedDisc(Transform& parent, std::string name, Color fill, Color rim, float diameter) {
    Image& disc = createImage(parent, std::move(name), fill, Vec2(diameter));
    disc.sprite = circle(disc.world());
    Image& outline = createImage(disc.transform(), "Outline", rim);
    outline.sprite = disc.world().system<UiSystem>().sprite(UiSystem::Sprite::Ring);
    // The outline covers the disc and is walked after it, so as a raycast target it would become
    // the hit object in the disc's place.
    outline.raycastTarget = false;
    outline.gameObject().getComponent<RectTransform>()->stretch();
    return disc;
}
} // namespace

void roundCorners(Image& image, float radius) {
    image.sprite = image.world().system<UiSystem>().sprite(UiSystem::Sprite::RoundedRect);
    image.sliced = true;
    image.border = Vec4(UiSystem::kRoundedBorder);
    // Scales the sprite so its border measures `radius` canvas units: a border of kRoundedBorder
    // pixels at kRoundedBorder / 12 pixels per unit is 12 units wide. The floor of 0.01 keeps a
    // zero or negative radius from dividing by zero or flipping the sign.
    image.spritePixelsPerUnit = UiSystem::kRoundedBorder / std::max(radius, 0.01f);
}

// The object is created without a parent. Its RectTransform does not place it: the walk ignores
// that component on a canvas root and uses the canvas's own rect and scale.
Canvas& createCanvas(World& world, std::string name, int sortOrder) {
    GameObject& o = world.createObject(std::move(name));
    o.setLayer(Layers::kUI);
    o.addComponent<RectTransform>();
    Canvas& canvas = o.addComponent<Canvas>();
    canvas.sortOrder = sortOrder;
    return canvas;
}

// The world is taken from the parent. Anchors and pivot keep the RectTransform's defaults, so a
// caller that wants another placement sets them afterwards.
RectTransform& createElement(Transform& parent, std::string name, Vec2 size) {
    GameObject& o = parent.gameObject().world().createObject(std::move(name), &parent);
    o.setLayer(Layers::kUI);
    RectTransform& rt = o.addComponent<RectTransform>();
    rt.sizeDelta = size;
    return rt;
}

Image& createImage(Transform& parent, std::string name, Color color, Vec2 size) {
    RectTransform& rt = createElement(parent, std::move(name), size);
    Image& image = rt.gameObject().addComponent<Image>();
    image.setColor(color);
    return image;
}

Label& createLabel(Transform& parent, std::string name, std::string text, float fontSize,
                   TextAnchor alignment, Vec2 size) {
    RectTransform& rt = createElement(parent, std::move(name), size);
    Label& label = rt.gameObject().addComponent<Label>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.alignment = alignment;
    return label;
}

Button& createButton(Transform& parent, std::string name, std::string caption, Vec2 size, Color color) {
    Image& image = createImage(parent, std::move(name), color, size);
    // The corner radius follows the height until it reaches 12: a button 30 high gets 9, one 60
    // high would get 18 and is held at 12.
    roundCorners(image, std::min(12.0f, size.y * 0.3f));
    Button& button = image.gameObject().addComponent<Button>();
    // The caption's size follows the button's height: 60 gives a font size of 24. The label's
    // default 300 by 40 box is replaced by the stretch below.
    Label& label = createLabel(image.transform(), "Text", std::move(caption), size.y * 0.4f);
    label.gameObject().getComponent<RectTransform>()->stretch(4.0f);
    label.wrap = false;
    return button;
}

Slider& createSlider(Transform& parent, std::string name, float min, float max, float value, Vec2 size) {
    Image& track = createImage(parent, std::move(name), Color::fromHex(0x2b2f36), size);
    // Half the height as radius makes the ends semicircular: a track 30 high gets 15.
    roundCorners(track, size.y * 0.5f);
    Slider& slider = track.gameObject().addComponent<Slider>();
    slider.minValue = min;
    slider.maxValue = max;

    // The fill sits in an area of its own, stretched over the track, so its anchors are relative
    // to that area and can change without touching the track.
    RectTransform& fillArea = createElement(track.transform(), "Fill Area");
    fillArea.stretch();
    Image& fill = createImage(fillArea.transform(), "Fill", Color::fromHex(0x4caf50));
    fill.raycastTarget = false;
    roundCorners(fill, size.y * 0.5f);
    RectTransform& fillRect = *fill.gameObject().getComponent<RectTransform>();
    fillRect.stretch();
    slider.fillRect = fillRect;

    RectTransform& handleArea = createElement(track.transform(), "Handle Slide Area");
    handleArea.stretch();
    // The handle is larger than the track: for a height of 30 it is 42 across, 6 beyond it above
    // and below. With raycastTarget off, those overhanging parts take no presses; the track does.
    Image& handle = createImage(handleArea.transform(), "Handle", Color::white(), Vec2(size.y * 1.4f));
    handle.raycastTarget = false;
    handle.sprite = circle(handle.world());
    RectTransform& handleRect = *handle.gameObject().getComponent<RectTransform>();
    // Both anchors meet at the middle of the left edge, so the handle keeps its own size instead
    // of stretching with the area.
    handleRect.anchorMin = Vec2(0.0f, 0.5f);
    handleRect.anchorMax = Vec2(0.0f, 0.5f);
    slider.handleRect = handleRect;
    // The value goes in last, once the range and both rects are assigned, so nothing it depends on
    // is still at a default.
    slider.setValueWithoutNotify(value);
    return slider;
}

ScrollRect& createScrollList(Transform& parent, std::string name, bool vertical, Vec2 size, float spacing) {
    Image& frame = createImage(parent, std::move(name), Color{0.1f, 0.1f, 0.12f, 0.85f}, size);
    roundCorners(frame, 8.0f);
    ScrollRect& scroll = frame.gameObject().addComponent<ScrollRect>();
    scroll.vertical = vertical;
    // Exactly one axis scrolls, the one along which the rows are stacked.
    scroll.horizontal = !vertical;

    RectTransform& viewport = createElement(frame.transform(), "Viewport");
    viewport.stretch(4.0f);
    // The mask belongs on the viewport, not the frame: a mask clips what lies below its object, so
    // the rows are cut while the frame's background is not.
    viewport.gameObject().addComponent<RectMask>();
    scroll.viewport = viewport;

    RectTransform& content = createElement(viewport.transform(), "Content");
    if (vertical) {
        // Anchored along the viewport's top edge with the pivot there too: the width follows the
        // viewport and the list grows downward. The height starts at zero and is left to the
        // layout group.
        content.anchorMin = Vec2(0.0f, 1.0f);
        content.anchorMax = Vec2(1.0f, 1.0f);
        content.pivot = Vec2(0.5f, 1.0f);
        content.sizeDelta = Vec2(0.0f, 0.0f);
    } else {
        // The same idea turned sideways: full height, pinned to the left edge, growing to the
        // right.
        content.anchorMin = Vec2(0.0f, 0.0f);
        content.anchorMax = Vec2(0.0f, 1.0f);
        content.pivot = Vec2(0.0f, 0.5f);
        content.sizeDelta = Vec2(0.0f, 0.0f);
    }
    LayoutGroup& layout = content.gameObject().addComponent<LayoutGroup>();
    layout.vertical = vertical;
    layout.spacing = spacing;
    scroll.content = content;
    return scroll;
}

OnScreenButton& createOnScreenButton(Transform& parent, std::string name, std::string buttonName,
                                     std::string caption, float diameter, const Texture2D* icon) {
    Image& disc = outlinedDisc(parent, std::move(name), kControlFill, kControlMark, diameter);
    OnScreenButton& button = disc.gameObject().addComponent<OnScreenButton>();
    button.buttonName = std::move(buttonName);
    Label& label = createLabel(disc.transform(), "Text", std::move(caption), diameter * 0.2f);
    RectTransform& captionRect = *label.gameObject().getComponent<RectTransform>();
    label.wrap = false;
    label.bold = true;
    label.setColor(kControlMark);
    if (!icon) {
        // With no icon to make room for, the caption takes the whole disc.
        captionRect.stretch();
        return button;
    }
    // The icon over the middle, the caption under it.
    label.fontSize = diameter * 0.17f;
    // At the default diameter of 120 the caption box is 96 by 31.2, offset 16.8 from the bottom
    // anchor, and the icon is 40.8 square, raised 12 from the centre.
    captionRect.place({0.5f, 0.0f}, {diameter * 0.8f, diameter * 0.26f}, {0.0f, diameter * 0.14f});
    Image& mark = createImage(disc.transform(), "Icon", kControlMark, Vec2(diameter * 0.34f));
    mark.sprite = icon;
    mark.raycastTarget = false;
    mark.gameObject().getComponent<RectTransform>()->place({0.5f, 0.5f}, Vec2(diameter * 0.34f),
                                                           {0.0f, diameter * 0.1f});
    return button;
}

OnScreenJoystick& createJoystick(Transform& parent, std::string name, float diameter) {
    Image& base = outlinedDisc(parent, std::move(name), kControlFill, kControlMark, diameter);
    OnScreenJoystick& stick = base.gameObject().addComponent<OnScreenJoystick>();
    // For a diameter of 220 the range is 77 and the knob 99 across. A knob moved by the full range
    // reaches 126.5 from the centre, past the disc's radius of 110, so it must not be a raycast
    // target or it would widen the touch area.
    stick.movementRange = diameter * 0.35f;
    Image& knob = outlinedDisc(base.transform(), "Knob", kControlMark, Color{0.04f, 0.06f, 0.09f, 0.6f},
                               diameter * 0.45f);
    knob.raycastTarget = false;
    stick.knob = *knob.gameObject().getComponent<RectTransform>();
    return stick;
}

LookArea& createLookArea(Transform& parent, std::string name, std::string tapButton) {
    RectTransform& area = createElement(parent, std::move(name));
    area.stretch();
    // The walk visits first siblings first and hitTest searches from the last node back, so any
    // sibling under the pointer wins and this area gets what remains. A sibling later moved to the
    // front would slip beneath it.
    area.transform().setAsFirstSibling();
    LookArea& look = area.gameObject().addComponent<LookArea>();
    look.tapButton = std::move(tapButton);
    return look;
}

} // namespace ui
