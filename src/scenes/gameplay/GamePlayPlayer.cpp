// The levels scene's player: a camera over the street for the results, and the player on foot.
#include "core/GameLayers.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/player/FirstPersonController.h"
#include "platform/render/Camera.h"
#include "scenes/gameplay/GamePlayAreas.h"

void buildGamePlayPlayer(GamePlayContext& ctx) {
    World& world = ctx.world;
    // ---- A camera over the street for when the player is away (results) --------------------------
    GameObject& overview = world.createObject("OverviewCamera");
    overview.transform().setPosition({-10.0f, 40.0f, -40.0f});
    overview.transform().lookAt({0.0f, 0.0f, 10.0f});
    overview.addComponent<Camera>().depth = -10.0f;

    // ---- The player ---------------------------------------------------------------------------
    GameObject& player = world.createObject("Player");
    GameObject& eye = world.createObject("PlayerCamera", &player.transform());
    eye.transform().setLocalPosition({0.0f, 1.6f, 0.0f});
    eye.addComponent<Camera>().fieldOfView = 62.0f;
    Camera& eyeCamera = *eye.getComponent<Camera>();
    GameObject& hands = world.createObject("PickUpPoint", &eye.transform());
    hands.transform().setLocalPosition({0.0f, -0.3f, 0.8f});
    FirstPersonController& walker = player.addComponent<FirstPersonController>();
    walker.cameraPivot = eye.transform();
    walker.collisionMask = ~Layers::mask(world.layers().nameToLayer(GameLayers::PickedObject));
    player.setLayerRecursively(world.layers().nameToLayer(GameLayers::Player));
    player.setTag("Player"); // the lake fails a level for whoever walks in, as for the truck

    ctx.player = &player;
    ctx.eyeCamera = &eyeCamera;
    ctx.hands = &hands;
    ctx.walker = &walker;
}
