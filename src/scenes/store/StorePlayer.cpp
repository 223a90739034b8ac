// The player: body, eye and hands, the HUD it plays with, and the money balance shown on it.
#include "commerce/ManageCoins.h"
#include "core/GameLayers.h"
#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/player/FirstPersonController.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "scenes/StoreSceneParts.h"
#include "scenes/store/StoreAreas.h"
#include "scenes/store/StorePaths.h"

using namespace storescene;

void buildStorePlayer(StoreContext& ctx) {
    World& world = ctx.world;
    GameObject& player = world.createObject("Player");
    player.transform().setPosition({0.0f, 0.0f, -7.0f});
    GameObject& eye = world.createObject("PlayerCamera", &player.transform());
    eye.transform().setLocalPosition({0.0f, 1.6f, 0.0f});
    Camera& camera = eye.addComponent<Camera>();
    camera.fieldOfView = 62.0f;
    GameObject& hands = world.createObject("PickUpPoint", &eye.transform());
    hands.transform().setLocalPosition({0.0f, -0.1f, 0.5f});
    FirstPersonController& walker = player.addComponent<FirstPersonController>();
    walker.collisionMask = ~Layers::mask(world.layers().nameToLayer(GameLayers::PickedObject));
    setLayerTree(player, GameLayers::Player);

    PlayHud hud = buildPlayHud(world);
    ClearOfBanner& clear = hands.addComponent<ClearOfBanner>();
    clear.view = camera;
    clear.scale = *hud.canvas;
    hud.controls->addComponent<PlayerInputSwitch>().player = walker;
    Interactor& interactor = player.addComponent<Interactor>();
    interactor.tapButton = PlayHud::kTapButton;
    interactor.throwButton = *hud.throwButton;
    interactor.playerController = *hud.controls;
    interactor.targetImage = *hud.reticle;
    interactor.cam = camera;
    interactor.radius = 3.0f;
    interactor.pickUpPoint = hands.transform();
    interactor.layerToInteract = GameLayers::interactMask(world.layers());
    interactor.promptUI = *hud.prompt;

    GameObject& money = world.createObject("Money");
    ManageCoins& coins = money.addComponent<ManageCoins>();
    coins.coinsText = *hud.coinsText;

    ctx.hud = hud;
    ctx.camera = &camera;
    ctx.interactor = &interactor;
    ctx.priceTags = &ui::createCanvas(world, storepath::kPriceTags, 5);
}
