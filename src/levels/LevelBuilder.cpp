#include "levels/LevelBuilder.h"

#include "cleaning/Basket.h"
#include "cleaning/DropHere.h"
#include "cleaning/GarbageCollector.h"
#include "core/GameLayers.h"
#include "core/Interactor.h"
#include "levels/TownPeople.h"
#include "levels/TrashRound.h"
#include "levels/TruckCab.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "props/TrashProps.h"
#include "scenekit/SceneKit.h"
#include "stock/PickupItem.h"
#include "story/CutSceneCamera.h"
#include "story/Level.h"
#include "story/LevelDescription.h"
#include "story/ReachGoal.h"

#include <cmath>
#include <string>

using namespace storescene;

namespace {

// On a task object: shows its text on the task line while the task is active.
class TaskCaption : public Component {
public:
    Ref<Label> line;
    std::string caption;
    FIELDS(TaskCaption, line, caption)

protected:
    void onEnable() override {
        if (Label* l = line.get()) l->text = caption;
    }
};

const char* zoneTag(TaskKind kind) {
    switch (kind) {
    case TaskKind::LoadTruck:
        return "LoadGarbage";
    case TaskKind::UnloadTruck:
        return "UnloadGarbage";
    case TaskKind::RefillTruck:
        return "RefillFuel";
    default:
        return "Untagged";
    }
}

Color markerColour(TaskKind kind) {
    switch (kind) {
    case TaskKind::UnloadTruck:
        return Color::fromHex(0x4fc3f7);
    case TaskKind::RefillTruck:
        return Color::fromHex(0xef5350);
    case TaskKind::DropBags:
        return Color::fromHex(0x66bb6a);
    default:
        return Color::fromHex(0xffc21a);
    }
}

void glow(GameObject& o, Color colour, float strength) {
    Material& m = o.getComponent<MeshRenderer>()->material();
    m.setEmission(Color{colour.r * strength, colour.g * strength, colour.b * strength, 1.0f});
}

// A bobbing diamond `height` over the goal, and (with `pillarWidth` above 0) a see-through
// column of light standing on it, seen from down the street.
GameObject& marker(World& world, const std::string& name, Vec3 at, Color colour, float pillarWidth,
                   float height, Transform* parent) {
    GameObject& root = world.createObject(name, parent);
    root.transform().setPosition(at);
    if (pillarWidth > 0.0f) {
        GameObject& pillar = shape(world, PrimitiveType::Cylinder, "Pillar", {0.0f, height * 0.4f, 0.0f},
                                   {pillarWidth, height * 0.8f, pillarWidth},
                                   Color{colour.r, colour.g, colour.b, 0.4f}, &root.transform());
        pillar.getComponent<MeshRenderer>()->material().renderMode = RenderMode::Transparent;
        glow(pillar, colour, 0.45f);
    }
    GameObject& bob = world.createObject("Bob", &root.transform());
    GameObject& tip = props::block(world, "Tip", {0.0f, height, 0.0f}, Vec3(0.3f + pillarWidth * 0.1f),
                                   colour, &bob.transform());
    tip.transform().setLocalEulerAngles({45.0f, 0.0f, 45.0f});
    glow(tip, colour, 1.0f);
    world.system<Tweens>()
        .localMove(bob.transform(), {0.0f, 0.25f, 0.0f}, 0.6f)
        .setLoops(-1, Loop::Yoyo)
        .setEase(Ease::InOutSine);
    return root;
}

// Something the player can be turned towards (the automation's aim looks at colliders): a trigger
// nobody bumps into.
void aimable(GameObject& o, Vec3 centre, Vec3 size) {
    BoxCollider& box = o.addComponent<BoxCollider>();
    box.isTrigger = true;
    box.center = centre;
    box.size = size;
}

// Glowing arrows on the ground along the way to the goal, each pointing at the next point.
void wayArrows(World& world, const LevelTaskDescription& t, Transform& task) {
    const Color colour = markerColour(t.kind);
    for (size_t i = 0; i < t.route.size(); ++i) {
        const Vec3 from = t.route[i];
        const Vec3 to = i + 1 < t.route.size() ? t.route[i + 1] : t.goal;
        const Vec3 along = to - from;
        const float yaw = std::atan2(along.x, along.z) * math::kRadToDeg;
        GameObject& arrow = world.createObject("Way" + std::to_string(i), &task);
        arrow.transform().setPosition(from + Vec3(0.0f, 0.02f, 0.0f));
        arrow.transform().setEulerAngles({0.0f, yaw, 0.0f});
        Transform* a = &arrow.transform();
        glow(props::block(world, "Shaft", {0, 0, -0.3f}, {0.35f, 0.02f, 1.6f}, colour, a), colour, 0.8f);
        for (float side : {-1.0f, 1.0f}) {
            GameObject& head = props::block(world, side < 0 ? "HeadLeft" : "HeadRight",
                                            {0.35f * side, 0, 0.55f}, {0.3f, 0.02f, 1.1f}, colour, a);
            head.transform().setLocalEulerAngles({0.0f, -40.0f * side, 0.0f});
            glow(head, colour, 0.8f);
        }
        aimable(arrow, {0.0f, 0.8f, 0.0f}, {1.0f, 1.6f, 1.0f});
    }
}

// The truck's stop: a painted pad across the street, its trigger volume tagged for the truck's
// zone sensor, and a tall marker.
void truckStop(World& world, const LevelTaskDescription& t, Transform& task) {
    const Color colour = markerColour(t.kind);
    GameObject& stop = world.createObject("Stop", &task);
    stop.setTag(zoneTag(t.kind));
    stop.transform().setPosition(t.goal);
    stop.transform().setEulerAngles({0.0f, t.goalYaw, 0.0f});
    BoxCollider& volume = stop.addComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {5.0f, 3.0f, t.goalRadius * 2.0f};
    volume.center = {0.0f, 1.5f, 0.0f};
    Transform* s = &stop.transform();
    GameObject& pad = props::block(world, "Pad", {0, 0.025f, 0}, {4.6f, 0.01f, t.goalRadius * 2.0f},
                                   Color{colour.r, colour.g, colour.b, 0.35f}, s);
    pad.getComponent<MeshRenderer>()->material().renderMode = RenderMode::Transparent;
    for (int corner = 0; corner < 4; ++corner) {
        const Vec3 at{(corner % 2 ? 2.3f : -2.3f), 0.3f, (corner / 2 ? t.goalRadius : -t.goalRadius)};
        glow(shape(world, PrimitiveType::Cylinder, "Post" + std::to_string(corner), at, {0.15f, 0.6f, 0.15f},
                   colour, s),
             colour, 0.9f);
    }
    marker(world, "Marker", t.goal, colour, 2.4f, 5.0f, &task);
}

// The litter round the goal (beside the task, under the level), the basket in its middle and what
// its completion reports.
void trashField(World& world, const LevelDescription& d, const LevelTaskDescription& t, GameObject& task,
                GarbageCollector& counter, const LevelStage& stage) {
    Transform& root = task.transform();
    const Transform* hands = stage.hands ? stage.hands->pickUpPoint.get() : nullptr;
    const Vec3 handsAt = hands ? hands->localPosition() : Vec3(0.0f, -0.3f, 0.8f);
    Basket& basket = trashprops::basket(world, trashprops::basketOrigin(t.goal, handsAt), handsAt, &root);
    basket.targetCount = t.trashPieces;
    if (stage.interactButton) basket.interactButton = *stage.interactButton;
    marker(world, "Marker", t.goal, markerColour(t.kind), 0.0f, 1.4f, &root);

    // The litter lies there from the start, not only once its task begins: the player crossing to
    // it and the cut-scene on the way see what is to be picked up.
    GameObject& group = world.createObject(task.name() + "Trash", root.parent());
    basket.trash = group;
    // Spread evenly over a disc round the goal (a sunflower's pattern), clear of the basket.
    for (int i = 0; i < t.trashPieces; ++i) {
        const float angle = float(i) * 137.5f * math::kDegToRad + float(d.number);
        const float r = 1.4f + (t.trashSpread - 1.4f) * std::sqrt((float(i) + 0.5f) / float(t.trashPieces));
        const Vec2 spot{t.goal.x + r * std::sin(angle), t.goal.z + r * std::cos(angle)};
        GameObject& piece = trashprops::piece(world, i, spot, float(i * 47 % 180), &group.transform());
        TrashTally& tally = piece.addComponent<TrashTally>();
        tally.collector = counter;
        tally.home = group.transform();
    }
    GameObject& done = world.createObject("Done", &root);
    done.addComponent<TaskDoneOnShow>();
    done.setActive(false);
    basket.cleaningTask = done;
}

// A garbage bag waiting to be cloned: one appears for every five pieces collected.
GameObject& bagTemplate(World& world, Vec3 at, const LevelStage& stage, Transform& level) {
    GameObject& bag = world.createObject("GarbageBag", &level);
    bag.transform().setPosition(at + Vec3(0.0f, 0.3f, 0.0f));
    const Color plastic = Color::fromHex(0x263238);
    shape(world, PrimitiveType::Sphere, "Sack", {0, 0, 0}, {0.55f, 0.6f, 0.5f}, plastic, &bag.transform());
    shape(world, PrimitiveType::Sphere, "Knot", {0, 0.33f, 0}, {0.14f, 0.12f, 0.14f}, plastic,
          &bag.transform());
    setLayerTree(bag, GameLayers::Interactable);
    bag.addComponent<BoxCollider>().size = {0.6f, 0.66f, 0.6f};
    PickupItem& item = bag.addComponent<PickupItem>();
    item.promptText = "Pick Up Bag";
    if (stage.interactButton) item.interactButton = *stage.interactButton;
    BagCarry& carry = bag.addComponent<BagCarry>();
    if (stage.hands && stage.hands->pickUpPoint) carry.carrier = stage.hands->pickUpPoint;
    bag.setActive(false);
    return bag;
}

// The skip the bags go into: an open green container with a place inside for each bag.
void skip(World& world, const LevelTaskDescription& t, int bags, const LevelStage& stage, Transform& task) {
    GameObject& body = world.createObject("Skip", &task);
    body.transform().setPosition(t.goal);
    body.transform().setEulerAngles({0.0f, t.goalYaw, 0.0f});
    Transform* s = &body.transform();
    const Color green = Color::fromHex(0x2f6b3a);
    props::block(world, "Floor", {0, 0.15f, 0}, {2.4f, 0.1f, 1.5f}, green, s);
    props::block(world, "Front", {0, 0.6f, -0.75f}, {2.6f, 1.0f, 0.08f}, green, s);
    props::block(world, "Back", {0, 0.6f, 0.75f}, {2.6f, 1.0f, 0.08f}, green, s);
    props::block(world, "Left", {-1.27f, 0.6f, 0}, {0.08f, 1.0f, 1.5f}, green, s);
    props::block(world, "Right", {1.27f, 0.6f, 0}, {0.08f, 1.0f, 1.5f}, green, s);
    setLayerTree(body, GameLayers::Interactable);
    BoxCollider& box = body.addComponent<BoxCollider>();
    box.size = {2.6f, 1.1f, 1.6f};
    box.center = {0.0f, 0.55f, 0.0f};
    DropHere& zone = body.addComponent<DropHere>();
    zone.promptText = "Drop The Bag";
    if (stage.interactButton) zone.interactButton = *stage.interactButton;
    for (int i = 0; i < bags; ++i) {
        GameObject& point = world.createObject("DropPoint" + std::to_string(i), s);
        const float across = bags > 1 ? -0.7f + 1.4f * float(i) / float(bags - 1) : 0.0f;
        point.transform().setLocalPosition({across, 0.55f, 0.0f});
        zone.dropPoint.emplace_back(point.transform());
    }
    marker(world, "Marker", t.goal, markerColour(t.kind), 0.0f, 2.2f, &task);
}

void cutScene(World& world, const LevelDescription& d, size_t i, const LevelStage& stage, Level& level,
              Transform& root) {
    const LevelTaskDescription& t = d.tasks[i];
    GameObject& cut = world.createObject("CutScene" + std::to_string(i), &root);
    GameObject& eye = world.createObject("Camera", &cut.transform());
    Camera& camera = eye.addComponent<Camera>();
    camera.depth = 10.0f; // over the player's and the truck's cameras while it plays
    camera.fieldOfView = 55.0f;
    CutSceneCamera& path = eye.addComponent<CutSceneCamera>();
    path.from = t.cameraFrom;
    path.to = t.cameraTo;
    path.lookAt = t.cameraLooksAt;
    path.seconds = t.cutSceneSeconds;
    if (!t.cutSceneCaption.empty() && stage.captions) {
        Image& strip =
            ui::createImage(*stage.captions, "Caption" + std::to_string(d.number) + "_" + std::to_string(i),
                            Color{0.0f, 0.0f, 0.0f, 0.65f});
        rectOf(strip).setAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        rectOf(strip).pivot = {0.5f, 0.0f};
        rectOf(strip).sizeDelta = {0.0f, 120.0f};
        strip.raycastTarget = false;
        Label& line =
            ui::createLabel(strip.transform(), "Text", t.cutSceneCaption, 34.0f, TextAnchor::MiddleCenter);
        rectOf(line).stretch(12.0f);
        strip.gameObject().setActive(false);
        path.caption = strip.gameObject(); // shown and hidden with its cut-scene
    }
    cut.setActive(false);
    level.cutScenes.emplace_back(cut);
    level.cutSceneTime.push_back(t.cutSceneSeconds);
}

} // namespace

GameObject& buildLevel(World& world, const LevelDescription& d, const LevelStage& stage) {
    GameObject& root = world.createObject("Level" + std::to_string(d.number));
    root.setActive(false); // the registry activates the level being played
    Level& level = root.addComponent<Level>();
    level.taskTexts.push_back(d.story);

    GarbageCollector* counter = nullptr;
    if (const int total = d.trashTotal(); total > 0) {
        root.addComponent<LevelTrash>().total = total;
        counter = &root.addComponent<GarbageCollector>();
        if (stage.counter) counter->objectCounter = *stage.counter;
    }

    for (size_t i = 0; i < d.tasks.size(); ++i) {
        const LevelTaskDescription& t = d.tasks[i];
        GameObject& task = world.createObject("Task" + std::to_string(i), &root.transform());
        task.transform().setPosition(t.goal);
        TaskCaption& caption = task.addComponent<TaskCaption>();
        caption.line = *stage.taskLine;
        caption.caption = t.text;
        wayArrows(world, t, task.transform());
        switch (t.kind) {
        case TaskKind::Reach: {
            GameObject& pillar =
                marker(world, "Marker", t.goal, markerColour(t.kind), 1.2f, 2.6f, &task.transform());
            aimable(pillar, {0.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f});
            ReachGoal& goal = task.addComponent<ReachGoal>();
            goal.player = *stage.player;
            goal.radius = t.goalRadius;
            break;
        }
        case TaskKind::EnterTruck:
            marker(world, "Marker", d.truckStart, markerColour(t.kind), 0.0f, 3.4f, &task.transform());
            if (stage.cab) task.addComponent<RideGoal>().cab = *stage.cab;
            break;
        case TaskKind::LoadTruck:
        case TaskKind::UnloadTruck:
        case TaskKind::RefillTruck:
            truckStop(world, t, task.transform());
            break;
        case TaskKind::CollectTrash:
            if (counter) {
                trashField(world, d, t, task, *counter, stage);
                if (!counter->garbageBag)
                    counter->garbageBag =
                        bagTemplate(world, t.goal + Vec3(2.0f, 0.0f, 1.5f), stage, root.transform());
            }
            break;
        case TaskKind::DropBags:
            skip(world, t, d.trashTotal() / GarbageCollector::kItemsPerBag, stage, task.transform());
            break;
        }
        level.tasks.emplace_back(task);
        level.taskTexts.push_back(t.text);
        cutScene(world, d, i, stage, level, root.transform());
    }
    for (const LevelPerson& person : d.people)
        townpeople::build(world, person, root.transform());
    return root;
}
