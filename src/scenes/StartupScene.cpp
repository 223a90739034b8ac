/*
 * Resets the shared flags and the clock, then puts up a title screen whose logo pulses in real
 * time. It starts the music and creates one object holding both the consent controller and the ad
 * network. The two are linked and configured here, before this function returns, and their own
 * components carry the work on from there.
 */
#include "scenes/StartupScene.h"

#include "ads/AdConsentController.h"
#include "ads/MobAdsNetwork.h"
#include "core/GlobalFlags.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "scenes/FlowUi.h"

using namespace flowui;

void buildStartupScene(World& world) {
    resetGlobalFlags();
    // The time scale belongs to the world, so a value left by an earlier scene, such as a pause at
    // 0, would otherwise carry over.
    world.time().timeScale = 1.0f;
    Canvas& canvas = screenCanvas(world, "StartupCanvas", "");
    Transform& root = canvas.transform();

    Image& logo = ui::createImage(root, "Logo", kAccent, {150.0f, 150.0f});
    ui::roundCorners(logo, 30.0f);
    // Offsets of 120, -20 and -110 from the centre stack the logo, name and status with gaps of
    // 15. The pulse adds 6 units to each side of the logo, so it stays clear of the name.
    rectOf(logo.gameObject()).place({0.5f, 0.5f}, {150.0f, 150.0f}, {0.0f, 120.0f});
    Label& mark = ui::createLabel(logo.transform(), "Mark", "S", 96.0f, TextAnchor::MiddleCenter);
    rectOf(mark.gameObject()).stretch();
    mark.bold = true;
    Label& name =
        ui::createLabel(root, "GameName", "Storekeeper", 72.0f, TextAnchor::MiddleCenter, {800.0f, 100.0f});
    rectOf(name.gameObject()).place({0.5f, 0.5f}, {800.0f, 100.0f}, {0.0f, -20.0f});
    name.bold = true;
    Label& status =
        ui::createLabel(root, "Status", "Starting...", 30.0f, TextAnchor::MiddleCenter, {800.0f, 50.0f});
    rectOf(status.gameObject()).place({0.5f, 0.5f}, {800.0f, 50.0f}, {0.0f, -110.0f});
    status.setColor(Color{1.0f, 1.0f, 1.0f, 0.75f});
    // The logo breathes while the service works.
    world.system<Tweens>()
        .scale(logo.transform(), Vec3(1.08f), 0.8f)
        .setLoops(-1, Loop::Yoyo)
        .setEase(Ease::InOutSine)
        .setRealtime(true);

    runMusic(world);

    GameObject& service = world.createObject("AdService");
    AdConsentController& consent = service.addComponent<AdConsentController>();
    MobAdsNetwork& ads = service.addComponent<MobAdsNetwork>();
    // Gives the network its consent controller, so both components must exist first.
    ads._consentController = consent;
    ads.PackageName = "com.storekeeper.game";
    // The standard banner sits at the bottom, clear of the screens' titles; the medium rectangle
    // is for loading screens only, which show it themselves.
    ads._bannerPosition = AdPosition::Bottom;
    ads.statusOfCustomBanner = BannerStatus::Hide;
}
