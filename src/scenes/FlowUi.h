// FlowUi.h — the pieces the menu, gameplay and store screens share: a screen canvas with its
// backdrop, modal panels, cards with a title and a body, placed labels, buttons placed on a panel,
// two-state toggles, the loading screen that changes scenes, and the menu sounds.
#pragma once
#include "platform/Math.h"
#include "platform/ui/Label.h"

#include <functional>
#include <string>

class AudioSource;
class Button;
class Canvas;
class GameObject;
class Image;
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
// The store's HUD cards: opaque, so a newer card hides the one under it.
inline const Color kHudCard{0.08f, 0.1f, 0.14f, 1.0f};
inline const Color kHudAccent = Color::fromHex(0xffc21a); // a card's title
inline const Color kHudGo = Color::fromHex(0x2e9e5b);     // a card's confirming button
inline const Color kMuted = Color::fromHex(0x9fb3c8);     // secondary words

RectTransform& rectOf(GameObject& o);

// A full-screen canvas with a flat backdrop (child "Backdrop") and a title line at the top.
Canvas& screenCanvas(World& world, const std::string& name, const std::string& title, int sortOrder = 0);

// A modal panel: a dimmed full-screen blocker named `name` holding a centred card ("Card") with a
// title, shrunk to fit a screen too small for it. Starts hidden. Returns the panel; its card is child 0.
GameObject& modal(Transform& parent, const std::string& name, const std::string& title, Vec2 size);
Transform& cardOf(GameObject& modal);
// A line of text on a card, its middle `y` canvas units below the card's top.
Label& text(Transform& card, const std::string& name, const std::string& words, float y,
            float fontSize = 26.0f, float width = 0.0f);

// A label `box` in size, placed at `anchor` of its parent, `position` away from it.
Label& label(Transform& parent, const std::string& name, const std::string& words, float fontSize, Vec2 box,
             Vec2 anchor, Vec2 position, TextAnchor align = TextAnchor::MiddleCenter);

// A HUD card with a title ("Title") and a body ("Body"); the body of a tutorial card (`typed`)
// types itself out as it appears.
Image& infoCard(Transform& parent, const std::string& name, Vec2 size, Vec2 anchor, Vec2 position,
                const std::string& title, const std::string& body, bool typed);
// A full-screen dim named `name` that takes the pointer, with an info card ("Card") in its middle.
Image& infoModal(Transform& parent, const std::string& name, Vec2 size, const std::string& title,
                 const std::string& body);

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
