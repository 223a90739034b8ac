// The ten levels. Each reads as what the player does, in order, with the way there along the
// streets; the cut-scene after each task shows what came of it. Truck levels start beside the
// truck in the depot; the trash levels (4, 7 and 9) are played on foot.
#include "levels/LevelBook.h"

#include "levels/Town.h"

#include <string>
#include <utility>

using namespace town;

namespace levelbook {
namespace {

// ---- How tasks are written ------------------------------------------------------------------

// A cut-scene camera that drifts past `at` from its left to its right, `back` metres away.
void sweepPast(LevelTaskDescription& t, Vec3 at, float yaw, float back = 11.0f, float height = 4.5f) {
    const float r = yaw * math::kDegToRad;
    const Vec3 ahead{std::sin(r), 0.0f, std::cos(r)};
    const Vec3 right{ahead.z, 0.0f, -ahead.x};
    t.cameraFrom = at - ahead * back - right * 6.0f + Vec3(0, height, 0);
    t.cameraTo = at - ahead * back + right * 6.0f + Vec3(0, height - 1.0f, 0);
    t.cameraLooksAt = at + Vec3(0, 1.0f, 0);
}

LevelTaskDescription task(TaskKind kind, std::string text, Vec3 goal, std::vector<Vec3> route,
                          std::string caption, float seconds) {
    LevelTaskDescription t;
    t.kind = kind;
    t.text = std::move(text);
    t.goal = goal;
    t.route = std::move(route);
    t.cutSceneCaption = std::move(caption);
    t.cutSceneSeconds = seconds;
    sweepPast(t, goal, 0.0f);
    return t;
}

LevelTaskDescription walk(std::string text, Vec3 goal, std::vector<Vec3> route, std::string caption,
                          float seconds = 3.5f) {
    return task(TaskKind::Reach, std::move(text), goal, std::move(route), std::move(caption), seconds);
}

LevelTaskDescription getIn(std::string caption) {
    LevelTaskDescription t =
        task(TaskKind::EnterTruck, "Get into the truck", kDepotParking, {}, std::move(caption), 3.0f);
    sweepPast(t, kDepotParking, 180.0f, 8.0f, 3.5f); // inside the yard's north fence
    return t;
}

// A stop for the truck: `yaw` is the way the street runs there (0 along +Z, 90 along +X).
LevelTaskDescription stop(TaskKind kind, std::string text, Vec3 spot, float yaw, std::vector<Vec3> route,
                          std::string caption, float seconds = 4.0f) {
    LevelTaskDescription t = task(kind, std::move(text), spot, std::move(route), std::move(caption), seconds);
    t.goalRadius = 4.0f;
    t.goalYaw = yaw;
    sweepPast(t, spot, yaw + 90.0f);
    return t;
}

// A stop by bins on the kerb of a street along X, on its north (`binsSide` +1) or south (-1) side:
// the cut-scene drifts past over the road's far lane, looking at truck and bins, high enough to
// see the bins over the truck's bed that stands between. (From behind the bins it stood in the
// houses and the store that line the streets.)
LevelTaskDescription binStop(std::string text, Vec3 spot, float binsSide, std::vector<Vec3> route,
                             std::string caption) {
    LevelTaskDescription t =
        stop(TaskKind::LoadTruck, std::move(text), spot, 90.0f, std::move(route), std::move(caption));
    sweepPast(t, spot, binsSide > 0.0f ? 0.0f : 180.0f, 5.0f, 8.5f);
    return t;
}

// Emptying the truck at the depot's bay. The cut-scene looks on from over the yard's south fence,
// the truck in front and the skip it tips into behind the low wall (from behind the skip, the
// skip itself filled the picture).
LevelTaskDescription tipAtTheBay(std::string text, std::vector<Vec3> route, std::string caption,
                                 float seconds = 4.0f) {
    LevelTaskDescription t = stop(TaskKind::UnloadTruck, std::move(text), kTippingBay, 90.0f,
                                  std::move(route), std::move(caption), seconds);
    t.cameraFrom = kTippingBay + Vec3(8.0f, 6.0f, -7.0f);
    t.cameraTo = kTippingBay + Vec3(-6.0f, 5.5f, -7.0f);
    t.cameraLooksAt = kTippingBay + Vec3(0.0f, 1.0f, 3.0f);
    return t;
}

LevelTaskDescription collect(std::string text, Vec3 centre, int pieces, float spread, std::string caption) {
    LevelTaskDescription t =
        task(TaskKind::CollectTrash, std::move(text), centre, {}, std::move(caption), 4.0f);
    t.trashPieces = pieces;
    t.trashSpread = spread;
    sweepPast(t, centre, 30.0f, 12.0f, 6.0f);
    return t;
}

LevelTaskDescription dropAt(std::string text, Vec3 skip, float yaw) {
    // The last drop ends the level there and then, so this task has no cut-scene of its own.
    LevelTaskDescription t = task(TaskKind::DropBags, std::move(text), skip, {}, "", 0.0f);
    t.goalYaw = yaw;
    return t;
}

LevelDescription level(int number, std::string title, std::string story) {
    LevelDescription d;
    d.number = number;
    d.title = "Level " + std::to_string(number) + ": " + std::move(title);
    d.story = std::move(story);
    d.truckStart = kDepotParking;
    d.truckYaw = 180.0f;
    return d;
}

// Truck levels start beside the cab, looking at it.
LevelDescription truckLevel(int number, std::string title, std::string story) {
    LevelDescription d = level(number, std::move(title), std::move(story));
    d.start = kDepotParking + Vec3(6.0f, 0.0f, 1.5f);
    d.startYaw = -117.0f;
    return d;
}

// On foot from the store's front, on the road side of the street lamps, far enough back from the
// one east of the door's line (at x -18) that it stands in the view along the street, not in the
// player's face.
LevelDescription walkingLevel(int number, std::string title, std::string story, float yaw) {
    LevelDescription d = level(number, std::move(title), std::move(story));
    d.start = {-23.0f, 0.0f, 5.4f};
    d.startYaw = yaw;
    return d;
}

// ---- The town's people ------------------------------------------------------------------------

// The foreman waits by his office door, turned towards the yard.
LevelPerson foreman() {
    return LevelPerson{"Foreman", kDepotOffice + Vec3(1.8f, 0.0f, 0.4f), 200.0f, {}, 0.0f};
}

// Folk out on Main Street's pavements, clear of the ways the levels walk and drive: an old man
// ambling up and down by the west end, a commuter striding past the shops on the south side and
// a student on the north side behind the street lamps.
std::vector<LevelPerson> mainStreetFolk() {
    return {
        LevelPerson{
            "Pensioner", {-56.0f, 0.0f, -7.5f}, 90.0f, {{-56.0f, 0.0f, -7.5f}, {-42.0f, 0.0f, -7.5f}}, 1.0f},
        LevelPerson{
            "Commuter", {30.0f, 0.0f, -6.8f}, 270.0f, {{30.0f, 0.0f, -6.8f}, {4.0f, 0.0f, -6.8f}}, 1.6f},
        LevelPerson{"Student", {2.0f, 0.0f, 8.4f}, 90.0f, {{2.0f, 0.0f, 8.4f}, {28.0f, 0.0f, 8.4f}}, 1.3f},
    };
}

// The foreman at the depot (but on his day off sick) and the folk in town.
void people(LevelDescription& d, bool foremanAtWork = true) {
    if (foremanAtWork) d.people.push_back(foreman());
    for (LevelPerson& person : mainStreetFolk())
        d.people.push_back(std::move(person));
}

// ---- The ways through town (points on the streets, in driving order) -------------------------

// Out of the depot, down Lake Road and right into Main Street.
const std::vector<Vec3> kDepotToMainStreet = {{40, 0, 60}, {40, 0, 8}, {35, 0, 2}};
// Out of the depot, down Lake Road past the water.
const std::vector<Vec3> kDepotToLakeside = {{40, 0, 60}, {39, 0, 2}};
// From Main Street round by West Road and North Lane, back in through the gate to the bay.
const std::vector<Vec3> kMainStreetToBay = {{-52, 0, 2}, {-58, 0, 8}, {-58, 0, 46}, {-52, 0, 52},
                                            {32, 0, 52}, {40, 0, 57}, {41, 0, 62},  {37, 0, 66.5f}};
// From South Lane up West Road and along North Lane to the bay.
const std::vector<Vec3> kSouthLaneToBay = {{-52, 0, -62}, {-58, 0, -56}, {-58, 0, 46}, {-52, 0, 52},
                                           {32, 0, 52},   {40, 0, 57},   {41, 0, 62},  {37, 0, 66.5f}};

std::vector<LevelDescription> write() {
    std::vector<LevelDescription> book;

    LevelDescription one = walkingLevel(1, "New in town",
                                        "You have just taken the keeper's job at the little store on Main "
                                        "Street. The town depot wants a hand with its rounds: walk over and "
                                        "meet the foreman.",
                                        90.0f);
    one.tasks = {
        walk("Walk along Main Street to Lake Road", {36, 0, 6}, {},
             "Lake Road runs right along the water. Drivers, keep your wheels on the tarmac."),
        walk("Find the foreman's office in the depot", kDepotOffice,
             {{41, 0, 8}, {41, 0, 60}, {42, 0, 64}, {50, 0, 68}},
             "The foreman hands you the keys: the green truck is yours from tomorrow.", 4.0f),
    };
    // Along the far side of Lake Road, past the street tree on the corner rather than behind it.
    one.tasks[0].cameraFrom = {44, 5, -1};
    one.tasks[0].cameraTo = {46, 4, -7};
    one.tasks[0].cameraLooksAt = {60, 0, -30};
    people(one);
    book.push_back(one);

    LevelDescription two = truckLevel(2, "The first round",
                                      "Your first round: take the truck out of the depot, empty the bins "
                                      "behind the store and bring the load back to the tipping bay.");
    two.tasks = {
        getIn("The engine coughs into life."),
        binStop("Drive to the store and load its bins", kStoreBins, 1.0f, kDepotToMainStreet,
                "The store's bins go up into the truck."),
        tipAtTheBay("Take the load to the depot's tipping bay", kMainStreetToBay,
                    "The load slides into the bay's skip. First round done!"),
    };
    people(two);
    book.push_back(two);

    LevelDescription three = truckLevel(3, "Running on empty",
                                        "The truck was left with an empty tank. Fill it at the pump by the "
                                        "gate, clear the bins on Birch Row and be back at the bay "
                                        "before the inspector comes by.");
    three.timeLimit = 240.0f;
    three.tasks = {
        getIn("The fuel light blinks on the dashboard."),
        stop(TaskKind::RefillTruck, "Fill up at the pump by the gate", kFuelPump, 0.0f, {},
             "A full tank. Off you go."),
        binStop("Load the bins on Birch Row", kBirchRowBins, -1.0f, {{40, 0, 60}, {40, 0, 6}, {34, 0, -2}},
                "Birch Row's bins are empty again."),
        tipAtTheBay("Bring the load back to the tipping bay", kMainStreetToBay,
                    "Back before the inspector. Just in time!"),
    };
    people(three);
    book.push_back(three);

    LevelDescription four = walkingLevel(4, "Park clean-up",
                                         "After the weekend's fair the park is full of litter. Take a "
                                         "basket, pick up every piece and bag it for the skip by the gate.",
                                         225.0f);
    four.tasks = {
        walk("Cross Main Street to the park gate", kParkGate + Vec3(0, 0, -0.5f), {},
             "The lawn is strewn with wrappers and cans."),
        collect("Take the basket and pick up the litter on the lawn", {-40, 0, -24}, 10, 6.0f,
                "Every five pieces fill a bag. Two bags wait by the path."),
        dropAt("Carry the bags to the skip by the gate", kParkSkip, 90.0f),
    };
    // At the gate the camera turns to the litter on the lawn (looking on from the street, the
    // shot showed the store across it).
    sweepPast(four.tasks[0], four.tasks[1].goal, 180.0f, 9.0f, 3.5f);
    // From the gate's side: from the south-west the park tree by the path stood right in the shot.
    sweepPast(four.tasks[1], four.tasks[1].goal, 180.0f, 12.0f, 6.0f);
    people(four);
    book.push_back(four);

    LevelDescription five = truckLevel(5, "Rush hour",
                                       "Both Birch Row and the store have full bins and the traffic "
                                       "starts soon. Clear both and get back to the depot in time.");
    five.timeLimit = 240.0f;
    five.tasks = {
        getIn("Four minutes before the streets fill up."),
        binStop("Load the bins on Birch Row", kBirchRowBins, -1.0f, {{40, 0, 60}, {40, 0, 6}, {34, 0, -2}},
                "One street done."),
        binStop("Now the store's bins, further along Main Street", kStoreBins, 1.0f, {{2, 0, -2}, {-8, 0, 2}},
                "The store's bins are empty too."),
        tipAtTheBay("Empty the truck at the tipping bay", kMainStreetToBay,
                    "Back before the rush. Well driven!"),
    };
    people(five);
    book.push_back(five);

    LevelDescription six = truckLevel(6, "Along the lake",
                                      "The bins by the lake and on South Lane are overflowing. Lake Road "
                                      "runs right along the water: one slip and the truck is in the lake.");
    six.tasks = {
        getIn("Take it slowly on Lake Road."),
        stop(TaskKind::LoadTruck, "Load the bins by the lake", kLakeBins, 0.0f, kDepotToLakeside,
             "The lake bins are empty. Ducks approve."),
        binStop("Load the bins on South Lane", kSouthLaneBins, 1.0f, {{38, 0, -54}, {32, 0, -62}},
                "South Lane is clear."),
        tipAtTheBay("Bring the load back to the tipping bay", kSouthLaneToBay, "A heavy load, safely home."),
    };
    // From the town side, at the truck and the bins with the water behind them (looking out over
    // the lake, the bins were under the picture's lower edge).
    six.tasks[1].cameraFrom = {30, 6, -22};
    six.tasks[1].cameraTo = {30, 5, -46};
    six.tasks[1].cameraLooksAt = {38, 0.5f, -34};
    people(six);
    book.push_back(six);

    LevelDescription seven = walkingLevel(7, "Lakeside litter",
                                          "Picnickers left the meadow by the lake in a mess. Gather the "
                                          "litter before the evening walkers arrive, and mind the water's "
                                          "edge.",
                                          90.0f);
    seven.start = {36, 0, 6};
    seven.timeLimit = 300.0f;
    seven.tasks = {
        walk("Cross Lake Road to the meadow", {50, 0, 8}, {},
             "Cans by the water, wrappers under the tables."),
        collect("Take the basket and pick up the litter on the meadow", {64, 0, 2}, 15, 6.0f,
                "Three full bags. Not a can left by the water."),
        dropAt("Carry the bags to the skip at the meadow's edge", kMeadowSkip, 90.0f),
    };
    // From the road's side, over the litter towards the water.
    sweepPast(seven.tasks[0], seven.tasks[1].goal, 90.0f, 9.0f, 3.5f);
    people(seven);
    book.push_back(seven);

    LevelDescription eight = truckLevel(8, "Recycling day",
                                        "It is recycling day: fill up, collect the bins on Maple Row and "
                                        "at the store, then bring everything to the bay.");
    eight.tasks = {
        getIn("A long round today."),
        stop(TaskKind::RefillTruck, "Fill up at the pump by the gate", kFuelPump, 0.0f, {},
             "Full tank, long day ahead."),
        binStop("Load the bins on Maple Row", kMapleRowBins, 1.0f, {{40, 0, 60}, {34, 0, 56}},
                "Maple Row sorted its bottles nicely."),
        binStop("Load the store's bins on Main Street", kStoreBins, 1.0f,
                {{-52, 0, 56}, {-60, 0, 50}, {-60, 0, 8}, {-54, 0, 2}}, "The store's cardboard is on board."),
        tipAtTheBay("Take it all to the tipping bay", {{34, 0, 2}, {41, 0, 8}, {41, 0, 62}, {37, 0, 66.5f}},
                    "Recycling day done."),
    };
    people(eight);
    book.push_back(eight);

    LevelDescription nine = walkingLevel(9, "Market day",
                                         "The market packed up and left its square covered in rubbish. Clean "
                                         "it before the shops close.",
                                         140.0f);
    nine.timeLimit = 240.0f;
    nine.tasks = {
        walk("Cross Main Street to the market square", {-7, 0, -8.5f}, {}, "What a mess the stalls left."),
        collect("Take the basket and pick up the rubbish between the stalls", {-7, 0, -18.5f}, 15, 3.5f,
                "The square is spotless again."),
        dropAt("Carry the bags to the skip by the pavement", kMarketSkip, 90.0f),
    };
    // From the pavement, over the stalls' awnings down into the square's rubbish.
    sweepPast(nine.tasks[0], nine.tasks[1].goal, 180.0f, 8.0f, 5.0f);
    people(nine);
    book.push_back(nine);

    LevelDescription ten = truckLevel(10, "The big round",
                                      "The foreman is off sick, and the whole round is yours: fill up, "
                                      "clear the lake bins and South Lane, and be back at the bay in five "
                                      "minutes.");
    ten.timeLimit = 300.0f;
    ten.tasks = {
        getIn("The whole town is counting on you."),
        stop(TaskKind::RefillTruck, "Fill up at the pump by the gate", kFuelPump, 0.0f, {}, "Tank full."),
        stop(TaskKind::LoadTruck, "Load the bins by the lake", kLakeBins, 0.0f, kDepotToLakeside,
             "Lake bins done."),
        binStop("Load the bins on South Lane", kSouthLaneBins, 1.0f, {{38, 0, -54}, {32, 0, -62}},
                "South Lane done."),
        tipAtTheBay("Bring the load to the tipping bay", kSouthLaneToBay,
                    "The foreman will hear of this. The town is clean!", 5.0f),
    };
    people(ten, false); // "The foreman is off sick"
    book.push_back(ten);
    return book;
}

} // namespace

const std::vector<LevelDescription>& levels() {
    static const std::vector<LevelDescription> book = write();
    return book;
}

} // namespace levelbook
