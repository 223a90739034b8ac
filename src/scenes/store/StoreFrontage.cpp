// In front of the store: the open/closed sign and the delivery drop-off with its HUD panel.
#include "commerce/ManageDelivery.h"
#include "core/GameLayers.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/scene/ObjectPath.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextTexture.h"
#include "platform/ui/UiSystem.h"
#include "scenes/store/StoreAreas.h"
#include "scenes/store/StorePaths.h"
#include "store/StoreStatus.h"
#include "uifx/PendulumEffect.h"
#include "uifx/ScaleEffect.h"

using namespace storescene;

void buildStoreFrontage(StoreContext& ctx) {
    World& world = ctx.world;
    Transform* out = ctx.outside;
    GameObject& signPost = props::signBoard(world, objectName(storepath::kStoreSign), {1.2f, 0.7f}, 1.2f,
                                            Color::fromHex(0x1d2733), Color::fromHex(0x6b6b6b), out);
    signPost.transform().setPosition({2.4f, 0.0f, -0.9f});
    setLayerTree(signPost, GameLayers::Interactable);
    BoxCollider& signCollider = signPost.addComponent<BoxCollider>();
    signCollider.size = {1.3f, 1.9f, 0.3f};
    signCollider.center = {0.0f, 0.95f, 0.0f};
    StoreStatus& sign = signPost.addComponent<StoreStatus>();
    Transform* face = signPost.transform().find("Face");
    GameObject& board = world.createObject("StatusTag", face ? face : &signPost.transform());
    // The faces read like a shop's door sign: white words and a white frame on green or red.
    auto signFace = [&](const char* name, Color ground, const char* small, const char* big) -> GameObject& {
        GameObject& face = props::block(world, name, {0, 0, -0.02f}, {0.9f, 0.9f, 0.02f}, Color::white(),
                                        &board.transform());
        Material& material = face.getComponent<MeshRenderer>()->material();
        material.setMainTexture(printText(world.system<UiSystem>(), 512, 280, ground, Color::white(),
                                          {{small, 0.16f}, {big, 0.36f}}, 10));
        material.setEmission(Color{ground.r * 0.25f, ground.g * 0.25f, ground.b * 0.25f, 1.0f});
        return face;
    };
    GameObject& openFace = signFace("OpenFace", Color::fromHex(0x1f8f4e), "COME IN, WE'RE", "OPEN");
    GameObject& closedFace = signFace("ClosedFace", Color::fromHex(0xc0392b), "SORRY, WE'RE", "CLOSED");
    // Turned, the new face swings on its hinge a moment before it settles, as a hung door sign does.
    for (GameObject* face : {&openFace, &closedFace}) {
        PendulumEffect& swing = face->addComponent<PendulumEffect>();
        swing.initialSwingAngle = 14.0f;
        swing.swingDuration = 0.9f;
        swing.totalDuration = 2.7f;
    }
    openFace.setActive(false);
    sign.openTag = openFace;
    sign.closeTag = closedFace;
    sign.statusTag = board.transform();

    GameObject& deliveries = world.createObject(objectName(storepath::kDelivery), out);
    deliveries.transform().setPosition({-4.2f, 0.0f, -2.6f});
    props::block(world, "DropOffMat", {0, 0.012f, 0}, {2.2f, 0.02f, 2.2f}, Color::fromHex(0xe07a2c),
                 &deliveries.transform());
    GameObject& dropOff = world.createObject(objectName(storepath::kDropOff), &deliveries.transform());
    dropOff.transform().setLocalPosition({0.0f, 0.9f, 0.0f});
    ManageDelivery& delivery = deliveries.addComponent<ManageDelivery>();
    delivery.deliveryPosition = dropOff.transform();
    GameObject& arrived = props::block(world, "DeliveryLight", {0, 2.2f, 0}, {0.3f, 0.3f, 0.3f},
                                       Color::fromHex(0xffc21a), &deliveries.transform());
    arrived.getComponent<MeshRenderer>()->material().setEmission(Color::fromHex(0xffc21a));
    arrived.setActive(false);
    arrived.addComponent<ScaleEffect>().targetScale = Vec3(0.42f); // pulses while boxes wait
    delivery.deliveryNoti = arrived;
    buildStoreDeliveryPanel(ctx.hud.canvas->transform(), delivery);

    ctx.sign = &signPost;
    ctx.dropOff = &dropOff.transform();
    ctx.delivery = &delivery;
}

// Positions are read once, here, so an arrow does not follow its target if that is moved later.
void buildStoreGuidance(StoreContext& ctx) {
    const Vec3 laptopTop = ctx.laptop->transform().position();
    const Vec3 dropOff = ctx.dropOff->position();
    const Vec3 bin = ctx.bin->transform().position();
    const Vec3 sign = ctx.sign->transform().position();
    // Targets are told apart only by their place in this list, so keep the order; the first three
    // share the laptop. The drop-off point is 0.9 up and gains 0.3, giving 1.2, while the sign's
    // arrow sits at 1.9, the top of the sign's collider.
    buildGuidanceArrows(ctx.world,
                        {laptopTop, laptopTop, laptopTop, dropOff + Vec3(0, 0.3f, 0), Vec3(-3.4f, 1.9f, 6.6f),
                         bin + Vec3(0, 0.5f, 0), sign + Vec3(0, 1.9f, 0)});
}
