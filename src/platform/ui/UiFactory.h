// UiFactory.h — builds the usual UI pieces in code the way a scene builder lays them out: a
// canvas, panels, labels, buttons with a caption, sliders with fill and handle, scrolling lists.
// Each returns the main component; the pieces are plain objects the caller may restyle.
#pragma once
#include "platform/Math.h"
#include "platform/ui/Label.h"

#include <string>

class Button;
class Canvas;
class GameObject;
class Image;
class LookArea;
class OnScreenButton;
class OnScreenJoystick;
class ScrollRect;
class Slider;
class Transform;
class World;
class RectTransform;

namespace ui {

Canvas& createCanvas(World& world, std::string name, int sortOrder = 0);
// An empty element, centred in its parent with the given size (canvas units).
RectTransform& createElement(Transform& parent, std::string name, Vec2 size = Vec2(100.0f));
Image& createImage(Transform& parent, std::string name, Color color, Vec2 size = Vec2(100.0f));
Label& createLabel(Transform& parent, std::string name, std::string text, float fontSize = 24.0f,
                   TextAnchor alignment = TextAnchor::MiddleCenter, Vec2 size = Vec2(300.0f, 40.0f));
// A coloured button with a caption label stretched over it (child "Text").
Button& createButton(Transform& parent, std::string name, std::string caption,
                     Vec2 size = Vec2(200.0f, 60.0f), Color color = Color::fromHex(0x3a7bd5));
// A horizontal slider: track image, "Fill Area/Fill" and "Handle Slide Area/Handle".
Slider& createSlider(Transform& parent, std::string name, float min, float max, float value,
                     Vec2 size = Vec2(300.0f, 30.0f));
// A scrolling list: a clipping "Viewport" with a "Content" that stacks its rows.
ScrollRect& createScrollList(Transform& parent, std::string name, bool vertical = true,
                             Vec2 size = Vec2(400.0f, 300.0f), float spacing = 8.0f);

// Rounds an image's corners with the built-in rounded sprite (sliced).
void roundCorners(Image& image, float radius = 12.0f);

// On-screen controls for a phone player (see OnScreenButton, OnScreenJoystick, LookArea). They
// read on any background: a dark translucent disc inside a light outline, light marks on it.
// A round button working the virtual button `buttonName`, with an icon (optional) over its caption.
OnScreenButton& createOnScreenButton(Transform& parent, std::string name, std::string buttonName,
                                     std::string caption, float diameter = 120.0f,
                                     const Texture2D* icon = nullptr);
// A stick: a disc with a light knob that follows the thumb.
OnScreenJoystick& createJoystick(Transform& parent, std::string name, float diameter = 220.0f);
// An invisible area stretched over the parent, first among its siblings so it lies under them.
LookArea& createLookArea(Transform& parent, std::string name, std::string tapButton = "");

} // namespace ui
