// ServicePanels.h — what the simulated outside services put on screen: full-screen ads with their
// countdown and close control, banners, the consent form and the rate popup. The services own the
// behaviour; this holds what is shown and which buttons it offers. A view draws it (the UI
// toolkit's canvases in a window); without one, tests and the automation protocol read the panels
// and press their buttons here, exactly as a click on the drawn button would.
#pragma once
#include "platform/WorldSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class World;

enum class PanelKind { FullScreenAd, Banner, Consent, RatePopup };

struct PanelButton {
    std::string label;   // "Close", "Accept", ...
    bool enabled = true; // a disabled button ignores presses (the close control during a countdown)
    std::function<void()> onPress;
};

struct ServicePanel {
    int id = 0;
    PanelKind kind = PanelKind::FullScreenAd;
    std::string owner; // the service that shows it, for the log and the inspector
    std::string title; // "Advertisement" on every ad
    std::string text;  // the countdown or the question
    std::vector<PanelButton> buttons;
    // Banners only: screen position (top 0, bottom 1, top-left 2, top-right 3, bottom-left 4,
    // bottom-right 5, centre 6) and size in points (width -1 = the full screen width).
    int position = 0;
    int width = 0;
    int height = 0;

    const PanelButton* button(std::string_view label) const;
};

// Draws the panels; told about every change. The headless build has none.
class ServicePanelView {
public:
    virtual ~ServicePanelView() = default;
    virtual void panelOpened(const ServicePanel& panel) = 0;
    virtual void panelChanged(const ServicePanel& panel) = 0;
    virtual void panelClosed(int id) = 0;
};

class ServicePanels final : public WorldSystem {
public:
    explicit ServicePanels(World& world);

    // Shows a panel on top of the others; returns its id.
    int open(ServicePanel panel);
    // Replaces the text and the buttons' enabled switches of an open panel.
    void setText(int id, std::string text);
    void setEnabled(int id, std::string_view label, bool enabled);
    void close(int id);

    // Open panels, bottom first.
    const std::vector<ServicePanel>& panels() const { return panels_; }
    const ServicePanel* get(int id) const;
    // The top-most open panel of a kind, or null.
    const ServicePanel* top(PanelKind kind) const;
    // Points (canvas units) the open banners take along the screen's foot: the tallest of them,
    // 0 with none there. A layout keeps what the player works with above it.
    float bottomBannerHeight() const;
    // Presses a button as a click would: false when there is no such enabled button.
    bool press(int id, std::string_view label);
    bool press(PanelKind kind, std::string_view label);

    void setView(std::unique_ptr<ServicePanelView> view);

private:
    ServicePanel* find(int id);

    std::vector<ServicePanel> panels_;
    std::unique_ptr<ServicePanelView> view_;
    int lastId_ = 0;
};
