// The store's panels at every window shape a phone or a desktop gives them: nothing overlaps,
// nothing is off screen, every text fits its place, and the HUD's top bar stays in view.
#include "WorkingStore.h"
#include "commerce/ManageDelivery.h"
#include "commerce/OnlineStoreManager.h"
#include "commerce/Product.h"
#include "core/Interactor.h"
#include "core/ShowNotification.h"
#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/ServicePanelCanvas.h"
#include "platform/services/ServicePanels.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GameScenes.h"
#include "scenes/store/StorePaths.h"
#include "stock/Collectable.h"
#include "stock/StoreAccess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One window size to test, with the name that failure messages and test names carry. SetUp copies
// the width and height into the world's Screen.
struct ScreenShape {
    const char* name;
    int width, height;
};
// Test lists and failures name the case, not its bytes.
void PrintTo(const ScreenShape& c, std::ostream* os) {
    *os << c.name << " " << c.width << "x" << c.height;
}
// Four shapes share a height of 720 while the width runs from 480 to 1680, so crowding shows up
// sideways; the tall phone keeps a narrow 720 and stretches the height instead.
const ScreenShape kShapes[] = {
    {"16:9", 1280, 720},    {"4:3", 960, 720},         {"21:9", 1680, 720},
    {"portrait", 480, 720}, {"tall phone", 720, 1600},
};

// The object must carry a RectTransform, as the result is dereferenced without a check. In the
// Vec4, x and y are one corner, z is the width and w the height.
Vec4 rectOf(const GameObject& o) {
    return o.getComponent<RectTransform>()->screenRect();
}
// Area shared by two rectangles, or 0 when they share a strip of one unit or less either way, so
// touching edges and rounding do not count. For (0, 0, 100, 50) and (90, 10, 100, 50), w is 100 -
// 90 = 10 and h is 50 - 10 = 40, giving 400. Rectangles that lie apart give a negative w or h and
// so 0 as well.
float overlap(Vec4 a, Vec4 b) {
    const float w = std::min(a.x + a.z, b.x + b.z) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.w, b.y + b.w) - std::max(a.y, b.y);
    return w > 1.0f && h > 1.0f ? w * h : 0.0f;
}

class StorePanels : public ::testing::TestWithParam<ScreenShape> {
protected:
    World world{World::Config{1.0f / 60.0f, 1}};
    void SetUp() override {
        ASSERT_TRUE(loadWorkingStore(world));
        Screen& screen = world.system<Screen>();
        screen.width = GetParam().width;
        screen.height = GetParam().height;
        world.step();
    }
    // The panel's own elements (labels, buttons, lists) do not overlap one another, lie on the
    // screen, and their texts fit.
    void expectLaidOut(const GameObject& panel) {
        const Vec2 screen = world.system<Screen>().size();
        std::vector<const GameObject*> parts;
        for (const Transform* child : panel.transform().children())
            if (child->gameObject().activeInHierarchy()) parts.push_back(&child->gameObject());
        for (size_t i = 0; i < parts.size(); ++i) {
            const Vec4 r = rectOf(*parts[i]);
            EXPECT_TRUE(r.x >= -1.0f && r.y >= -1.0f && r.x + r.z <= screen.x + 1.0f &&
                        r.y + r.w <= screen.y + 1.0f)
                << GetParam().name << ": " << parts[i]->path() << " is off screen";
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_EQ(overlap(r, rectOf(*parts[j])), 0.0f)
                    << GetParam().name << ": " << parts[i]->path() << " overlaps " << parts[j]->name();
            if (const Label* label = parts[i]->getComponent<Label>(); label && !label->bestFit) {
                const Vec2 room = parts[i]->getComponent<RectTransform>()->rect().size;
                const Vec2 text = label->preferredSize(label->wrap ? room.x : 0.0f);
                EXPECT_LE(text.x, room.x + 1.0f) << GetParam().name << ": '" << label->text << "' is cut";
                EXPECT_LE(text.y, room.y + 1.0f) << GetParam().name << ": '" << label->text << "' is cut";
            }
        }
    }
    void expectClearOfTheTopBar(const GameObject& panel) {
        for (const char* bar : {"HUD/CoinsPanel", "HUD/PromptUI/InstructionPanel"}) {
            const GameObject* o = world.find(bar);
            ASSERT_NE(o, nullptr) << bar;
            EXPECT_EQ(overlap(rectOf(panel), rectOf(*o)), 0.0f) << GetParam().name << ": covers " << bar;
        }
    }
};

TEST_P(StorePanels, theOnlineStoreFitsTheWindowAndListsTheCart) {
    OnlineStoreManager& laptop = *world.findFirst<OnlineStoreManager>();
    laptop.Interact(*world.findFirst<Interactor>());
    world.step();
    world.step();
    const GameObject& panel = *world.find(storepath::kShopPanel);
    ASSERT_TRUE(panel.activeInHierarchy());
    expectLaidOut(panel);
    expectClearOfTheTopBar(panel);
    expectLaidOut(*world.find(storepath::kLaptopTabs));
    expectLaidOut(*world.find(storepath::kGoodsPage));
    // Within a row, too.
    const GameObject* row =
        world.find("LaptopCanvas/StorePanel/Goods/ElectronicsList/Viewport/Content/Smart TV Row");
    ASSERT_NE(row, nullptr);
    expectLaidOut(*row);

    // Adding to the cart shows in the cart's list at once.
    EXPECT_EQ(world.find(storepath::kCartContents)->getComponent<Label>()->text, "The cart is empty");
    row->getComponent<Product>()->AddToCartButton();
    world.step();
    EXPECT_EQ(world.find(storepath::kCartContents)->getComponent<Label>()->text, "1 x Smart TV");
    // Rows beyond the view: the list shows a scroll bar.
    EXPECT_TRUE(world.find("LaptopCanvas/StorePanel/Goods/ElectronicsList/ScrollBar/Thumb")->activeSelf());
}

TEST_P(StorePanels, theLaptopsTabsSwitchItsPagesAndEachPageFits) {
    world.findFirst<OnlineStoreManager>()->Interact(*world.findFirst<Interactor>());
    world.step();
    const char* pages[] = {storepath::kGoodsPage, storepath::kShelvesPage, storepath::kLicencesPage};
    const char* tabs[] = {storepath::kGoodsTab, storepath::kShelvesTab, storepath::kLicencesTab};
    EXPECT_TRUE(world.find(pages[0])->activeInHierarchy()) << "the laptop opens on its goods";
    for (int chosen : {1, 2}) {
        world.find(tabs[chosen])->getComponent<Button>()->click();
        for (int i = 0; i < 20; ++i)
            world.step();
        for (int other = 0; other < 3; ++other) {
            EXPECT_EQ(world.find(pages[other])->activeInHierarchy(), other == chosen) << pages[other];
            EXPECT_FLOAT_EQ(world.find(tabs[other])->transform().localScale().x,
                            other == chosen ? 0.9f : 1.0f)
                << "the chosen tab stands pressed in";
        }
        expectLaidOut(*world.find(pages[chosen]));
    }
    // Closed and opened again, the laptop shows the page it was left on.
    world.findFirst<OnlineStoreManager>()->Close();
    world.findFirst<OnlineStoreManager>()->Interact(*world.findFirst<Interactor>());
    world.step();
    EXPECT_TRUE(world.find(storepath::kLicencesPage)->activeInHierarchy());
}

TEST_P(StorePanels, theDeliveryPanelsPartsStandApart) {
    GameObject& panel = *world.find("HUD/DeliveryPanel");
    // The panel is switched on by hand and given sample texts, so its layout is tested without
    // placing an order. The step below comes after the texts are set, before anything is measured.
    panel.setActive(true);
    world.find("HUD/DeliveryPanel/Timer")->getComponent<Label>()->text = "Next Delivery In 30";
    world.find("HUD/DeliveryPanel/ChargeBadge/Charge")->getComponent<Label>()->text = "$10";
    world.step();
    expectLaidOut(panel);
}

// A text that shrinks to fit still fits its place at its smallest size.
void expectFitsAtItsSmallest(Label& label, const char* shape) {
    const Vec2 room = label.gameObject().getComponent<RectTransform>()->rect().size;
    const float size = label.fontSize;
    label.fontSize = label.bestFit ? label.minSize : size;
    const Vec2 text = label.preferredSize(label.wrap ? room.x : 0.0f);
    label.fontSize = size;
    EXPECT_LE(text.x, room.x + 1.0f) << shape << ": '" << label.text << "' is cut";
    EXPECT_LE(text.y, room.y + 1.0f) << shape << ": '" << label.text << "' is cut";
}

TEST_P(StorePanels, theClockTheInstructionLineAndTheBalanceStandApart) {
    Label& line = *world.find("HUD/PromptUI/InstructionPanel/InstructionText")->getComponent<Label>();
    line.text = "Items Are Deliverd Outside Store, Pick And Place Items On Shelf."; // the longest
    world.step();
    const char* bar[] = {storepath::kClockPanel, "HUD/PromptUI/InstructionPanel", "HUD/CoinsPanel"};
    const Vec2 screen = world.system<Screen>().size();
    for (size_t i = 0; i < 3; ++i) {
        const Vec4 r = rectOf(*world.find(bar[i]));
        EXPECT_TRUE(r.x >= -1.0f && r.y >= -1.0f && r.x + r.z <= screen.x + 1.0f)
            << GetParam().name << bar[i];
        for (size_t j = i + 1; j < 3; ++j)
            EXPECT_EQ(overlap(r, rectOf(*world.find(bar[j]))), 0.0f)
                << GetParam().name << ": " << bar[i] << " overlaps " << bar[j];
    }
    expectFitsAtItsSmallest(line, GetParam().name);
}

TEST_P(StorePanels, aLongNoticeKeepsClearOfItsIconAndFitsItsStrip) {
    ShowNotification& notice = *world.find("HUD/NoticePanel")->getComponent<ShowNotification>();
    notice.StartMovingAndFading("Items Are Deliverd Outside Store, Pick And Place");
    world.step();
    const GameObject& text = *world.find("HUD/NoticePanel/Text");
    EXPECT_EQ(overlap(rectOf(text), rectOf(*world.find("HUD/NoticePanel/Icon"))), 0.0f) << GetParam().name;
    expectFitsAtItsSmallest(*text.getComponent<Label>(), GetParam().name);
}

// The lowest point of the carried box's drawn shapes on the screen, pixels from the top.
float carriedBoxFoot(const Camera& camera, GameObject& box) {
    float foot = -1e9f;
    for (MeshFilter* f : box.getComponentsInChildren<MeshFilter>()) {
        const Vec3 lo = f->mesh().boundsMin(), hi = f->mesh().boundsMax();
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z);
            const Vec3 onScreen = camera.worldToScreenPoint(f->transform().transformPoint(local));
            if (onScreen.z > 0.0f) foot = std::max(foot, onScreen.y);
        }
    }
    return foot;
}

TEST_P(StorePanels, aBannerAtTheFootLeavesTheCarriedBoxInSight) {
    Interactor& player = *world.findFirst<Interactor>();
    Collectable* goods = Items::GetCollectableByIndex(0);
    ASSERT_NE(goods, nullptr);
    GameObject& box = world.instantiate(goods->gameObject(), Vec3(0.0f, 0.5f, -6.0f), math::identity());
    world.step();
    box.getComponent<Collectable>()->Interact(player);
    world.step(60);
    const Camera& eye = *player.cam.get();
    const float footWithout = carriedBoxFoot(eye, box);
    const float screenHeight = world.system<Screen>().size().y;
    ASSERT_LT(footWithout, screenHeight) << GetParam().name << ": the carried box is in view";

    ServicePanels& panels = world.system<ServicePanels>();
    panels.setView(std::make_unique<ServicePanelCanvas>(world, panels));
    ServicePanel banner;
    banner.kind = PanelKind::Banner;
    banner.position = 1;
    banner.width = 320;
    banner.height = 50;
    const int id = panels.open(banner);
    world.step(2);
    const Vec4 ad = rectOf(*world.find("AdBanner" + std::to_string(id) + "/Learn more"));
    // As far above the banner as it was above the screen's edge, give or take the perspective.
    EXPECT_LE(carriedBoxFoot(eye, box), ad.y - (screenHeight - footWithout) * 0.5f)
        << GetParam().name << ": the banner covers the carried box";
    panels.close(id);
    world.step(2);
    EXPECT_NEAR(carriedBoxFoot(eye, box), footWithout, 0.5f) << GetParam().name << ": back in its place";
}

TEST_P(StorePanels, aBannerAtTheFootLeavesTheCartInSight) {
    Interactor& player = *world.findFirst<Interactor>();
    const float screenHeight = world.system<Screen>().size().y;
    ServicePanels& panels = world.system<ServicePanels>();
    panels.setView(std::make_unique<ServicePanelCanvas>(world, panels));
    ServicePanel banner;
    banner.kind = PanelKind::Banner;
    banner.position = 1; // bottom centre
    banner.width = 320;
    banner.height = 50;
    const int id = panels.open(banner);
    world.step(2);
    const GameObject* bannerButton = world.find("AdBanner" + std::to_string(id) + "/Learn more");
    ASSERT_NE(bannerButton, nullptr);
    const Vec4 ad = rectOf(*bannerButton);
    // The online store's cart and its buttons stay above the banner.
    world.findFirst<OnlineStoreManager>()->Interact(player);
    world.step(2);
    const GameObject& store = *world.find(storepath::kShopPanel);
    ASSERT_TRUE(store.activeInHierarchy());
    EXPECT_EQ(overlap(rectOf(store), ad), 0.0f) << GetParam().name << ": the banner covers the cart";
    expectLaidOut(store);

    // With the banner gone, the panel takes its place again.
    panels.close(id);
    world.step(2);
    EXPECT_NEAR(rectOf(store).y + rectOf(store).w,
                screenHeight -
                    16.0f * world.find(storepath::kLaptopCanvas)->getComponent<Canvas>()->scaleFactor(),
                1.5f)
        << GetParam().name;
}

// GoogleTest accepts only letters, digits and underscores in these names, so "16:9" becomes "16_9"
// and "tall phone" becomes "tall_phone". The results must also stay distinct.
INSTANTIATE_TEST_SUITE_P(Shapes, StorePanels, ::testing::ValuesIn(kShapes), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

} // namespace
