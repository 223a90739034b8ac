// ServicePanelCanvas.h — draws the services' panels with the UI toolkit: one canvas per panel,
// above the game's own UI, so the pointer (and the automation protocol's click) reaches their
// buttons like any other. Canvases are named for automation: "AdOverlay", "ConsentForm",
// "RatePopup", "AdBanner<id>", each with a "Window" holding "Title", "Text" and one button per
// control, named by its label ("AdOverlay/Window/Close").
#pragma once
#include "platform/Ref.h"
#include "platform/services/ServicePanels.h"

#include <string>
#include <utility>
#include <vector>

class Button;
class GameObject;
class Label;
class World;

class ServicePanelCanvas final : public ServicePanelView {
public:
    // Above every game canvas; banners sit under the full-screen panels.
    static constexpr int kPanelSortOrder = 30000;
    static constexpr int kBannerSortOrder = 29000;

    ServicePanelCanvas(World& world, ServicePanels& panels);

    void panelOpened(const ServicePanel& panel) override;
    void panelChanged(const ServicePanel& panel) override;
    void panelClosed(int id) override;

    static std::string canvasName(const ServicePanel& panel);

private:
    struct Shown {
        int id = 0;
        Ref<GameObject> root;
        Ref<Label> text;
        std::vector<std::pair<std::string, Ref<Button>>> buttons;
    };
    void buildBanner(const ServicePanel& panel, Shown& shown);
    void buildWindow(const ServicePanel& panel, Shown& shown);

    World& world_;
    ServicePanels& panels_;
    std::vector<Shown> shown_;
};
