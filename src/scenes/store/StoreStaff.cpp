// The staff: the cashier's and the stocker's figures (shoppers' bodies in the store's uniform with
// a name tag), their places (the till and the spot beside it, the stock corner by the back), the
// roster that hires them, and the wages line on the day-end screen.
#include "cleaning/DustBin.h"
#include "core/Interactor.h"
#include "growth/StoreLevel.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/ui/Label.h"
#include "props/PersonFigure.h"
#include "scenes/store/StoreAreas.h"
#include "scenes/store/StorePaths.h"
#include "staff/Cashier.h"
#include "staff/NameTag.h"
#include "staff/StaffPage.h"
#include "staff/StaffRoster.h"
#include "staff/StaffWalk.h"
#include "staff/Stocker.h"
#include "staff/WagesLine.h"
#include "store/CheckOutCounter.h"
#include "store/CustomerFigure.h"
#include "store/Doors.h"
#include "store/PaymentManager.h"

namespace {

using namespace storescene;

const Color kUniform = Color::fromHex(0x1f6f8b); // the store's teal, as on the name tags

PersonLook staffLook(const char* name, float height, uint32_t skin, uint32_t hair, HairStyle style) {
    PersonLook look;
    look.name = name;
    look.height = height;
    look.build = 1.02f;
    look.skin = Color::fromHex(skin);
    look.hair = Color::fromHex(hair);
    look.hairStyle = style;
    look.shirt = kUniform;
    look.trousers = Color::fromHex(0x1c2833);
    look.shoes = Color::fromHex(0x111111);
    look.longSleeves = false;
    look.hat = kUniform;
    return look;
}

Transform& spot(World& world, const char* name, Vec3 local, float yaw, Transform* parent) {
    GameObject& o = world.createObject(name, parent);
    o.transform().setLocalPosition(local);
    o.transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
    return o.transform();
}

// A figure of the customers' kind that walks with StaffWalk: the uniform, a white collar, the name
// tag on the chest, and the agent in the customers' crowd.
GameObject& staffFigure(World& world, const PersonLook& look, Transform* player, Doors* entrance) {
    GameObject& root = world.createPrototype(look.name);
    const PersonRig rig = personfigure::build(world, look, root.transform());
    props::block(world, "Collar", {0.0f, 0.43f, 0.0f}, {0.2f, 0.03f, 0.17f}, Color::white(), rig.spine);
    GameObject& badge =
        props::block(world, "NameTag", {0.075f, 0.33f, 0.118f}, {0.11f, 0.045f, 0.008f}, kUniform, rig.spine);
    NameTag& tag = root.addComponent<NameTag>();
    tag.badge = *badge.getComponent<MeshRenderer>();

    NavMeshAgent& agent = root.addComponent<NavMeshAgent>();
    agent.speed = 1.6f;
    agent.acceleration = 6.0f;
    agent.angularSpeed = 300.0f;
    agent.stoppingDistance = 0.25f;
    agent.radius = 0.3f;
    agent.height = 1.8f * look.height;
    Animator& animator = root.addComponent<Animator>();
    animator.bobHeight = 0.0f;
    addWalkerBody(world, root, agent);

    StaffWalk& walk = root.addComponent<StaffWalk>();
    walk.navAgent = agent;
    walk.animator = animator;
    if (player) walk.player = *player;
    if (entrance) walk.entrance = *entrance;

    CustomerFigure& figure = root.addComponent<CustomerFigure>();
    figure.hips = *rig.hips;
    figure.spine = *rig.spine;
    figure.head = *rig.neck;
    figure.leftLeg = *rig.thigh[0];
    figure.leftKnee = *rig.shin[0];
    figure.leftFoot = *rig.foot[0];
    figure.rightLeg = *rig.thigh[1];
    figure.rightKnee = *rig.shin[1];
    figure.rightFoot = *rig.foot[1];
    figure.leftArm = *rig.upperArm[0];
    figure.leftElbow = *rig.forearm[0];
    figure.leftHand = *rig.hand[0];
    figure.rightArm = *rig.upperArm[1];
    figure.rightElbow = *rig.forearm[1];
    figure.rightHand = *rig.hand[1];
    figure.ankleHeight = personfigure::kAnkleHeight;
    figure.animator = animator;
    return root;
}

} // namespace

void buildStoreStaff(StoreContext& ctx) {
    World& world = ctx.world;
    Transform* player = ctx.interactor ? &ctx.interactor->transform() : nullptr;
    GameObject& staff = world.createObject("Staff", ctx.store);
    Transform& places = staff.transform();

    // The till behind the counter, facing the queue, and the spot beside it the cashier steps to
    // while the player holds the counter; the stock corner at the back right, by the staff door.
    Transform& counter = ctx.counter->transform();
    Transform& till = spot(world, "CashierPost", {0.85f, 0.0f, -0.5f}, -90.0f, &counter);
    Transform& aside = spot(world, "CashierAside", {1.7f, 0.0f, 1.3f}, -90.0f, &counter);
    Transform& rest = spot(world, "StockCorner", {6.0f, 0.0f, 8.2f}, -90.0f, &places);
    Transform& door = spot(world, "StaffDoor", {6.6f, 0.0f, 9.6f}, -90.0f, &places);

    GameObject& cashierFigure = staffFigure(
        world, staffLook("CashierFigure", 1.0f, 0xc68863, 0x2a1a12, HairStyle::Bun), player, ctx.doors);
    Cashier& cashier = cashierFigure.addComponent<Cashier>();
    cashier.counter = *ctx.counter->getComponent<CheckOutCounter>();
    if (PaymentManager* terminal = world.findFirst<PaymentManager>(true)) cashier.terminal = *terminal;
    cashier.walk = *cashierFigure.getComponent<StaffWalk>();
    cashier.post = till;
    cashier.aside = aside;

    GameObject& stockerFigure = staffFigure(
        world, staffLook("StockerFigure", 1.05f, 0xf0c8a8, 0x5b3a29, HairStyle::Cap), player, ctx.doors);
    // The stocker's hands: a carry point before its chest, an interactor no input drives.
    GameObject& carry = world.createObject("CarryPoint", &stockerFigure.transform());
    carry.transform().setLocalPosition({0.0f, 1.4f, 0.35f});
    Interactor& hands = stockerFigure.addComponent<Interactor>();
    hands.staffHands = true;
    hands.pickUpPoint = carry.transform();
    Stocker& stocker = stockerFigure.addComponent<Stocker>();
    stocker.hands = hands;
    stocker.walk = *stockerFigure.getComponent<StaffWalk>();
    if (ctx.bin) stocker.bin = *ctx.bin->getComponent<DustBin>();
    stocker.restSpot = rest;

    StaffRoster& roster = staff.addComponent<StaffRoster>();
    roster.cashierTemplate = cashierFigure;
    roster.stockerTemplate = stockerFigure;
    roster.staffDoor = door;
    if (StoreLevel* level = world.findFirst<StoreLevel>(true)) roster.storeLevel = *level;

    if (GameObject* wages = world.find(std::string(storepath::kDayEndPanel) + "/WagesValue")) {
        WagesLine& line = wages->addComponent<WagesLine>();
        line.wagesText = *wages->getComponent<Label>();
        line.roster = roster;
    }
    if (StaffPage* page = world.findFirst<StaffPage>(true)) page->roster = roster;
}
