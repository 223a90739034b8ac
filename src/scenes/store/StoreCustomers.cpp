// The customers: the walkable mesh of the street and the shop floor with the furniture carved
// out, the spawn points on the pavement, the counter's queue positions and counter spots, the
// pooled shopper figures in several looks, and the doorman that lets them through the entrance.
#include "core/GameLayers.h"
#include "physics/MyRigidbody.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipBank.h"
#include "platform/audio/ClipSynth.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Props.h"
#include "scenes/store/StoreAreas.h"
#include "store/CheckOutCounter.h"
#include "store/Customer.h"
#include "store/CustomerDoorman.h"
#include "store/CustomerFigure.h"
#include "store/CustomerManger.h"
#include "store/Doors.h"
#include "store/IKController.h"

#include <string>
#include <vector>

namespace {

struct CustomerLook {
    const char* name;
    Color shirt, trousers, skin, hair, shoes;
    float height; // scale of the figure: 1 = 1.75 m
    float speed;  // walking speed, m/s
};

const CustomerLook kLooks[] = {
    {"ShopperRed", Color::fromHex(0xc0392b), Color::fromHex(0x2c3e50), Color::fromHex(0xe8b796),
     Color::fromHex(0x3b2a1e), Color::fromHex(0x1d1d1d), 1.0f, 1.45f},
    {"ShopperTeal", Color::fromHex(0x16a085), Color::fromHex(0x5d4037), Color::fromHex(0xa0704f),
     Color::fromHex(0x111111), Color::fromHex(0x6d4c41), 1.06f, 1.55f},
    {"ShopperYellow", Color::fromHex(0xf1c40f), Color::fromHex(0x34495e), Color::fromHex(0xf2cfb3),
     Color::fromHex(0xc79a4b), Color::fromHex(0xeeeeee), 0.93f, 1.35f},
    {"ShopperPurple", Color::fromHex(0x8e44ad), Color::fromHex(0x95a5a6), Color::fromHex(0x6b4630),
     Color::fromHex(0x1a1a1a), Color::fromHex(0x263238), 1.02f, 1.5f},
    {"ShopperBlue", Color::fromHex(0x2e86de), Color::fromHex(0x3e2723), Color::fromHex(0xd9a47e),
     Color::fromHex(0x7b4a2a), Color::fromHex(0x424242), 0.97f, 1.4f},
    {"ShopperGreen", Color::fromHex(0x6ab04c), Color::fromHex(0x222f3e), Color::fromHex(0xc68863),
     Color::fromHex(0x9e9e9e), Color::fromHex(0x5d4037), 1.09f, 1.6f},
};

GameObject& shape(World& world, PrimitiveType type, const char* name, Color color, Vec3 position, Vec3 scale,
                  Transform& parent) {
    GameObject& o = props::primitive(world, type, name, color, &parent);
    o.transform().setLocalPosition(position);
    o.transform().setLocalScale(scale);
    return o;
}

Transform& pivot(World& world, const char* name, Vec3 position, Transform& parent) {
    GameObject& o = world.createObject(name, &parent);
    o.transform().setLocalPosition(position);
    return o.transform();
}

// A shopper of primitives standing on its origin, facing +Z. Limbs hang from pivots at the hips,
// shoulders and neck, which the figure component swings.
GameObject& customerTemplate(World& world, const CustomerLook& look, const std::vector<ClipRef>& voice) {
    GameObject& root = world.createPrototype(look.name);
    GameObject& bodyObject = world.createObject("Body", &root.transform());
    Transform& body = bodyObject.transform();
    body.setLocalScale(Vec3(look.height));

    Transform& leftLeg = pivot(world, "LeftLeg", {-0.1f, 0.92f, 0.0f}, body);
    Transform& rightLeg = pivot(world, "RightLeg", {0.1f, 0.92f, 0.0f}, body);
    for (Transform* leg : {&leftLeg, &rightLeg}) {
        shape(world, PrimitiveType::Capsule, "Leg", look.trousers, {0, -0.44f, 0}, {0.15f, 0.45f, 0.16f},
              *leg);
        shape(world, PrimitiveType::Box, "Shoe", look.shoes, {0, -0.88f, 0.04f}, {0.12f, 0.08f, 0.25f}, *leg);
    }
    shape(world, PrimitiveType::Box, "Hips", look.trousers, {0, 0.95f, 0}, {0.36f, 0.16f, 0.22f}, body);
    shape(world, PrimitiveType::Capsule, "Torso", look.shirt, {0, 1.22f, 0}, {0.42f, 0.33f, 0.26f}, body);

    Transform& leftArm = pivot(world, "LeftArm", {-0.25f, 1.44f, 0.0f}, body);
    Transform& rightArm = pivot(world, "RightArm", {0.25f, 1.44f, 0.0f}, body);
    for (Transform* arm : {&leftArm, &rightArm}) {
        shape(world, PrimitiveType::Capsule, "Sleeve", look.shirt, {0, -0.28f, 0}, {0.11f, 0.3f, 0.11f},
              *arm);
        shape(world, PrimitiveType::Sphere, "Hand", look.skin, {0, -0.6f, 0}, Vec3(0.1f), *arm);
    }

    Transform& head = pivot(world, "Head", {0.0f, 1.52f, 0.0f}, body);
    shape(world, PrimitiveType::Cylinder, "Neck", look.skin, {0, 0.02f, 0}, {0.09f, 0.04f, 0.09f}, head);
    shape(world, PrimitiveType::Sphere, "Face", look.skin, {0, 0.16f, 0}, {0.23f, 0.27f, 0.25f}, head);
    shape(world, PrimitiveType::Sphere, "Hair", look.hair, {0, 0.24f, -0.025f}, {0.25f, 0.17f, 0.26f}, head);
    for (float side : {-1.0f, 1.0f})
        shape(world, PrimitiveType::Sphere, side < 0 ? "LeftEye" : "RightEye", Color::fromHex(0x1b1b1b),
              {0.05f * side, 0.18f, 0.112f}, Vec3(0.035f), head);

    // A red basket in the left hand while shopping; cash or a card in the right while paying.
    GameObject& basket = world.createObject("Basket", &leftArm);
    basket.transform().setLocalPosition({0.0f, -0.72f, 0.08f});
    shape(world, PrimitiveType::Box, "Tub", Color::fromHex(0xd63031), {0, -0.05f, 0}, {0.26f, 0.16f, 0.36f},
          basket.transform());
    shape(world, PrimitiveType::Box, "Grip", Color::fromHex(0x2d3436), {0, 0.09f, 0}, {0.03f, 0.03f, 0.3f},
          basket.transform());
    basket.setActive(false);
    GameObject& cash = shape(world, PrimitiveType::Box, "Cash", Color::fromHex(0x55a15a),
                             {0.0f, -0.66f, 0.05f}, {0.08f, 0.01f, 0.15f}, rightArm);
    GameObject& card = shape(world, PrimitiveType::Box, "Card", Color::fromHex(0x1e5aa8),
                             {0.0f, -0.66f, 0.04f}, {0.055f, 0.006f, 0.085f}, rightArm);
    cash.setActive(false);
    card.setActive(false);
    Transform& handTarget = pivot(world, "PayHand", {0.15f, 1.25f, 0.55f}, body);
    Transform& carry = pivot(world, "ItemsPosition", {-0.25f, 0.25f, 0.1f}, body);

    NavMeshAgent& agent = root.addComponent<NavMeshAgent>();
    agent.speed = look.speed;
    agent.acceleration = 6.0f;
    agent.angularSpeed = 300.0f;
    agent.stoppingDistance = 0.25f;
    agent.radius = 0.3f;
    agent.height = 1.8f * look.height;
    Animator& animator = root.addComponent<Animator>();
    animator.bobFrequency = 1.9f * look.speed / 1.45f;
    IKController& ik = root.addComponent<IKController>();
    AudioSource& voiceSource = root.addComponent<AudioSource>();
    voiceSource.volume = 0.6f;

    // The body the player walks into (the crowd steers by the agent, not by this).
    CapsuleCollider& bodyShape = root.addComponent<CapsuleCollider>();
    bodyShape.radius = agent.radius;
    bodyShape.height = agent.height;
    bodyShape.center = Vec3(0.0f, agent.height * 0.5f, 0.0f);
    root.setLayer(world.layers().nameToLayer(GameLayers::Customer));

    Customer& customer = root.addComponent<Customer>();
    customer.cashPayment = cash;
    customer.cardPayment = card;
    customer.itemsPosition = carry;
    customer.rightHandObject = handTarget;
    customer.audioClips = voice;
    customer.navAgent = agent;
    customer.animator = animator;
    customer.ikController = ik;
    customer.audioSource = voiceSource;

    CustomerFigure& figure = root.addComponent<CustomerFigure>();
    figure.leftLeg = leftLeg;
    figure.rightLeg = rightLeg;
    figure.leftArm = leftArm;
    figure.rightArm = rightArm;
    figure.head = head;
    figure.basket = basket;
    figure.animator = animator;
    figure.customer = customer;
    return root;
}

// Two short greetings, a rising and a falling pair of voiced syllables.
std::vector<ClipRef> customerVoice(World& world) {
    ClipBank& bank = world.system<ClipBank>();
    if (!bank.has("greetUp")) {
        ClipSynth up(0.45f);
        up.tone(0.0f, 0.16f, 196.0f, 0.5f, ClipSynth::Wave::Triangle, 0.02f, 0.05f, 0.0f, 220.0f);
        up.tone(0.2f, 0.22f, 233.0f, 0.5f, ClipSynth::Wave::Triangle, 0.02f, 0.08f, 0.0f, 277.0f);
        bank.add(up.finish("greetUp", 0.5f));
        ClipSynth down(0.45f);
        down.tone(0.0f, 0.18f, 262.0f, 0.5f, ClipSynth::Wave::Triangle, 0.02f, 0.05f, 0.0f, 247.0f);
        down.tone(0.22f, 0.2f, 220.0f, 0.5f, ClipSynth::Wave::Triangle, 0.02f, 0.08f, 0.0f, 185.0f);
        bank.add(down.finish("greetDown", 0.5f));
    }
    return {bank.get("greetUp"), bank.get("greetDown")};
}

// The counter's side of the queue: the front spot before the till, the line along the counter
// towards the back of the shop, and the spots on the counter top where goods are laid (between
// the bag at the near end and the laptop).
CheckOutCounter& counterQueue(StoreContext& ctx) {
    World& world = ctx.world;
    Transform& counter = ctx.counter->transform();
    CheckOutCounter* checkout = ctx.counter->getComponent<CheckOutCounter>();
    if (!checkout) checkout = &ctx.counter->addComponent<CheckOutCounter>();
    if (checkout->queuPositions.empty())
        for (int i = 0; i < 5; ++i) {
            Transform& p = pivot(world, ("QueuePosition" + std::to_string(i)).c_str(),
                                 {-1.05f, 0.0f, -0.6f + 0.9f * float(i)}, counter);
            p.setLocalEulerAngles({0.0f, i == 0 ? 90.0f : 180.0f, 0.0f});
            checkout->queuPositions.emplace_back(p);
        }
    if (checkout->itemsPositions.empty())
        for (int i = 0; i < 6; ++i) {
            Transform& p = pivot(world, ("ItemSpot" + std::to_string(i)).c_str(),
                                 {-0.25f, 1.06f, -0.95f + 0.26f * float(i)}, counter);
            checkout->itemsPositions.emplace_back(p);
        }
    return *checkout;
}

// The walkable mesh: the ground and the shop floor, with every fixed box collider above them
// (walls, glass front, shelves, counter, sign, bin) carved out. The doorway's own blocker and
// anything that moves are left out; the doors open for customers (see CustomerDoorman).
void navMeshSources(StoreContext& ctx) {
    World& world = ctx.world;
    const BoxCollider* doorway = ctx.doors ? ctx.doors->gameObject().getComponent<BoxCollider>() : nullptr;
    std::vector<GameObject*> floors;
    for (Transform* root : {ctx.outside, ctx.store})
        if (root)
            if (Transform* f = root->find(root == ctx.outside ? "Ground" : "Floor"))
                floors.push_back(&f->gameObject());
    for (GameObject* floor : floors) {
        NavMeshSource& source = floor->addComponent<NavMeshSource>();
        source.kind = NavMeshSourceKind::Walkable;
        source.size = Vec3(1.0f); // the floors are unit boxes scaled to size
        if (const BoxCollider* box = floor->getComponent<BoxCollider>()) {
            source.center = box->center;
            source.size = box->size;
        }
    }
    for (Transform* root : {ctx.outside, ctx.store}) {
        if (!root) continue;
        root->gameObject().forEachInTree(false, [&](GameObject& o) {
            const BoxCollider* box = o.getComponent<BoxCollider>();
            if (!box || box == doorway || box->isTrigger) return;
            if (o.getComponent<Rigidbody>() || o.getComponent<MyRigidbody>()) return;
            for (GameObject* floor : floors)
                if (floor == &o) return;
            NavMeshSource& source = o.addComponent<NavMeshSource>();
            source.kind = NavMeshSourceKind::Obstacle;
            source.center = box->center;
            source.size = box->size;
        });
    }
    world.system<Navigation>().bake();
}

} // namespace

void buildStoreCustomers(StoreContext& ctx) {
    World& world = ctx.world;
    navMeshSources(ctx);
    CheckOutCounter& checkout = counterQueue(ctx);
    (void)checkout;

    // Customers' bodies stop the player only: boxes, goods and one another pass through them.
    const int customerLayer = world.layers().nameToLayer(GameLayers::Customer);
    for (int layer = 0; layer < 32; ++layer)
        world.system<Physics>().ignoreLayerCollision(customerLayer, layer);

    GameObject& pool = world.createObject("Customers");
    CustomerManger& spawner = pool.addComponent<CustomerManger>();
    const std::vector<ClipRef> voice = customerVoice(world);
    for (const CustomerLook& look : kLooks)
        spawner.customerTemplates.emplace_back(customerTemplate(world, look, voice));
    // On the pavement either side of the entrance and by the car park, facing the shop.
    const Vec3 spawnPoints[] = {{-11.0f, 0, -1.8f}, {11.0f, 0, -1.8f}, {-7.0f, 0, -4.6f}, {8.0f, 0, -4.6f}};
    for (size_t i = 0; i < std::size(spawnPoints); ++i) {
        GameObject& point = world.createObject("CustomerSpawn" + std::to_string(i), ctx.outside);
        point.transform().setPosition(spawnPoints[i]);
        spawner.customerSpawnPoints.emplace_back(point.transform());
    }
    if (ctx.doors) {
        CustomerDoorman& doorman = ctx.doors->gameObject().addComponent<CustomerDoorman>();
        doorman.doors = *ctx.doors;
        doorman.customerManger = spawner;
    }
}
