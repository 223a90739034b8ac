// FlowUi.h — the pieces the menu and gameplay screens share: a screen canvas with its backdrop,
// modal panels, buttons placed on a panel, two-state toggles, the loading screen that changes
// scenes, and the menu sounds.
#pragma once
#include "platform/Math.h"

#include <functional>
#include <string>

class AudioSource;
class Button;
class Canvas;
class GameObject;
class Label;
class LoadingScreen;
class RectTransform;
class Transform;
class World;

namespace flowui {

inline const Color kBackdrop = Color::fromHex(0x1d2b3a);
inline const Color kCard = Color::fromHex(0x28384a);
inline const Color kAccent = Color::fromHex(0xf2a93b); // main actions
inline const Color kBlue = Color::fromHex(0x3a7bd5);   // secondary actions
inline const Color kGreen = Color::fromHex(0x43a047);  // confirm, on
inline const Color kRed = Color::fromHex(0xd64541);    // leave, off
inline const Color kGrey = Color::fromHex(0x5d6b7a);

RectTransform& rectOf(GameObject& o);

// A full-screen canvas with a flat backdrop (child "Backdrop") and a title line at the top.
Canvas& screenCanvas(World& world, const std::string& name, const std::string& title, int sortOrder = 0);

// A modal panel: a dimmed full-screen blocker named `name` holding a centred card ("Card") with a
// title. Starts hidden. Returns the panel; its card is child 0.
GameObject& modal(Transform& parent, const std::string& name, const std::string& title, Vec2 size);
Transform& cardOf(GameObject& modal);
// A line of text on a card, its middle `y` canvas units below the card's top.
Label& text(Transform& card, const std::string& name, const std::string& words, float y,
            float fontSize = 26.0f, float width = 0.0f);

// A button anchored at `anchor` of its parent, `position` away from it, with a press effect: its
// click runs a quarter of a second (real time) after the release.
Button& button(Transform& parent, const std::string& name, const std::string& caption, Vec2 anchor,
               Vec2 position, Vec2 size = Vec2(220.0f, 64.0f), Color color = kBlue,
               std::function<void()> onClick = {});

// A toggle button whose two states are its children "On" and "Off" (captions "<what>: On/Off", or
// the given words, with the "Off" state in `offColor`).
struct Toggle {
    Button* button = nullptr;
    GameObject* on = nullptr;
    GameObject* off = nullptr;
};
Toggle toggle(Transform& parent, const std::string& name, const std::string& what, Vec2 position,
              const std::string& onWord = "On", const std::string& offWord = "Off", Color offColor = kRed);

// A loading screen that loads `scene` when activated: full-screen, with a plain display
// ("Loading"), an ad-announcing one ("LoadingAd") and a filling bar. Starts hidden.
LoadingScreen& loadingScreen(Transform& canvasRoot, const std::string& name, const std::string& scene,
                             bool showAd);

// The run's music: made by the first scene that asks, it then survives every scene load.
void runMusic(World& world);
// The run's music and a click source for this scene.
AudioSource& menuSounds(World& world);

} // namespace flowui
