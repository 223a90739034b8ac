// The store's furniture as a player meets it, built in a fresh world with the store scene.
#include "WorkingStore.h"
#include "core/Interactor.h"
#include "daycycle/DayLight.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/player/FirstPersonController.h"
#include "platform/render/Camera.h"
#include "platform/render/GroundOcclusion.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneManager.h"
#include "scenes/GameScenes.h"
#include "scenes/StoreScene.h"
#include "scenes/store/StorePaths.h"
#include "stock/Collectable.h"
#include "stock/Shelf.h"
#include "store/Doors.h"
#include "store/StoreManger.h"
#include "store/StoreStatus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class StoreFurniture : public ::testing::Test {
protected:
    World world{World::Config{1.0f / 60.0f, 1}};
    void SetUp() override {
        ASSERT_TRUE(loadWorkingStore(world));
        world.step();
    }
    Collectable& templateNamed(const std::string& itemName) {
        for (const Ref<Collectable>& t : world.findFirst<StoreManger>()->boxTemplates)
            if (t && t->itemInfo.itemName == itemName) return *t.get();
        ADD_FAILURE() << "no box of " << itemName;
        return *world.findFirst<StoreManger>()->boxTemplates.front().get();
    }
};

TEST_F(StoreFurniture, anEntranceDoorSwingingIntoABoxPushesItOrStopsAtIt) {
    // The player inside opens the doors outwards, onto a box lying on the pavement in the left
    // leaf's way.
    FirstPersonController& player = *world.findFirst<FirstPersonController>();
    player.teleport({0.0f, 0.0f, 2.0f}, math::fromEuler({0.0f, 180.0f, 0.0f}));
    GameObject& box =
        world.instantiate(templateNamed("Headphones").gameObject(), {-0.75f, 0.0f, -0.7f}, math::identity());
    // The box settles first, so that its own small drop is not taken for a push by the door.
    world.runFor(0.5f);
    const Vec3 lying = box.transform().position();
    Doors& doors = *world.findFirst<Doors>();
    doors.Interact(*world.findFirst<Interactor>());
    world.runFor(2.0f);
    // Angles are read as 0 to 360, so a swing the other way is turned back: 250 becomes |250 -
    // 360| = 110, while 90 stays 90.
    const float swung = std::abs(doors.leftDoor->localEulerAngles().y -
                                 360.0f * (doors.leftDoor->localEulerAngles().y > 180.0f));
    const float pushed = glm::length(box.transform().position() - lying);
    // Either result is enough: the box moved more than 0.1, or the leaf stopped short of 110
    // degrees.
    EXPECT_TRUE(pushed > 0.1f || swung < 110.0f) << "the leaf swung " << swung << " degrees through the box";
}

TEST_F(StoreFurniture, aShelvedTvStandsAtItsOwnSizeNotItsCarryingSize) {
    Collectable& tvTemplate = templateNamed("Smart TV");
    GameObject& tv = world.instantiate(tvTemplate.gameObject(), {0.0f, 0.0f, -4.0f}, math::identity());
    // Measured before the pickup, which shrinks the TV; the shelf must restore this size and not
    // keep the carried one.
    const Vec3 ownSize = tv.transform().lossyScale();
    Interactor& hands = *world.findFirst<Interactor>();
    world.step();
    tv.getComponent<Collectable>()->Interact(hands);
    // The pickup takes time, so the hands and the carried size are read only after it has ended.
    world.runFor(0.5f);
    ASSERT_TRUE(hands.isPicked);
    EXPECT_LT(tv.transform().lossyScale().x, ownSize.x) << "carried smaller";
    GameObject* shelf = world.find("Store/LeftWall/TvShelf");
    ASSERT_NE(shelf, nullptr);
    shelf->getComponent<IInteractabe>()->Interact(hands);
    world.runFor(1.0f);
    EXPECT_FALSE(hands.isPicked) << "the TV stands on the shelf";
    const Vec3 shelved = tv.transform().lossyScale();
    EXPECT_NEAR(shelved.x, ownSize.x, 1e-3f);
    EXPECT_NEAR(shelved.y, ownSize.y, 1e-3f);
}

// World-space box around what an object draws (its active renderers).
struct Extent {
    // Starts inside out, so the first point sets both corners. An object that draws nothing keeps
    // lo above hi.
    Vec3 lo{1e9f}, hi{-1e9f};
};
// Sends the eight corners of each mesh's bounds to the world and grows the box around them. The
// bits of i choose the corner: i = 5 takes b.x, a.y and b.z. For a turned mesh the result can be
// larger than what is drawn, never smaller.
Extent drawnExtent(GameObject& o) {
    Extent e;
    for (MeshRenderer* r : o.getComponentsInChildren<MeshRenderer>()) {
        const MeshFilter* filter = r->gameObject().getComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh) continue;
        const Vec3 a = filter->sharedMesh->boundsMin(), b = filter->sharedMesh->boundsMax();
        for (int i = 0; i < 8; ++i) {
            const Vec3 p =
                r->transform().transformPoint({i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z});
            e.lo = glm::min(e.lo, p), e.hi = glm::max(e.hi, p);
        }
    }
    return e;
}

TEST_F(StoreFurniture, aShelvedTvStandsClearOfThePlankAbove) {
    Collectable& tvTemplate = templateNamed("Smart TV");
    Shelf& shelf = *world.find("Store/LeftWall/TvShelf")->getComponent<Shelf>();
    // Asks for as many TVs as there are places, so each level of the unit is tested.
    shelf.PlaceOnShelfFromStotage(tvTemplate, int(shelf.positionsToPlace.size()));
    world.step();
    ASSERT_EQ(shelf.ItemCount(), int(shelf.positionsToPlace.size()));
    // The planks and the top of the unit, by height.
    std::vector<float> planks;
    // Parts are chosen by name: those beginning with "Shelf", and "Top". Renaming them would leave
    // the heights out of the check. The low side is kept, as that is what a TV below would hit.
    for (Transform* part : shelf.transform().children())
        if (part->gameObject().name().rfind("Shelf", 0) == 0 || part->gameObject().name() == "Top")
            planks.push_back(drawnExtent(part->gameObject()).lo.y);
    for (const Ref<Transform>& placed : shelf.placedItems) {
        const Extent tv = drawnExtent(placed->gameObject());
        // Finds the nearest underside above the TV's foot. With the foot at 1.00 and undersides at
        // 0.95, 1.60 and 2.20 it is 1.60; the plank the TV stands on is passed over. With nothing
        // above, the huge start value stays and the check passes.
        float above = 1e9f;
        for (float underside : planks)
            if (underside > tv.lo.y + 0.01f) above = std::min(above, underside);
        EXPECT_LT(tv.hi.y, above) << "a TV at height " << tv.lo.y << " reaches into the plank above";
    }
}

// Carried low and small: the middle of the view, where the reticle and the shelf ahead are,
// stays clear, whatever the goods.
TEST_F(StoreFurniture, aCarriedBoxLeavesTheMiddleOfTheViewClear) {
    // The player's own camera is used, because a carried box is placed relative to that view.
    const Camera& eye = *world.findFirst<FirstPersonController>()->camera();
    const Vec2 screen(1280.0f, 720.0f);
    Interactor& hands = *world.findFirst<Interactor>();
    for (const Ref<Collectable>& boxTemplate : world.findFirst<StoreManger>()->boxTemplates) {
        GameObject& box = world.instantiate(boxTemplate->gameObject(), {0.0f, 0.0f, -6.0f}, math::identity());
        world.step();
        box.getComponent<Collectable>()->Interact(hands);
        world.runFor(0.5f);
        const Extent e = drawnExtent(box);
        // Screen y grows downwards, so the smallest y is the box's highest point. The limits start
        // at the opposite edges and are pulled in by the corners.
        float top = screen.y, lo = screen.x, hi = 0.0f;
        for (int i = 0; i < 8; ++i) {
            const Vec3 p = eye.worldToScreenPoint(
                {i & 1 ? e.hi.x : e.lo.x, i & 2 ? e.hi.y : e.lo.y, i & 4 ? e.hi.z : e.lo.z}, screen);
            top = std::min(top, p.y);
            lo = std::min(lo, p.x), hi = std::max(hi, p.x);
        }
        const std::string name = boxTemplate->itemInfo.itemName;
        // In a view of 1280 by 720 the box must stay below y = 446.4 and be narrower than 576
        // pixels. The corners are those of the world box, so a turned box is judged slightly
        // larger than it looks.
        EXPECT_GT(top, screen.y * 0.62f)
            << name << ": the box reaches up to " << top / screen.y << " of the view";
        EXPECT_LT(hi - lo, screen.x * 0.45f) << name << " is too wide";
        // The hands are emptied by hand before the box is destroyed, so the next template meets a
        // player who carries nothing.
        box.getComponent<Collectable>()->ThrowItem();
        hands.isPicked = false;
        hands.collectedItem.reset();
        world.destroy(box);
        world.step();
    }
}

// The light a surface gets, as the renderer sums it: ambient, directional lights wrapped a little
// round the surface, both scaled by the baked share of the daylight that reaches the spot, and
// point lights fading to nothing at their range.
Vec3 lightOn(World& world, Vec3 point, Vec3 normal) {
    float daylight = 1.0f;
    if (const GroundOcclusion* baked = world.system<Renderer>().groundOcclusion(); baked && baked->map) {
        const Vec3 at = point + normal * 0.3f;
        const Vec2 uv = (Vec2(at.x, at.z) - baked->origin) / baked->size;
        const int x = std::clamp(int(uv.x * float(baked->map->width())), 0, baked->map->width() - 1);
        const int z = std::clamp(int(uv.y * float(baked->map->height())), 0, baked->map->height() - 1);
        daylight = float(baked->map->getPixel(x, z).g) / 255.0f;
    }
    const Color a = world.system<Renderer>().ambientColor;
    Vec3 light = Vec3(a.r, a.g, a.b) * daylight;
    auto wrap = [](float cosine) { return std::max((cosine + 0.15f) / 1.15f, 0.0f); };
    for (const Light* l : world.findAll<Light>(false)) {
        if (!l->enabled()) continue;
        const Vec3 colour = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
        if (l->type == LightType::Directional) {
            light += colour * wrap(glm::dot(normal, -l->transform().forward())) * daylight;
        } else {
            const Vec3 d = l->transform().position() - point;
            const float distance = glm::length(d);
            const float k = std::clamp(1.0f - distance / l->range, 0.0f, 1.0f);
            light += colour * wrap(glm::dot(normal, d / std::max(distance, 1e-4f))) * k * k;
        }
    }
    return light;
}

// The store is lit by its lamps, with only a share of the daylight coming in through the front: a
// box on a shelf is lit at least half as well as on the pavement in the morning sun, and at least as
// well at closing time (over its top, front and side, as the eye takes it in).
TEST_F(StoreFurniture, aBoxOnTheShelfIsLitAsOnThePavementByDayAndAsWellAfterDark) {
    const Vec3 faces[] = {{0, 1, 0}, {0, 0, -1}, {1, 0, 0}};
    ASSERT_GT(bakeStoreLight(world), 0.0) << "the store's light was not baked";
    DayLight& day = *world.findFirst<DayLight>();
    auto seen = [&](Vec3 at) {
        float sum = 0.0f;
        for (const Vec3& n : faces)
            sum += glm::dot(lightOn(world, at, n), Vec3(0.3f, 0.59f, 0.11f));
        return sum / 3.0f;
    };
    const Vec3 outdoors = world.find(storepath::kDropOff)->transform().position();
    for (const char* shelfPath :
         {"Store/Island/ClothesShelf", "Store/BackWall/PhoneShelf", "Store/LeftWall/TvShelf"}) {
        const Vec3 indoors = world.find(shelfPath)->transform().position() + Vec3(0.0f, 0.7f, 0.0f);
        day.apply(10.0f);
        const float morning = seen(indoors), pavement = seen(outdoors);
        day.apply(22.0f);
        const float night = seen(indoors);
        EXPECT_GT(morning / pavement, 0.5f) << shelfPath;
        EXPECT_LT(morning / pavement, 1.3f) << shelfPath;
        EXPECT_GT(night / morning, 0.85f) << shelfPath;
        EXPECT_LT(seen(outdoors), pavement * 0.3f) << "the pavement at night";
    }
}

// Every carton carries its goods' name: on a label on an open box's front, or on a packaged TV's
// carton (a laptop is carried as itself, closed).
TEST_F(StoreFurniture, everyStockBoxIsPrintedWithItsGoodsName) {
    for (const Ref<Collectable>& boxTemplate : world.findFirst<StoreManger>()->boxTemplates) {
        ASSERT_TRUE(boxTemplate);
        const Transform& box = boxTemplate->transform();
        if (!box.find("Front") && !box.find("Packaging")) continue;
        const Transform* label = box.find("Label");
        if (!label) label = box.find("Packaging/Print");
        ASSERT_NE(label, nullptr) << boxTemplate->itemInfo.itemName << " has no label";
        EXPECT_NE(label->gameObject().getComponent<MeshRenderer>()->material().mainTexture(), nullptr)
            << boxTemplate->itemInfo.itemName << "'s label is a plain panel";
    }
}

TEST_F(StoreFurniture, theSignsFacesArePrintedWithTheirWords) {
    StoreStatus& sign = *world.findFirst<StoreStatus>();
    // Both faces are taken from the sign's own references, so the one not shown at the moment is
    // checked too.
    for (GameObject* face : {sign.openTag.get(), sign.closeTag.get()}) {
        ASSERT_NE(face, nullptr);
        const auto& texture = face->getComponent<MeshRenderer>()->material().mainTexture();
        ASSERT_NE(texture, nullptr) << face->name() << " is a plain panel";
        // Two colours at least: the ground and the white of the words.
        int white = 0;
        // Each comparison adds 0 or 1. More than one pixel in fifty must be nearly white: for a
        // texture of 256 by 256 that means more than 1310.
        for (const Color32& p : texture->getPixels())
            white += p.r > 240 && p.g > 240 && p.b > 240;
        EXPECT_GT(white, int(texture->getPixels().size()) / 50) << face->name();
    }
}

TEST_F(StoreFurniture, theSignsNewFaceSwingsOnItsHingeWhenTurnedAndComesToRest) {
    world.runFor(4.0f); // the closed face's swing as the scene came up is over
    StoreStatus& sign = *world.find(storepath::kStoreSign)->getComponent<StoreStatus>();
    const Transform& open = sign.openTag->transform();
    const float rest = open.localEulerAngles().x;
    sign.ChangeTag(true);
    float widest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        world.step();
        widest = std::max(widest, std::abs(open.localEulerAngles().x - rest));
    }
    EXPECT_GT(widest, 5.0f) << "it swings";
    world.runFor(3.0f);
    EXPECT_NEAR(open.localEulerAngles().x, rest, 1e-3f) << "and rests";
}

} // namespace
