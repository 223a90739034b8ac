#include "scenes/FlowUi.h"

#include "core/BGMLoop.h"
#include "flow/LoadingScreen.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipBank.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "story/BookReadingScript.h"
#include "uifx/FitOnScreen.h"
#include "uifx/PressEffect.h"
#include "uifx/TextLooper.h"

namespace flowui {

// Dereferences without a check, so the object must already carry a RectTransform.
RectTransform& rectOf(GameObject& o) {
    return *o.getComponent<RectTransform>();
}

Canvas& screenCanvas(World& world, const std::string& name, const std::string& title, int sortOrder) {
    Canvas& canvas = ui::createCanvas(world, name, sortOrder);
    Image& backdrop = ui::createImage(canvas.transform(), "Backdrop", kBackdrop);
    rectOf(backdrop.gameObject()).stretch();
    // Lighter towards the foot, in strips a shade apart, so the eye sees a smooth fall of light
    // and no edge across the screen.
    const Color foot = Color::fromHex(0x24364a);
    constexpr int kShades = 16;
    for (int i = 0; i < kShades; ++i) {
        const float t = (float(i) + 0.5f) / float(kShades);
        Image& shade = ui::createImage(backdrop.transform(), "Shade" + std::to_string(i),
                                       Color::lerp(foot, kBackdrop, t));
        rectOf(shade.gameObject()).setAnchors({0.0f, float(i) / kShades}, {1.0f, float(i + 1) / kShades});
        rectOf(shade.gameObject()).sizeDelta = Vec2(0.0f);
        shade.raycastTarget = false;
    }
    if (!title.empty()) {
        // As wide as the narrowest screen's canvas leaves room for at the largest UI scale.
        Label& heading = ui::createLabel(canvas.transform(), "Title", title, 56.0f, TextAnchor::MiddleCenter,
                                         {640.0f, 80.0f});
        rectOf(heading.gameObject()).place({0.5f, 1.0f}, {640.0f, 80.0f}, {0.0f, -80.0f});
        heading.bold = true;
    }
    return canvas;
}

GameObject& modal(Transform& parent, const std::string& name, const std::string& title, Vec2 size) {
    Image& blocker = ui::createImage(parent, name, Color{0.0f, 0.0f, 0.0f, 0.6f});
    rectOf(blocker.gameObject()).stretch(); // catches every tap outside the card
    Image& card = ui::createImage(blocker.transform(), "Card", kCard, size);
    ui::roundCorners(card, 18.0f);
    card.gameObject().addComponent<FitOnScreen>();
    Label& heading = ui::createLabel(card.transform(), "Title", title, 40.0f, TextAnchor::MiddleCenter,
                                     {size.x - 40.0f, 60.0f});
    rectOf(heading.gameObject()).place({0.5f, 1.0f}, {size.x - 40.0f, 60.0f}, {0.0f, -50.0f});
    heading.bold = true;
    blocker.gameObject().setActive(false);
    return blocker.gameObject();
}

// Relies on modal() creating the card as the blocker's first child; do not insert anything before
// it.
Transform& cardOf(GameObject& modal) {
    return *modal.transform().child(0);
}

Label& text(Transform& card, const std::string& name, const std::string& words, float y, float fontSize,
            float width) {
    const RectTransform* cardRect = card.gameObject().getComponent<RectTransform>();
    // With no width given, a 760 wide card yields 700, that is 30 units free on either side; a
    // parent without a RectTransform falls back to 500.
    const float w = width > 0.0f ? width : (cardRect ? cardRect->sizeDelta.x - 60.0f : 500.0f);
    Label& label =
        ui::createLabel(card, name, words, fontSize, TextAnchor::MiddleCenter, {w, fontSize * 2.6f});
    RectTransform& rect = rectOf(label.gameObject());
    rect.place({0.5f, 1.0f}, {w, fontSize * 2.6f}, {0.0f, -y});
    // Assigned after place(), so that this pivot is the one that stands.
    rect.pivot = Vec2(0.5f); // `y` is the line's middle
    return label;
}

Label& label(Transform& parent, const std::string& name, const std::string& words, float fontSize, Vec2 box,
             Vec2 anchor, Vec2 position, TextAnchor align) {
    Label& l = ui::createLabel(parent, name, words, fontSize, align, box);
    rectOf(l.gameObject()).place(anchor, box, position);
    return l;
}

Image& infoCard(Transform& parent, const std::string& name, Vec2 size, Vec2 anchor, Vec2 position,
                const std::string& title, const std::string& body, bool typed) {
    Image& c = ui::createImage(parent, name, kHudCard, size);
    ui::roundCorners(c, 16.0f);
    rectOf(c.gameObject()).place(anchor, size, position);
    Transform& p = c.transform();
    Label& heading = label(p, "Title", title, 24.0f, {size.x - 40.0f, 36.0f}, {0.5f, 1.0f}, {0.0f, -14.0f},
                           TextAnchor::MiddleLeft);
    heading.bold = true;
    heading.setColor(kHudAccent);
    Label& words = label(p, "Body", body, typed ? 18.0f : 19.0f, {size.x - 40.0f, size.y - 124.0f},
                         {0.5f, 1.0f}, {0.0f, -54.0f}, TextAnchor::UpperLeft);
    words.lineSpacing = 1.1f;
    if (typed) {
        BookReadingScript& typing = words.gameObject().addComponent<BookReadingScript>();
        typing.waitTime1 = 0.3f;
        typing.waitTime2 = 0.015f;
    }
    return c;
}

Image& infoModal(Transform& parent, const std::string& name, Vec2 size, const std::string& title,
                 const std::string& body) {
    Image& dim = ui::createImage(parent, name, Color{0.0f, 0.0f, 0.0f, 0.55f});
    rectOf(dim.gameObject()).stretch();
    infoCard(dim.transform(), "Card", size, {0.5f, 0.5f}, {0.0f, 0.0f}, title, body, false)
        .gameObject()
        .addComponent<FitOnScreen>();
    return dim;
}

Button& button(Transform& parent, const std::string& name, const std::string& caption, Vec2 anchor,
               Vec2 position, Vec2 size, Color color, std::function<void()> onClick) {
    Button& b = ui::createButton(parent, name, caption, size, color);
    rectOf(b.gameObject()).place(anchor, size, position);
    // createButton must have made at least one child, since child(0) is dereferenced; only the
    // Label lookup may come back empty.
    if (Label* label = b.gameObject().transform().child(0)->gameObject().getComponent<Label>())
        label->bold = true;
    // An empty function is not registered; the caller can add a listener to the returned button
    // later.
    if (onClick) b.onClick.addListener(std::move(onClick));
    // A short squeeze on release; the action follows when it has played.
    b.gameObject().addComponent<PressEffect>();
    return b;
}

Toggle toggle(Transform& parent, const std::string& name, const std::string& what, Vec2 position,
              const std::string& onWord, const std::string& offWord, Color offColor) {
    Toggle t;
    Image& image = ui::createImage(parent, name, kGrey, {320.0f, 64.0f});
    ui::roundCorners(image, 16.0f);
    rectOf(image.gameObject()).place({0.5f, 1.0f}, {320.0f, 64.0f}, position);
    t.button = &image.gameObject().addComponent<Button>();
    auto state = [&](const char* stateName, const std::string& caption, Color color) {
        Image& face = ui::createImage(image.transform(), stateName, color);
        rectOf(face.gameObject()).stretch(4.0f);
        ui::roundCorners(face, 13.0f);
        face.raycastTarget = false;
        Label& label = ui::createLabel(face.transform(), "Text", caption, 26.0f, TextAnchor::MiddleCenter);
        rectOf(label.gameObject()).stretch();
        label.bold = true;
        return &face.gameObject();
    };
    t.on = state("On", what + ": " + onWord, kGreen);
    t.off = state("Off", what + ": " + offWord, offColor);
    t.off->setActive(false); // the scene's state: on
    return t;
}

LoadingScreen& loadingScreen(Transform& canvasRoot, const std::string& name, const std::string& scene,
                             bool showAd) {
    Image& screen = ui::createImage(canvasRoot, name, Color::fromHex(0x111a24));
    rectOf(screen.gameObject()).stretch();
    Transform& root = screen.transform();
    Label& plain =
        ui::createLabel(root, "Loading", "Loading...", 44.0f, TextAnchor::MiddleCenter, {800.0f, 70.0f});
    rectOf(plain.gameObject()).place({0.5f, 0.5f}, {800.0f, 70.0f}, {0.0f, 60.0f});
    Label& withAd = ui::createLabel(root, "LoadingAd", "Loading... an advertisement may follow", 36.0f,
                                    TextAnchor::MiddleCenter, {900.0f, 70.0f});
    rectOf(withAd.gameObject()).place({0.5f, 0.5f}, {900.0f, 70.0f}, {0.0f, 60.0f});
    withAd.gameObject().setActive(false);

    Image& track = ui::createImage(root, "BarTrack", Color::fromHex(0x2b3a4a), {640.0f, 28.0f});
    ui::roundCorners(track, 14.0f);
    rectOf(track.gameObject()).place({0.5f, 0.5f}, {640.0f, 28.0f}, {0.0f, -20.0f});
    Image& bar = ui::createImage(track.transform(), "Bar", kAccent);
    rectOf(bar.gameObject()).stretch(3.0f);
    // The bar keeps its full rectangle and is revealed from 0 to 1 by the fill amount, so progress
    // need not resize it.
    bar.filled = true;
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.fillAmount = 0.0f;
    bar.raycastTarget = false;

    // A hint under the bar, a new one every second and a half while the screen shows.
    Label& hint = ui::createLabel(root, "Hint", "", 24.0f, TextAnchor::MiddleCenter, {900.0f, 40.0f});
    rectOf(hint.gameObject()).place({0.5f, 0.5f}, {900.0f, 40.0f}, {0.0f, -80.0f});
    hint.setColor(Color::fromHex(0x9fb3c8));
    TextLooper& hints = hint.gameObject().addComponent<TextLooper>();
    hints.texts = {"Tip: set each shelf's profit at its price tag before you open the store.",
                   "Tip: hand back the exact change; the customer waits until it is right.",
                   "Tip: empty boxes go in the green bin by the counter.",
                   "Tip: order again before the shelves run empty."};
    hints.uiText = hint;
    hints.displayDuration = 1.5f;

    LoadingScreen& loading = screen.gameObject().addComponent<LoadingScreen>();
    loading.sceneToLoad = scene;
    loading.showAd = showAd;
    loading.loading = plain.gameObject();
    loading.loadingAd = withAd.gameObject();
    loading.loadingBar = bar;
    // Hidden only after everything is wired, because activating the object is what starts the
    // load.
    screen.gameObject().setActive(false);
    return loading;
}

void runMusic(World& world) {
    ClipBank& clips = world.system<ClipBank>();
    if (!BGMLoop::BGM) {
        GameObject& music = world.createObject("Music");
        music.setTag(BGMLoop::kTag);
        AudioSource& source = music.addComponent<AudioSource>();
        source.clip = clips.get("tune");
        source.loop = true;
        source.volume = 0.5f;
        source.music = true;
        music.addComponent<BGMLoop>();
    }
}

AudioSource& menuSounds(World& world) {
    runMusic(world);
    ClipBank& clips = world.system<ClipBank>();
    // A new source on every call, so one call per scene is enough.
    GameObject& click = world.createObject("ButtonSound");
    AudioSource& source = click.addComponent<AudioSource>();
    source.clip = clips.get("click");
    return source;
}

} // namespace flowui
