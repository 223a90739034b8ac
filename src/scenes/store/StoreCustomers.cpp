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
#include "props/PersonFigure.h"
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

// A shopper: how it looks and how fast it walks.
struct CustomerLook {
    PersonLook person;
    float speed; // walking speed, m/s
};

using personfigure::look;

// Heights from 1.6 to 1.93 m, slim to broad, six skin tones, five ways of wearing the hair.
const CustomerLook kLooks[] = {
    {look("ShopperRed", 1.0f, 1.0f, 0xe8b796, 0x3b2a1e, HairStyle::Short, 0xc0392b, 0x2c3e50, 0x1d1d1d,
          false),
     1.45f},
    {look("ShopperTeal", 1.06f, 1.12f, 0xa0704f, 0x111111, HairStyle::Short, 0x16a085, 0x5d4037, 0x6d4c41,
          true),
     1.55f},
    {look("ShopperYellow", 0.93f, 0.92f, 0xf2cfb3, 0xc79a4b, HairStyle::Long, 0xf1c40f, 0x34495e, 0xeeeeee,
          false),
     1.35f},
    {look("ShopperPurple", 1.02f, 0.96f, 0x6b4630, 0x1a1a1a, HairStyle::Bun, 0x8e44ad, 0x95a5a6, 0x263238,
          true),
     1.5f},
    {look("ShopperBlue", 0.97f, 1.05f, 0xd9a47e, 0x7b4a2a, HairStyle::Cap, 0x2e86de, 0x3e2723, 0x424242,
          false, 0xe74c3c),
     1.4f},
    {look("ShopperGreen", 1.09f, 1.18f, 0xc68863, 0x9e9e9e, HairStyle::Bald, 0x6ab04c, 0x222f3e, 0x5d4037,
          true),
     1.6f},
    {look("ShopperOrange", 0.95f, 0.94f, 0x8d5a3b, 0x2a1a12, HairStyle::Long, 0xe67e22, 0x1b2631, 0xf5f5f5,
          true),
     1.42f},
    {look("ShopperGrey", 1.04f, 1.08f, 0xf0c8a8, 0xb08850, HairStyle::Short, 0x7f8c8d, 0x1a237e, 0x3e2723,
          true),
     1.52f},
    {look("ShopperPink", 0.92f, 0.9f, 0xe0ac84, 0x5b3a29, HairStyle::Bun, 0xe91e63, 0xeceff1, 0xd7ccc8,
          false),
     1.38f},
    {look("ShopperNavy", 1.07f, 1.1f, 0x5a3a26, 0x0d0d0d, HairStyle::Cap, 0x1f3a5f, 0x8d6e63, 0xffffff, false,
          0xf1c40f),
     1.58f},
    {look("ShopperWhite", 0.99f, 1.0f, 0xc99a74, 0x6d4c41, HairStyle::Long, 0xf4f4f0, 0x4e342e, 0x212121,
          true),
     1.46f},
    {look("ShopperOlive", 1.01f, 1.15f, 0xeec1a0, 0xd4d4d4, HairStyle::Bald, 0x6b7a3a, 0x37474f, 0x4e342e,
          false),
     1.36f},
};

GameObject& shape(World& world, PrimitiveType type, const char* name, Color color, Vec3 position, Vec3 scale,
                  Transform& parent, Vec3 euler = Vec3(0.0f)) {
    GameObject& o = props::primitive(world, type, name, color, &parent);
    o.transform().setLocalPosition(position);
    o.transform().setLocalScale(scale);
    if (euler != Vec3(0.0f)) o.transform().setLocalEulerAngles(euler);
    return o;
}

Transform& pivot(World& world, const char* name, Vec3 position, Transform& parent) {
    GameObject& o = world.createObject(name, &parent);
    o.transform().setLocalPosition(position);
    return o.transform();
}

// A red shopping basket: an open tub of four sides on a floor, hanging from its grip.
GameObject& shoppingBasket(World& world, Transform& hand) {
    const Color red = Color::fromHex(0xd63031), grip = Color::fromHex(0x2d3436);
    GameObject& basket = world.createObject("Basket", &hand);
    basket.transform().setLocalPosition({0.0f, -0.1f, 0.0f});
    Transform& b = basket.transform();
    shape(world, PrimitiveType::Box, "Floor", red, {0, -0.2f, 0}, {0.24f, 0.015f, 0.34f}, b);
    for (float side : {-1.0f, 1.0f}) {
        shape(world, PrimitiveType::Box, "Side", red, {0.12f * side, -0.13f, 0}, {0.015f, 0.15f, 0.34f}, b);
        shape(world, PrimitiveType::Box, "End", red, {0, -0.13f, 0.17f * side}, {0.24f, 0.15f, 0.015f}, b);
    }
    shape(world, PrimitiveType::Box, "Grip", grip, {0, 0.0f, 0}, {0.03f, 0.03f, 0.16f}, b);
    shape(world, PrimitiveType::Box, "Handle", grip, {0, -0.03f, 0}, {0.2f, 0.012f, 0.012f}, b);
    basket.setActive(false);
    return basket;
}

// A shopper of segments standing on its origin, facing +Z, posed by its figure component.
GameObject& customerTemplate(World& world, const CustomerLook& look, const std::vector<ClipRef>& voice) {
    GameObject& root = world.createPrototype(look.person.name);
    const PersonRig rig = personfigure::build(world, look.person, root.transform());
    Transform& body = *rig.body;

    // The basket in the left hand while shopping; cash or a card in the right while paying.
    GameObject& basket = shoppingBasket(world, *rig.hand[0]);
    GameObject& cash = shape(world, PrimitiveType::Box, "Cash", Color::fromHex(0x55a15a),
                             {0.0f, -0.09f, 0.03f}, {0.015f, 0.08f, 0.15f}, *rig.hand[1]);
    GameObject& card = shape(world, PrimitiveType::Box, "Card", Color::fromHex(0x1e5aa8),
                             {0.0f, -0.09f, 0.03f}, {0.006f, 0.055f, 0.085f}, *rig.hand[1]);
    cash.setActive(false);
    card.setActive(false);
    Transform& handTarget = pivot(world, "PayHand", {0.16f, 1.24f, 0.44f}, body);
    Transform& carry = pivot(world, "ItemsPosition", {-0.25f, 0.25f, 0.1f}, body);

    NavMeshAgent& agent = root.addComponent<NavMeshAgent>();
    agent.speed = look.speed;
    agent.acceleration = 6.0f;
    agent.angularSpeed = 300.0f;
    agent.stoppingDistance = 0.25f;
    agent.radius = 0.3f;
    agent.height = 1.8f * look.person.height;
    Animator& animator = root.addComponent<Animator>();
    animator.bobHeight = 0.0f; // the figure lowers its hips itself, in step with its feet
    IKController& ik = root.addComponent<IKController>();
    AudioSource& voiceSource = root.addComponent<AudioSource>();
    voiceSource.volume = 0.6f;

    addWalkerBody(world, root, agent);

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

    CustomerFigure& figure = personfigure::animate(root, rig);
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
// (walls, glass front, shelves, counter, sign, bin) carved out. The entrance (its blocker and its
// two leaves) and anything that moves are left out; the doors open for customers (see
// CustomerDoorman).
void navMeshSources(StoreContext& ctx) {
    World& world = ctx.world;
    const Transform* entrance = ctx.doors ? &ctx.doors->transform() : nullptr;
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
            if (!box || box->isTrigger) return;
            if (entrance && o.transform().isChildOf(*entrance)) return;
            // A hinged door swings out of the way; a piece with its own source was given it where built.
            if (o.getComponent<Door>() || o.getComponent<NavMeshSource>()) return;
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

void addWalkerBody(World& world, GameObject& root, const NavMeshAgent& agent) {
    CapsuleCollider& body = root.addComponent<CapsuleCollider>();
    body.radius = agent.radius;
    body.height = agent.height;
    body.center = Vec3(0.0f, agent.height * 0.5f, 0.0f);
    root.setLayer(world.layers().nameToLayer(GameLayers::Customer));
}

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
