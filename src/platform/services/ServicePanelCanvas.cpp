#include "platform/services/ServicePanelCanvas.h"

#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"

namespace {
const Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
const Color kAdBackground = Color::fromHex(0x15171c);
const Color kWindow = Color::fromHex(0xf4f4f6);
const Color kDarkText = Color::fromHex(0x202329);

// A control that cannot be pressed yet (an advert's Close during its countdown) looks it: faint,
// its caption too, so nothing invites a press that does nothing.
void showEnabled(Button& button, bool enabled) {
    button.interactable = enabled;
    button.disabledColor = Color{1.0f, 1.0f, 1.0f, 0.25f};
    if (Transform* caption = button.transform().childCount() > 0 ? button.transform().child(0) : nullptr)
        if (Label* label = caption->gameObject().getComponent<Label>())
            label->setAlpha(enabled ? 1.0f : 0.35f);
}

// Anchor of a banner position: top 0, bottom 1, top-left 2, top-right 3, bottom-left 4,
// bottom-right 5, centre 6.
Vec2 bannerAnchor(int position) {
    switch (position) {
    case 1:
        return {0.5f, 0.0f};
    case 2:
        return {0.0f, 1.0f};
    case 3:
        return {1.0f, 1.0f};
    case 4:
        return {0.0f, 0.0f};
    case 5:
        return {1.0f, 0.0f};
    case 6:
        return {0.5f, 0.5f};
    // Position 0 and any unlisted value land at the top centre; y is 0 at the bottom edge and 1 at
    // the top.
    default:
        return {0.5f, 1.0f};
    }
}
} // namespace

ServicePanelCanvas::ServicePanelCanvas(World& world, ServicePanels& panels)
    : world_(world), panels_(panels) {}

std::string ServicePanelCanvas::canvasName(const ServicePanel& panel) {
    switch (panel.kind) {
    case PanelKind::FullScreenAd:
        return "AdOverlay";
    case PanelKind::Consent:
        return "ConsentForm";
    case PanelKind::RatePopup:
        return "RatePopup";
    case PanelKind::Banner:
        // The id keeps the names of several banners apart; the other kinds have fixed names.
        return "AdBanner" + std::to_string(panel.id);
    }
    return "ServicePanel";
}

void ServicePanelCanvas::panelOpened(const ServicePanel& panel) {
    Canvas& canvas = ui::createCanvas(world_, canvasName(panel),
                                      panel.kind == PanelKind::Banner ? kBannerSortOrder : kPanelSortOrder);
    canvas.gameObject().getComponent<RectTransform>()->stretch();
    world_.dontDestroyOnLoad(canvas.gameObject()); // ads and forms outlive the scene that asked
    Shown shown;
    shown.id = panel.id;
    shown.root = canvas.gameObject();
    if (panel.kind == PanelKind::Banner)
        buildBanner(panel, shown);
    else
        buildWindow(panel, shown);
    shown_.push_back(std::move(shown));
}

void ServicePanelCanvas::buildBanner(const ServicePanel& panel, Shown& shown) {
    Transform& root = shown.root->transform();
    // A negative width asks for the full screen width; 1280 is only a starting size, replaced
    // below once the anchors span the screen.
    const Vec2 size(panel.width < 0 ? 1280.0f : float(panel.width), float(panel.height));
    Button& button = ui::createButton(root, "Learn more", "Advertisement", size, Color::fromHex(0xffd54f));
    RectTransform& rect = *button.gameObject().getComponent<RectTransform>();
    const Vec2 anchor = bannerAnchor(panel.position);
    rect.place(anchor, size);
    // Using the anchor as the pivot keeps the banner inside the screen: at position 5 both are (1,
    // 0), so its bottom-right corner sits in the screen's bottom-right corner.
    rect.pivot = anchor;
    if (panel.width < 0) {
        rect.setAnchors(Vec2(0.0f, anchor.y), Vec2(1.0f, anchor.y));
        rect.sizeDelta.x = 0.0f;
    }
    if (Label* caption = button.gameObject().getComponentInChildren<Label>()) {
        caption->tint = kDarkText;
        // The caption shrinks with low banners: a height of 50 gives size 20, and from 60 upwards
        // it stays at 24.
        caption->fontSize = std::min(24.0f, size.y * 0.4f);
    }
    // The listener outlives this call, so it captures a copy of the id rather than the panel
    // reference.
    const int id = panel.id;
    button.onClick.addListener([this, id] { panels_.press(id, "Learn more"); });
    shown.buttons.emplace_back("Learn more", Ref<Button>(button));
}

void ServicePanelCanvas::buildWindow(const ServicePanel& panel, Shown& shown) {
    Transform& root = shown.root->transform();
    const bool fullScreen = panel.kind == PanelKind::FullScreenAd;
    // The backdrop takes every press, so nothing of the game underneath can be touched.
    Image& backdrop = ui::createImage(root, "Backdrop", fullScreen ? kAdBackground : kBackdrop);
    backdrop.gameObject().getComponent<RectTransform>()->stretch();

    Image& window =
        ui::createImage(root, "Window", fullScreen ? kAdBackground : kWindow, Vec2(720.0f, 400.0f));
    RectTransform& windowRect = *window.gameObject().getComponent<RectTransform>();
    if (fullScreen) windowRect.stretch();
    const Color textColor = fullScreen ? Color::white() : kDarkText;

    Label& title = ui::createLabel(window.transform(), "Title", panel.title, fullScreen ? 56.0f : 36.0f,
                                   TextAnchor::MiddleCenter, Vec2(680.0f, 70.0f));
    title.bold = true;
    title.tint = textColor;
    title.gameObject().getComponent<RectTransform>()->place(Vec2(0.5f, 1.0f), Vec2(680.0f, 70.0f),
                                                            Vec2(0.0f, fullScreen ? -120.0f : -50.0f));
    Label& text = ui::createLabel(window.transform(), "Text", panel.text, 28.0f, TextAnchor::MiddleCenter,
                                  Vec2(640.0f, 140.0f));
    text.tint = textColor;
    shown.text = text;

    // Close and skip sit in the top corners of a full-screen ad, as players expect; every other
    // control is a row along the bottom.
    std::vector<const PanelButton*> row;
    for (const PanelButton& b : panel.buttons) {
        const bool corner = fullScreen && (b.label == "Close" || b.label == "Skip");
        if (!corner) {
            row.push_back(&b);
            continue;
        }
        Button& button = ui::createButton(window.transform(), b.label, b.label, Vec2(160.0f, 60.0f),
                                          Color::fromHex(0x5f6368));
        const Vec2 anchor = b.label == "Close" ? Vec2(1.0f, 1.0f) : Vec2(0.0f, 1.0f);
        button.gameObject().getComponent<RectTransform>()->place(
            anchor, Vec2(160.0f, 60.0f), Vec2(b.label == "Close" ? -100.0f : 100.0f, -50.0f));
        showEnabled(button, b.enabled);
        shown.buttons.emplace_back(b.label, Ref<Button>(button));
    }
    const float spacing = 240.0f;
    for (size_t i = 0; i < row.size(); ++i) {
        const PanelButton& b = *row[i];
        Button& button = ui::createButton(window.transform(), b.label, b.label, Vec2(200.0f, 64.0f));
        const float x = (float(i) - float(row.size() - 1) * 0.5f) * spacing;
        button.gameObject().getComponent<RectTransform>()->place(Vec2(0.5f, 0.0f), Vec2(200.0f, 64.0f),
                                                                 Vec2(x, fullScreen ? 120.0f : 60.0f));
        showEnabled(button, b.enabled);
        shown.buttons.emplace_back(b.label, Ref<Button>(button));
    }
    const int id = panel.id;
    for (auto& [label, button] : shown.buttons)
        button->onClick.addListener([this, id, label = label] { panels_.press(id, label); });
}

void ServicePanelCanvas::panelChanged(const ServicePanel& panel) {
    for (Shown& shown : shown_) {
        if (shown.id != panel.id) continue;
        if (Label* text = shown.text.get()) text->text = panel.text;
        for (auto& [label, button] : shown.buttons)
            if (Button* b = button.get())
                if (const PanelButton* state = panel.button(label)) showEnabled(*b, state->enabled);
    }
}

void ServicePanelCanvas::panelClosed(int id) {
    for (auto it = shown_.begin(); it != shown_.end(); ++it)
        if (it->id == id) {
            // The canvas may already be gone; its record is dropped all the same.
            if (GameObject* root = it->root.get()) world_.destroy(*root);
            // Erasing invalidates the iterator, so the loop must end here. An unknown id falls
            // through and changes nothing.
            shown_.erase(it);
            return;
        }
}
