// The dirty store, as the player finds it after buying: the lights off, a lever by the entrance,
// trash on the floor to collect into a basket, then stains to scrub with the broom. Built switched
// off under "Store/DirtyStage"; the store story switches it on.
#include "scenes/store/StoreDirtyStage.h"
#include "cleaning/Basket.h"
#include "cleaning/BroomCleaning.h"
#include "cleaning/Lever.h"
#include "cleaning/StainMaker.h"
#include "cleaning/StainsSwept.h"
#include "cleaning/Trash.h"
#include "core/GameLayers.h"
#include "core/Instruction.h"
#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipBank.h"
#include "platform/audio/ClipSynth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "props/TrashProps.h"
#include "scenes/store/StoreAreas.h"

#include <glm/gtx/quaternion.hpp>

#include <array>
#include <random>

using namespace storescene;

namespace {

constexpr uint64_t kDirtSeed = 17; // the same dirt on every run
constexpr int kTrashPieces = 12;   // on the floor; the basket's target is ten

// Free floor between the shelves and the counter, where stains and trash may lie (x, z).
constexpr std::array<Vec2, 14> kFloorSpots = {{{-4.6f, 1.8f},
                                               {-1.9f, 2.4f},
                                               {0.6f, 3.6f},
                                               {2.9f, 1.9f},
                                               {3.0f, 5.6f},
                                               {-5.3f, 4.9f},
                                               {-1.8f, 4.3f},
                                               {1.9f, 7.6f},
                                               {-5.2f, 8.4f},
                                               {4.4f, 9.6f},
                                               {-2.0f, 9.3f},
                                               {0.9f, 9.9f},
                                               {5.3f, 6.6f},
                                               {-3.6f, 3.1f}}};

} // namespace

void StoreDarkness::onEnable() {
    switchLights(false);
}

void StoreDarkness::onDisable() {
    switchLights(true);
}

void StoreDarkness::switchLights(bool on) {
    // A lamp's shade glows while it is lit: the shade beside its light under the lamp.
    auto shadeOf = [](Light& l) -> MeshRenderer* {
        Transform* lamp = l.transform().parent();
        Transform* shade = lamp ? lamp->find("Shade") : nullptr;
        return shade ? shade->gameObject().getComponent<MeshRenderer>() : nullptr;
    };
    if (litShades_.size() != lamps.size()) {
        litShades_.clear();
        for (const Ref<Light>& lamp : lamps) {
            MeshRenderer* shade = lamp ? shadeOf(*lamp.get()) : nullptr;
            litShades_.push_back(shade ? shade->material().emission() : Color::black());
        }
    }
    for (size_t i = 0; i < lamps.size(); ++i) {
        Light* l = lamps[i].get();
        if (!l) continue;
        l->setEnabled(on);
        if (MeshRenderer* shade = shadeOf(*l))
            shade->material().setEmission(on ? litShades_[i] : Color::black());
    }
}

namespace {

ClipRef scrubClip(World& world) {
    ClipBank& clips = world.system<ClipBank>();
    if (clips.has("scrub")) return clips.get("scrub");
    // Bristles on tiles: dull noise swelling twice a second, looped.
    ClipSynth synth(1.0f, true);
    synth.noise(0.0f, 0.5f, 0.5f, 0.35f, 0.12f, 0.0f, 3);
    synth.noise(0.5f, 0.5f, 0.45f, 0.3f, 0.12f, 0.0f, 4);
    ClipRef clip = synth.finish("scrub", 0.35f);
    clips.add(clip);
    return clip;
}

GameObject& buildLever(StoreContext& ctx, Transform& stage, GameObject& darkness, BoxCollider& basketCollider,
                       GameObject& basketArrow) {
    World& world = ctx.world;
    GameObject& plate = props::block(world, "Lever", {-7.88f, 1.3f, 1.0f}, {0.08f, 0.5f, 0.3f},
                                     Color::fromHex(0x59616b), &stage);
    setLayerTree(plate, GameLayers::Interactable);
    plate.addComponent<BoxCollider>().size = {3.0f, 1.2f, 1.6f}; // easier to aim at than the plate
    GameObject& handle = world.createObject("Handle", &plate.transform());
    handle.transform().setLocalPosition({0.6f, 0.0f, 0.0f});
    handle.transform().setLocalEulerAngles({-30.0f, 0.0f, 0.0f});
    props::block(world, "Grip", {0.0f, 0.32f, 0.0f}, {0.5f, 0.7f, 0.2f}, Color::fromHex(0xc0392b),
                 &handle.transform());
    GameObject& sparks = world.createObject("Sparks", &plate.transform());
    std::mt19937_64 random(kDirtSeed);
    std::uniform_real_distribution<float> spread(-0.5f, 0.5f);
    for (int i = 0; i < 6; ++i) {
        GameObject& spark =
            props::block(world, "Spark" + std::to_string(i), {1.2f, spread(random), spread(random)},
                         Vec3(0.25f), Color::fromHex(0xfff2a0), &sparks.transform());
        spark.getComponent<MeshRenderer>()->material().setEmission(Color::fromHex(0xffd84a));
    }
    GameObject& arrow = buildGuidanceArrow(world, "LeverArrow", {-7.6f, 1.85f, 1.0f}, &stage);
    Lever& lever = plate.addComponent<Lever>();
    lever.promptText = "Turn On Lights";
    lever.lever = handle.transform();
    lever.arrow = arrow;
    lever.boxVolume = darkness;
    lever.basketCollider = basketCollider;
    lever.basketArrow = basketArrow;
    lever.sparkParticles = sparks;
    return plate;
}

Basket& buildBasket(StoreContext& ctx, Transform& stage) {
    const Transform* hands = ctx.interactor ? ctx.interactor->pickUpPoint.get() : nullptr;
    const Vec3 handsAt = hands ? hands->localPosition() : Vec3(0.0f, -0.1f, 0.5f);
    Basket& basket = trashprops::basket(ctx.world, trashprops::basketOrigin({-2.8f, 0.0f, 1.4f}, handsAt),
                                        handsAt, &stage);
    basket.gameObject().getComponent<BoxCollider>()->setEnabled(false); // the lever's light turns it on
    basket.interactButton = *ctx.hud.interactButton;
    return basket;
}

GameObject& buildTrash(StoreContext& ctx, Transform& stage) {
    World& world = ctx.world;
    GameObject& group = world.createObject("Trash", &stage);
    std::mt19937_64 random(kDirtSeed + 1);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < kTrashPieces; ++i) {
        const Vec2 spot = kFloorSpots[size_t(i) % kFloorSpots.size()] +
                          Vec2(unit(random) - 0.5f, unit(random) - 0.5f) * 0.9f + Vec2(0.35f, -0.3f);
        // Papers lie as they fell; cans and cartons take a turn from the same seeded draw.
        const float turn = i % 3 == 0 ? 0.0f : unit(random) * 180.0f;
        trashprops::piece(world, i, spot, turn, &group.transform());
    }
    return group;
}

GameObject& buildStains(World& world, Transform& parent) {
    GameObject& stains = world.createObject("Stains", &parent);
    std::mt19937_64 random(kDirtSeed + 2);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (size_t i = 0; i < kFloorSpots.size() - 2; ++i) {
        const auto shape = StainShape(int(i) % kStainShapeCount);
        const Vec2 spot = kFloorSpots[i] + Vec2(unit(random) - 0.5f, unit(random) - 0.5f) * 0.4f;
        const float extent = 0.9f + 0.5f * unit(random);
        // A little above the floor, each higher than the last, so overlapping stains never flicker.
        makeStain(world, "Stain" + std::to_string(i + 1), &stains.transform(),
                  {spot.x, 0.012f + 0.0005f * float(i), spot.y}, extent, unit(random) * 360.0f,
                  makeStainTexture(kDirtSeed + i, shape, 256));
    }
    return stains;
}

// The broom leans on the wall by the lever.
BroomCleaning& buildBroom(StoreContext& ctx, Transform& task, GameObject& cleanButton, GameObject& congrats) {
    World& world = ctx.world;
    GameObject& holder = world.createObject("BroomHolder", &task);
    holder.transform().setPosition({-7.68f, 0.0f, 2.0f}); // where the bristles rest, by the wall
    GameObject& head = world.createObject("Broom", &holder.transform());
    head.transform().setLocalPosition({0.0f, 0.0f, BroomCleaning::kRestLocalZ});
    setLayerTree(head, GameLayers::Interactable);
    BoxCollider& collider = head.addComponent<BoxCollider>();

    // The model is drawn in the carried view's frame (relative to the pick-up point): the body
    // undoes the holder's carried pitch and the head's rest offset.
    const Quat carried = math::fromEuler({-64.0f, 0.0f, 0.0f});
    const Quat toCarriedView = glm::inverse(carried);
    const Vec3 headOffset = head.transform().localPosition();
    GameObject& body = world.createObject("Body", &head.transform());
    body.transform().setLocalRotation(toCarriedView);
    body.transform().setLocalPosition(-headOffset);
    const Vec3 grip{0.32f, -0.32f, 0.05f}, bristles{0.12f, -0.5f, 1.0f};
    const Vec3 along = glm::normalize(bristles - grip);
    GameObject& stick = props::primitive(world, PrimitiveType::Cylinder, "Stick", Color::fromHex(0xc8a165),
                                         &body.transform());
    stick.transform().setLocalPosition((grip + bristles) * 0.5f);
    stick.transform().setLocalRotation(glm::rotation({0, 1, 0}, along));
    // The shared cylinder is 2 units tall and 1 across.
    stick.transform().setLocalScale({0.035f, glm::length(bristles - grip) * 0.5f, 0.035f});
    GameObject& brush = props::block(world, "Bristles", bristles, {0.42f, 0.1f, 0.14f},
                                     Color::fromHex(0x2e7d32), &body.transform());
    brush.transform().setLocalRotation(glm::rotation({0, 1, 0}, along));

    // The collider: the box around stick and bristles in the head's frame, padded to aim at.
    const Vec3 gripInHead = toCarriedView * grip - headOffset,
               bristlesInHead = toCarriedView * bristles - headOffset;
    collider.center = (gripInHead + bristlesInHead) * 0.5f;
    collider.size = glm::abs(bristlesInHead - gripInHead) + Vec3(0.35f);

    // Lying, the holder stands the broom against the wall, bristles down and out from it: tipped
    // enough that the top of the stick rests on the wall (at x = -8).
    holder.transform().setRotation(
        glm::rotation(toCarriedView * along, glm::normalize(Vec3(0.3f, -1.0f, 0.0f))));
    holder.transform().setPosition(holder.transform().position() -
                                   holder.transform().rotation() * (bristlesInHead + headOffset) +
                                   Vec3(0.0f, 0.08f, 0.0f));

    // Carried, the ray runs from the player's eye along the view: the broom scrubs where the player
    // looks. Lying, it points down past the broom's foot, where no stain lies.
    GameObject& rayPoint = world.createObject("RayOrigin", &body.transform());
    const Transform* hands = ctx.interactor ? ctx.interactor->pickUpPoint.get() : nullptr;
    rayPoint.transform().setLocalPosition(hands ? -hands->localPosition() : Vec3(0.0f));

    AudioSource& sound = head.addComponent<AudioSource>();
    sound.clip = scrubClip(world);
    sound.loop = true;
    sound.volume = 0.6f;
    Animator& anim = head.addComponent<Animator>();
    anim.walkFlag = "isScrubbing";
    anim.bodyName = "Body";
    anim.bobHeight = 0.05f;
    anim.bobFrequency = 3.0f;
    anim.setBool("isScrubbing", true);
    anim.setEnabled(false);

    BroomCleaning& broom = head.addComponent<BroomCleaning>();
    broom.rayOrigin = rayPoint.transform();
    broom.layerMask = Layers::mask(world.layers().nameToLayer(GameLayers::Stain));
    broom.rayDistance = 5.0f;
    // Faster than a new broom's defaults: a stain takes a few seconds of scrubbing, not minutes.
    broom.radius = 0.16f;
    broom.alphaDecreaseRate = 1.6f;
    broom.congratsPanel = congrats;
    broom.button = cleanButton;
    broom.promptText = "Pick Up Broom";
    broom.broomArrow = buildGuidanceArrow(world, "BroomArrow", {-7.6f, 1.95f, 2.0f}, &task);
    return broom;
}

GameObject& buildCongratsPanel(StoreContext& ctx) {
    Transform& root = ctx.hud.canvas->transform();
    // As wide as the story's panels: the line below the title stays on one line.
    const Vec2 size{560.0f, 250.0f};
    Image& panel = ui::createImage(root, "CongratsPanel", Color{0.07f, 0.1f, 0.14f, 0.92f}, size);
    ui::roundCorners(panel, 18.0f);
    rectOf(panel).place({0.5f, 0.5f}, size, {0.0f, liftClearOfTutorialCard(size.y)});
    rectOf(panel).pivot = Vec2(0.5f);
    Label& title = ui::createLabel(panel.transform(), "Title", "Well Done!", 44.0f, TextAnchor::MiddleCenter,
                                   {520.0f, 60.0f});
    title.bold = true;
    title.setColor(Color::fromHex(0xffc21a));
    rectOf(title).place({0.5f, 1.0f}, {520.0f, 60.0f}, {0.0f, -50.0f});
    Label& text = ui::createLabel(panel.transform(), "Text", "The store is clean and ready for business.",
                                  22.0f, TextAnchor::MiddleCenter, {520.0f, 40.0f});
    rectOf(text).place({0.5f, 0.5f}, {520.0f, 40.0f}, {0.0f, -8.0f});
    Button& close = captioned(panel.transform(), "CloseButton", "OK", {160.0f, 54.0f},
                              Color::fromHex(0x3a7bd5), {0.5f, 0.0f}, {0.0f, 30.0f});
    Ref<GameObject> self = panel.gameObject();
    close.onClick.addListener([self] {
        if (GameObject* p = self.get()) p->setActive(false);
    });
    panel.gameObject().setActive(false);
    return panel.gameObject();
}

} // namespace

void buildStoreDirtyStage(StoreContext& ctx) {
    World& world = ctx.world;
    world.system<Physics>().ignoreLayerCollision(world.layers().nameToLayer(GameLayers::Stain),
                                                 world.layers().nameToLayer(GameLayers::Player));
    GameObject& stage = world.createObject("DirtyStage", ctx.store);
    Transform& s = stage.transform();

    GameObject& darkness = world.createObject("Lights", &s);
    StoreDarkness& dark = darkness.addComponent<StoreDarkness>();
    if (ctx.store)
        for (Light* lamp : world.findAll<Light>())
            if (lamp->transform().isChildOf(*ctx.store)) dark.lamps.emplace_back(*lamp);

    Basket& basket = buildBasket(ctx, s);
    GameObject& basketArrow = buildGuidanceArrow(world, "BasketArrow", {-2.8f, 0.95f, 1.4f}, &s);
    basketArrow.setActive(false);
    buildLever(ctx, s, darkness, *basket.gameObject().getComponent<BoxCollider>(), basketArrow);
    GameObject& trash = buildTrash(ctx, s);

    GameObject& task = world.createObject("CleaningTask", &s);
    GameObject& cleanButton = ui::createOnScreenButton(ctx.hud.canvas->transform(), "CleanButton",
                                                       BroomCleaning::kCleanButton, "Clean", 130.0f)
                                  .gameObject();
    // Left of the "Use" button, where the throw button would be (no box is carried with the broom),
    // clear of the minimap above the "Use" button.
    cleanButton.getComponent<RectTransform>()->place({1.0f, 0.0f}, {130.0f, 130.0f}, {-300.0f, 140.0f});
    cleanButton.getComponent<RectTransform>()->pivot = Vec2(0.5f);
    // Coloured, so it shows over the pale floor it is used over.
    cleanButton.getComponent<Image>()->setColor(Color{0.16f, 0.55f, 0.3f, 0.85f});
    cleanButton.setActive(false);
    GameObject& congrats = buildCongratsPanel(ctx);
    BroomCleaning& broom = buildBroom(ctx, task.transform(), cleanButton, congrats);
    congrats.addComponent<StainsSwept>().stains = buildStains(world, task.transform());
    task.setActive(false);

    basket.cleaningTask = task;
    basket.arrow = basketArrow;
    basket.trash = trash;
    basket.broomCollider = *broom.gameObject().getComponent<BoxCollider>();
    basket.broomArrow = broom.broomArrow;

    stage.setActive(false);
    ctx.dirtyStage = &stage;
}
