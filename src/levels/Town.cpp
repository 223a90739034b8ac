#include "levels/Town.h"

#include "levels/WaterSurface.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/ui/TextTexture.h"
#include "platform/ui/UiSystem.h"
#include "props/SurfaceTextures.h"
#include "props/TownProps.h"
#include "scenekit/SceneKit.h"
#include "vehicle/Finish.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace storescene;

namespace town {
namespace {

// One repeat of `surface` every `metres` across a block's two largest sides.
void dress(GameObject& o, Surface surface, float metres) {
    MeshRenderer* renderer = o.getComponent<MeshRenderer>();
    if (!renderer) return;
    const Vec3 s = o.transform().lossyScale();
    float sides[3] = {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
    std::sort(sides, sides + 3);
    Material& m = renderer->material();
    m.setMainTexture(surfaces::texture(surface));
    m.mainTextureScale = {std::max(1.0f, sides[2] / metres), std::max(1.0f, sides[1] / metres)};
}

// A flat strip lying on the ground between two corners (x, z), `lift` above it so strips laid
// later draw over earlier ones.
GameObject& strip(World& world, const std::string& name, Vec2 min, Vec2 max, float lift, Color color,
                  Transform* parent) {
    const Vec2 size = max - min;
    const Vec2 mid = (min + max) * 0.5f;
    return props::block(world, name, {mid.x, lift, mid.y}, {size.x, 0.01f, size.y}, color, parent);
}

const Color kAsphalt = Color::fromHex(0x3a3e44);
const Color kPaving = Color::fromHex(0x9a9a94);
const Color kLine = Color::fromHex(0xf2f2ea);

// A street along x (or along z when `alongZ`) at `at`, from `from` to `to`, with its dashed
// middle line.
void road(World& world, const std::string& name, float at, float from, float to, bool alongZ, Transform* t) {
    const float half = kRoadWidth * 0.5f;
    // Roads along z lie a hair higher, so crossings do not flicker.
    GameObject& surface = alongZ
                              ? strip(world, name, {at - half, from}, {at + half, to}, 0.0075f, kAsphalt, t)
                              : strip(world, name, {from, at - half}, {to, at + half}, 0.006f, kAsphalt, t);
    dress(surface, Surface::Asphalt, 3.0f);
    int n = 0;
    for (float s = from + 3.0f; s + 2.0f < to; s += 6.0f, ++n) {
        const std::string dash = name + "Line" + std::to_string(n);
        if (alongZ)
            strip(world, dash, {at - 0.07f, s}, {at + 0.07f, s + 2.5f}, 0.012f, kLine, t);
        else
            strip(world, dash, {s, at - 0.07f}, {s + 2.5f, at + 0.07f}, 0.012f, kLine, t);
    }
}

// A house: walls under a pitched roof with its ridge along x, a framed door on a step and two
// framed windows with sills, facing `facing` (+1 looks along +Z, -1 along -Z).
void house(World& world, const std::string& name, Vec3 at, Vec3 size, Color walls, float facing,
           Transform* parent) {
    GameObject& root = world.createObject(name, parent);
    root.transform().setPosition(at);
    Transform* t = &root.transform();
    GameObject& body = solid(world, "Walls", {0, size.y * 0.5f, 0}, size, walls, t);
    dress(body, Surface::Plaster, 2.5f);
    const Color roof = Color::fromHex(0x5a3d33), frame = Color::fromHex(0xf2efe6),
                glass = Color::fromHex(0x2b3a46);
    // Two slopes meeting at the ridge, the gable ends filled with the wall's colour.
    const float pitch = 32.0f, halfDepth = size.z * 0.5f + 0.3f;
    const float slope = halfDepth / std::cos(glm::radians(pitch)),
                rise = halfDepth * std::tan(glm::radians(pitch));
    for (float side : {-1.0f, 1.0f})
        props::block(world, side < 0 ? "RoofFront" : "RoofBack",
                     {0, size.y + rise * 0.5f, side * halfDepth * 0.5f}, {size.x + 0.6f, 0.14f, slope}, roof,
                     t)
            .transform()
            .setLocalEulerAngles({side * pitch, 0, 0});
    for (int step = 0; step < 3; ++step) {
        const float k = 1.0f - float(step) / 3.0f;
        props::block(world, "Gable" + std::to_string(step),
                     {0, size.y + rise * (float(step) + 0.5f) / 3.0f, 0},
                     {size.x - 0.02f, rise / 3.0f, size.z * k}, walls, t);
    }
    props::block(world, "Ridge", {0, size.y + rise + 0.05f, 0}, {size.x + 0.7f, 0.12f, 0.2f},
                 Color::fromHex(0x3f2a23), t);
    props::block(world, "Chimney", {size.x * 0.3f, size.y + rise * 0.9f, -0.4f}, {0.5f, rise * 0.9f, 0.5f},
                 Color::fromHex(0x7a4b3a), t);

    const float front = facing * (size.z * 0.5f + 0.02f);
    props::block(world, "DoorFrame", {size.x * 0.25f, 1.15f, front}, {1.2f, 2.35f, 0.06f}, frame, t);
    props::block(world, "Door", {size.x * 0.25f, 1.1f, front + facing * 0.02f}, {1.0f, 2.2f, 0.06f},
                 Color::fromHex(0x4a3326), t);
    props::block(world, "Knob", {size.x * 0.25f + 0.35f, 1.05f, front + facing * 0.06f},
                 {0.07f, 0.07f, 0.04f}, Color::fromHex(0xc9a84a), t);
    props::block(world, "Step", {size.x * 0.25f, 0.08f, front + facing * 0.3f}, {1.4f, 0.16f, 0.5f},
                 Color::fromHex(0x9a9a94), t);
    for (int i = 0; i < 2; ++i) {
        const float x = -size.x * 0.2f + float(i) * 0.1f * size.x - 0.6f;
        const std::string n = "Window" + std::to_string(i);
        props::block(world, n + "Frame", {x, size.y * 0.6f, front}, {1.36f, 1.16f, 0.06f}, frame, t);
        props::block(world, n, {x, size.y * 0.6f, front + facing * 0.02f}, {1.2f, 1.0f, 0.06f}, glass, t)
            .getComponent<MeshRenderer>()
            ->material()
            .setEmission(Color{0.04f, 0.06f, 0.08f, 1.0f});
        props::block(world, n + "Bar", {x, size.y * 0.6f, front + facing * 0.05f}, {0.05f, 1.0f, 0.03f},
                     frame, t);
        props::block(world, n + "Sill", {x, size.y * 0.6f - 0.6f, front + facing * 0.08f},
                     {1.5f, 0.07f, 0.18f}, frame, t);
    }
}

// Wheelie bins on the kerb beside a truck spot; they face the road.
void bins(World& world, const std::string& name, Vec3 spot, float side, bool alongZ, Transform* parent) {
    GameObject& root = world.createObject(name, parent);
    Transform* t = &root.transform();
    const Color colours[] = {Color::fromHex(0x2f6b3a), Color::fromHex(0x2f4f8b), Color::fromHex(0x6b6f73)};
    for (int i = 0; i < 3; ++i) {
        const float along = (float(i) - 1.0f) * 0.9f;
        const Vec3 at = alongZ ? Vec3(spot.x + side * 3.6f, 0.0f, spot.z + along)
                               : Vec3(spot.x + along, 0.0f, spot.z + side * 3.6f);
        GameObject& bin = solid(world, "Bin" + std::to_string(i), at + Vec3(0, 0.55f, 0), {0.7f, 1.1f, 0.7f},
                                colours[i], t);
        props::block(world, "Lid", {0, 0.52f, 0}, {1.06f, 0.06f, 1.08f}, Color::fromHex(0x222428),
                     &bin.transform());
    }
}

void buildGround(World& world, Transform* t) {
    const Vec3 size = kGroundMax - kGroundMin;
    GameObject& ground = props::block(
        world, "Ground", {(kGroundMin.x + kGroundMax.x) * 0.5f, -0.1f, (kGroundMin.z + kGroundMax.z) * 0.5f},
        {size.x, 0.2f, size.z}, Color::fromHex(0x5b7a4a), t);
    ground.addComponent<BoxCollider>();
    // Walls nobody sees on every edge, and a hedge just inside them.
    auto wall = [&](const char* name, Vec3 centre, Vec3 extent) {
        GameObject& o = world.createObject(name, t);
        o.transform().setPosition(centre);
        o.addComponent<BoxCollider>().size = extent;
    };
    const float midX = (kGroundMin.x + kGroundMax.x) * 0.5f, midZ = (kGroundMin.z + kGroundMax.z) * 0.5f;
    wall("EdgeSouth", {midX, 3.0f, kGroundMin.z + 0.5f}, {size.x, 6.0f, 1.0f});
    wall("EdgeNorth", {midX, 3.0f, kGroundMax.z - 0.5f}, {size.x, 6.0f, 1.0f});
    wall("EdgeWest", {kGroundMin.x + 0.5f, 3.0f, midZ}, {1.0f, 6.0f, size.z});
    wall("EdgeEast", {kGroundMax.x - 0.5f, 3.0f, midZ}, {1.0f, 6.0f, size.z});
    const Color hedge = Color::fromHex(0x3e6b34);
    props::block(world, "HedgeSouth", {midX, 0.9f, kGroundMin.z + 1.5f}, {size.x, 1.8f, 1.0f}, hedge, t);
    props::block(world, "HedgeNorth", {midX, 0.9f, kGroundMax.z - 1.5f}, {size.x, 1.8f, 1.0f}, hedge, t);
    props::block(world, "HedgeWest", {kGroundMin.x + 1.5f, 0.9f, midZ}, {1.0f, 1.8f, size.z}, hedge, t);
    props::block(world, "HedgeEast", {kGroundMax.x - 1.5f, 0.9f, midZ}, {1.0f, 1.8f, size.z}, hedge, t);
    townprops::horizon(world, {midX, midZ}, {size.x * 0.5f, size.z * 0.5f}, t);
}

void buildStreets(World& world, Transform* t) {
    const float half = kRoadWidth * 0.5f;
    road(world, "NorthLane", kNorthLane, kWestRoad - half, kLakeRoad + half, false, t);
    road(world, "MainStreet", kMainStreet, kWestRoad - half, kLakeRoad + half, false, t);
    road(world, "SouthLane", kSouthLane, kWestRoad - half, kLakeRoad + half, false, t);
    road(world, "WestRoad", kWestRoad, kSouthLane - half, kNorthLane + half, true, t);
    road(world, "LakeRoad", kLakeRoad, kSouthLane - half, kDepotGate.z + 1.0f, true, t);
    // Pavements along both sides of Main Street, where the store and the houses stand.
    for (float side : {-1.0f, 1.0f}) {
        const float inner = kMainStreet + side * half, outer = kMainStreet + side * (half + 5.0f);
        GameObject& walk = strip(world, side > 0 ? "PavementNorth" : "PavementSouth",
                                 {kWestRoad + half, std::min(inner, outer)},
                                 {kLakeRoad - half, std::max(inner, outer)}, 0.02f, kPaving, t);
        dress(walk, Surface::Paving, 1.6f);
    }
    int n = 0;
    for (float x = -50.0f; x <= 30.0f; x += 16.0f, ++n) {
        townprops::streetLamp(world, "StreetLamp" + std::to_string(n), {x, 0.0f, kMainStreet + half + 3.4f},
                              t)
            .transform()
            .setEulerAngles({0, 180, 0});
        townprops::tree(world, "StreetTree" + std::to_string(n), {x + 8.0f, 0.0f, kMainStreet - half - 3.0f},
                        4.4f, t);
    }
    townprops::parkedCar(world, "ParkedCar0", {-44.0f, 0.0f, kMainStreet + half + 1.4f}, 90.0f,
                         Color::fromHex(0xb03a2e), t, CarShape::Hatchback);
    townprops::parkedCar(world, "ParkedCar1", {26.0f, 0.0f, kMainStreet - half - 1.4f}, 90.0f,
                         Color::fromHex(0x2e5fa3), t);
    townprops::parkedCar(world, "ParkedCar2", {-10.0f, 0.0f, kNorthLane + half + 1.6f}, 90.0f,
                         Color::fromHex(0xd7d3c8), t, CarShape::Estate);
}

// The store as its street knows it: plaster walls, a glass front, the orange sign over the door.
void buildStore(World& world, Transform* t) {
    GameObject& root = world.createObject("Store", t);
    root.transform().setPosition({kStoreDoor.x, 0.0f, kStoreDoor.z + 8.0f});
    Transform* s = &root.transform();
    GameObject& walls =
        solid(world, "Walls", {0, 2.5f, 0}, {16.0f, 5.0f, 12.0f}, Color::fromHex(0xe8e2d6), s);
    dress(walls, Surface::Plaster, 2.5f);
    props::block(world, "Roof", {0, 5.15f, 0}, {16.6f, 0.3f, 12.6f}, Color::fromHex(0x4a4f55), s);
    GameObject& glass = props::block(world, "Glass", {0, 1.6f, -6.02f}, {12.0f, 2.6f, 0.05f},
                                     Color{0.55f, 0.75f, 0.85f, 1.0f}, s);
    glass.getComponent<MeshRenderer>()->material().setEmission(Color{0.08f, 0.1f, 0.1f, 1.0f});
    props::block(world, "Door", {0, 1.2f, -6.05f}, {1.8f, 2.4f, 0.06f}, Color::fromHex(0x2b3a46), s);
    GameObject& sign = props::block(world, "Sign", {0, 4.0f, -6.1f}, {8.0f, 1.2f, 0.12f}, Color::white(), s);
    Material& face = sign.getComponent<MeshRenderer>()->material();
    face.setMainTexture(printText(world.system<UiSystem>(), 512, 80, Color::fromHex(0xf2a93b), Color::white(),
                                  {{"STOREKEEPER", 0.6f, true}}));
    face.setEmission(Color{0.25f, 0.2f, 0.12f, 1.0f});
    bins(world, "StoreBins", kStoreBins, 1.0f, false, t);
}

void buildHouses(World& world, Transform* t) {
    struct Placed {
        Vec3 at;
        Vec3 size;
        uint32_t colour;
        float facing;
    };
    const Placed houses[] = {
        {{-46.0f, 0, 13.0f}, {9, 5, 8}, 0xc97b5a, -1},   {{-4.0f, 0, 13.0f}, {8, 4.5f, 8}, 0x7a9cc9, -1},
        {{8.0f, 0, 13.0f}, {8, 6, 8}, 0xd9c27a, -1},     {{22.0f, 0, 13.0f}, {9, 5, 8}, 0x9c7ac9, -1},
        {{10.0f, 0, -13.0f}, {8, 5, 8}, 0xa1887f, 1},    {{24.0f, 0, -13.0f}, {8, 4.5f, 8}, 0x6d7b5e, 1},
        {{-46.0f, 0, 66.0f}, {9, 5, 7}, 0x8d6e63, -1},   {{-30.0f, 0, 66.5f}, {9, 6, 8}, 0x5c6f82, -1},
        {{-14.0f, 0, 66.0f}, {8, 5, 7}, 0xd9a77a, -1},   {{-40.0f, 0, 42.0f}, {10, 5, 8}, 0x7b6f64, 1},
        {{-18.0f, 0, 42.0f}, {9, 4.5f, 8}, 0xc9a07a, 1}, {{6.0f, 0, 42.0f}, {10, 6, 8}, 0x8a7f99, 1},
        {{-30.0f, 0, -51.0f}, {10, 5, 8}, 0xb3866b, 1},  {{-10.0f, 0, -51.0f}, {9, 4.5f, 8}, 0x7a9c8a, 1},
        {{10.0f, 0, -51.0f}, {10, 5, 8}, 0xc9b27a, 1},
    };
    int n = 0;
    for (const Placed& h : houses)
        house(world, "House" + std::to_string(n++), h.at, h.size, Color::fromHex(h.colour), h.facing, t);
    bins(world, "BirchRowBins", kBirchRowBins, -1.0f, false, t);
    bins(world, "MapleRowBins", kMapleRowBins, 1.0f, false, t);
    bins(world, "SouthLaneBins", kSouthLaneBins, 1.0f, false, t);
    bins(world, "LakeBins", kLakeBins, -1.0f, true, t);
}

// The depot: a concrete yard behind a fence, the foreman's office, the fuel pump and the tipping
// bay with its big skip. The gate opens onto Lake Road.
void buildDepot(World& world, Transform* t) {
    GameObject& root = world.createObject("Depot", t);
    Transform* d = &root.transform();
    GameObject& yard =
        strip(world, "Yard", {18.0f, 62.0f}, {64.0f, 84.0f}, 0.008f, Color::fromHex(0x8c8c86), d);
    dress(yard, Surface::Paving, 2.4f);
    const Color fence = Color::fromHex(0x6b6f73);
    solid(world, "FenceNorth", {41.0f, 0.9f, 84.0f}, {46.0f, 1.8f, 0.1f}, fence, d);
    solid(world, "FenceWest", {18.0f, 0.9f, 73.0f}, {0.1f, 1.8f, 22.0f}, fence, d);
    solid(world, "FenceEast", {64.0f, 0.9f, 73.0f}, {0.1f, 1.8f, 22.0f}, fence, d);
    solid(world, "FenceSouthWest", {27.5f, 0.9f, 62.0f}, {19.0f, 1.8f, 0.1f}, fence, d);
    solid(world, "FenceSouthEast", {54.5f, 0.9f, 62.0f}, {19.0f, 1.8f, 0.1f}, fence, d);
    props::block(world, "GatePostWest", {36.8f, 1.2f, 62.0f}, {0.3f, 2.4f, 0.3f}, Color::fromHex(0xf2a93b),
                 d);
    props::block(world, "GatePostEast", {43.2f, 1.2f, 62.0f}, {0.3f, 2.4f, 0.3f}, Color::fromHex(0xf2a93b),
                 d);

    GameObject& office = solid(world, "Office", {kDepotOffice.x, 1.6f, 77.0f}, {8.0f, 3.2f, 8.0f},
                               Color::fromHex(0xd9d2c0), d);
    dress(office, Surface::Plaster, 2.5f);
    props::block(world, "OfficeDoor", {kDepotOffice.x, 1.1f, 72.98f}, {1.0f, 2.2f, 0.06f},
                 Color::fromHex(0x2f4f8b), d);
    GameObject& plate = props::block(world, "OfficeSign", {kDepotOffice.x, 2.7f, 72.95f}, {4.0f, 0.6f, 0.06f},
                                     Color::white(), d);
    plate.getComponent<MeshRenderer>()->material().setMainTexture(
        printText(world.system<UiSystem>(), 256, 40, Color::fromHex(0x2f6b3a), Color::white(),
                  {{"TOWN DEPOT", 0.6f, true}}));

    // The fuel pump on its island beside the spot just inside the gate, under a canopy.
    const Vec3 island{kFuelPump.x + 4.5f, 0.0f, kFuelPump.z};
    solid(world, "PumpIsland", island + Vec3(0, 0.1f, 0), {1.4f, 0.2f, 3.0f}, Color::fromHex(0xb9b9b2), d);
    GameObject& pump =
        solid(world, "FuelPump", island + Vec3(0, 1.0f, 0), {0.6f, 1.6f, 0.9f}, Color::fromHex(0xc0392b), d);
    props::block(world, "Display", {-0.31f, 0.3f, 0}, {0.02f, 0.3f, 0.6f}, Color::fromHex(0x1b1b1b),
                 &pump.transform());
    props::block(world, "Canopy", {kFuelPump.x + 1.5f, 4.8f, kFuelPump.z}, {8.0f, 0.2f, 6.0f},
                 Color::fromHex(0xe8e8e0), d);
    solid(world, "CanopyPost", island + Vec3(0, 2.4f, 1.2f), {0.25f, 4.8f, 0.25f}, Color::fromHex(0xe8e8e0),
          d);

    // The tipping bay: a low wall behind the spot and the skip the truck empties into.
    solid(world, "BayWall", {kTippingBay.x, 0.6f, kTippingBay.z + 4.5f}, {6.0f, 1.2f, 0.3f},
          Color::fromHex(0x9a9a94), d);
    solid(world, "BaySkip", {kTippingBay.x, 0.9f, kTippingBay.z + 7.0f}, {5.0f, 1.8f, 3.0f},
          Color::fromHex(0xd4a017), d);
    // The trucks' places, painted.
    for (int i = 0; i < 3; ++i) {
        const float x = kDepotParking.x - 2.5f + float(i) * 5.0f;
        strip(world, "Bay" + std::to_string(i), {x - 0.06f, kDepotParking.z - 4.0f},
              {x + 0.06f, kDepotParking.z + 4.0f}, 0.014f, kLine, d);
    }
}

void buildPark(World& world, Transform* t) {
    GameObject& root = world.createObject("Park", t);
    Transform* p = &root.transform();
    strip(world, "Lawn", {-54.0f, -46.0f}, {-18.0f, -8.0f}, 0.004f, Color::fromHex(0x6a9a52), p);
    GameObject& path =
        strip(world, "Path", {-37.2f, -46.0f}, {-34.8f, -8.0f}, 0.01f, Color::fromHex(0xc8b68e), p);
    dress(path, Surface::Paving, 1.2f);
    const Vec3 trees[] = {{-50, 0, -14}, {-48, 0, -40}, {-22, 0, -42},
                          {-22, 0, -16}, {-44, 0, -30}, {-28, 0, -34}};
    int n = 0;
    for (Vec3 at : trees)
        townprops::tree(world, "ParkTree" + std::to_string(n), at, 5.0f + float(n % 3) * 0.6f, p), ++n;
    // Parts in metres under an unscaled root: under the scaled seat the back came out a few
    // centimetres tall.
    for (int i = 0; i < 3; ++i) {
        GameObject& bench = world.createObject("Bench" + std::to_string(i), p);
        bench.transform().setPosition({-33.4f, 0.0f, -16.0f - float(i) * 10.0f});
        Transform* b = &bench.transform();
        solid(world, "Seat", {0, 0.45f, 0}, {0.6f, 0.1f, 1.8f}, Color::fromHex(0x8d6e4a), b);
        props::block(world, "Back", {0.28f, 0.8f, 0}, {0.08f, 0.6f, 1.8f}, Color::fromHex(0x8d6e4a), b);
        for (float end : {-0.8f, 0.8f})
            props::block(world, end < 0 ? "LegsNear" : "LegsFar", {0, 0.2f, end}, {0.5f, 0.4f, 0.08f},
                         Color::fromHex(0x3b434c), b);
    }
    // A pond's worth of flowers by the gate.
    strip(world, "FlowerBed", {-42.0f, -12.0f}, {-38.0f, -10.0f}, 0.03f, Color::fromHex(0xc2558a), p);
}

void buildMarket(World& world, Transform* t) {
    GameObject& root = world.createObject("Market", t);
    Transform* m = &root.transform();
    GameObject& square =
        strip(world, "Square", {-16.0f, -28.0f}, {2.0f, -8.0f}, 0.01f, Color::fromHex(0xb0a898), m);
    dress(square, Surface::Paving, 1.6f);
    const uint32_t awnings[] = {0xc0392b, 0x2f6b3a, 0x2f4f8b, 0xd4a017};
    // Parts in metres under an unscaled root: under the scaled counter the awnings came out three
    // times the stall's width, on poles hanging in the air beside it.
    for (int i = 0; i < 4; ++i) {
        GameObject& stall = world.createObject("Stall" + std::to_string(i), m);
        stall.transform().setPosition({-13.0f + float(i % 2) * 11.0f, 0.0f, -13.0f - float(i / 2) * 11.0f});
        Transform* s = &stall.transform();
        solid(world, "Counter", {0, 0.5f, 0}, {3.0f, 1.0f, 1.4f}, Color::fromHex(0x8d6e4a), s);
        props::block(world, "Awning", {0, 2.4f, 0}, {3.4f, 0.12f, 2.0f}, Color::fromHex(awnings[i]), s);
        for (float side : {-1.4f, 1.4f})
            props::block(world, side < 0 ? "PoleLeft" : "PoleRight", {side, 1.17f, 0.85f},
                         {0.08f, 2.34f, 0.08f}, Color::fromHex(0x3b434c), s);
    }
}

// The lake east of Lake Road: a sandy shore, the water and, under it, the hazard volume tagged
// "Water". The meadow and the jetty lie on its north shore.
void buildLake(World& world, Transform* t) {
    GameObject& root = world.createObject("Lake", t);
    Transform* l = &root.transform();
    strip(world, "Shore", {kLakeMin.x - 2.5f, kLakeMin.z - 2.0f}, {kLakeMax.x, kLakeMax.z + 2.0f}, 0.004f,
          Color::fromHex(0xd9c89a), l);
    GameObject& water = strip(world, "Water", {kLakeMin.x, kLakeMin.z}, {kLakeMax.x, kLakeMax.z}, 0.03f,
                              Color{0.2f, 0.45f, 0.7f, 0.85f}, l);
    Material& m = water.getComponent<MeshRenderer>()->material();
    m.renderMode = RenderMode::Transparent;
    m.setEmission(Color{0.02f, 0.06f, 0.1f, 1.0f});
    m.mainTextureScale = Vec2((kLakeMax.x - kLakeMin.x) / 6.0f, (kLakeMax.z - kLakeMin.z) / 6.0f);
    water.addComponent<WaterSurface>();
    GameObject& hazard = world.createObject("WaterVolume", l);
    hazard.setTag("Water");
    hazard.transform().setPosition((kLakeMin + kLakeMax) * 0.5f);
    BoxCollider& volume = hazard.addComponent<BoxCollider>();
    volume.size = kLakeMax - kLakeMin;
    volume.isTrigger = true;
    hazard.addComponent<Finish>(); // the scene gives it the splash it shows
    // Reeds along the road side, a jetty on the north shore.
    for (int i = 0; i < 6; ++i)
        props::block(world, "Reeds" + std::to_string(i), {kLakeMin.x + 0.6f, 0.4f, -14.0f - float(i) * 10.0f},
                     {0.6f, 0.8f, 2.0f}, Color::fromHex(0x6b7f3a), l);
    GameObject& jetty = props::block(world, "Jetty", {kJetty.x, 0.15f, kJetty.z - 3.0f}, {2.0f, 0.1f, 8.0f},
                                     Color::fromHex(0x8d6e4a), l);
    dress(jetty, Surface::Wood, 1.0f);
    strip(world, "Meadow", {46.0f, kLakeMax.z + 2.0f}, {96.0f, 24.0f}, 0.004f, Color::fromHex(0x6a9a52), l);
    for (int i = 0; i < 3; ++i) {
        const Vec3 at{56.0f + float(i) * 8.0f, 0.0f, 10.0f + float(i % 2) * 5.0f};
        solid(world, "PicnicTable" + std::to_string(i), at + Vec3(0, 0.75f, 0), {1.8f, 0.08f, 0.9f},
              Color::fromHex(0x8d6e4a), l);
    }
    townprops::tree(world, "MeadowTree0", {76.0f, 0.0f, 18.0f}, 5.5f, l);
    townprops::tree(world, "MeadowTree1", {88.0f, 0.0f, 8.0f}, 5.0f, l);
}

} // namespace

Transform& buildTown(World& world) {
    GameObject& root = world.createObject("Town");
    Transform* t = &root.transform();
    buildGround(world, t);
    buildStreets(world, t);
    buildStore(world, t);
    buildHouses(world, t);
    buildDepot(world, t);
    buildPark(world, t);
    buildMarket(world, t);
    buildLake(world, t);
    townprops::sun(world, 0.85f, t);
    return *t;
}

} // namespace town
