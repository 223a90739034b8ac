// At the smallest and the largest UI scale the window allows, at 480 x 720, 1280 x 720 and
// 1920 x 1080: every panel of the main menu and of the store shows whole on the screen, nothing
// on a panel's card covers another thing on it, and each row of the settings keeps its words,
// value and buttons apart inside the row. (The store's HUD is checked at the same scales by
// StoreHudLayout.)
#include "SceneOpening.h"
#include "WorkingStore.h"

#include "core/PlayerSettings.h"
#include "core/SavedKeys.h"
#include "flow/SettingsMenu.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Screen.h"
#include "platform/TempDir.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "uifx/FitOnScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Shape {
    int width, height;
    float uiScale;
};
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.width << "x" << s.height << " at " << s.uiScale;
}

bool overlap(Vec4 a, Vec4 b) {
    return std::min(a.x + a.z, b.x + b.z) - std::max(a.x, b.x) > 1.0f &&
           std::min(a.y + a.w, b.y + b.w) - std::max(a.y, b.y) > 1.0f;
}
bool inside(Vec4 inner, Vec4 outer) {
    return inner.x >= outer.x - 1.0f && inner.y >= outer.y - 1.0f &&
           inner.x + inner.z <= outer.x + outer.z + 1.0f && inner.y + inner.w <= outer.y + outer.w + 1.0f;
}
std::string text(Vec4 r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.z)) +
           "x" + std::to_string(int(r.w)) + ")";
}

// The shown children of `o` with a rectangle, and where they show.
std::vector<std::pair<std::string, Vec4>> partsOf(GameObject& o) {
    std::vector<std::pair<std::string, Vec4>> parts;
    for (Transform* child : o.transform().children()) {
        GameObject& part = child->gameObject();
        const RectTransform* rect = part.getComponent<RectTransform>();
        if (!part.activeInHierarchy() || !rect) continue;
        const Vec4 r = rect->screenRect();
        if (r.z > 1.0f && r.w > 1.0f) parts.emplace_back(part.name(), r);
    }
    return parts;
}

struct Screens {
    World world{World::Config{1.0f / 60.0f, 1}};
    TempDir dir;

    Screens(const Shape& shape, const char* scene) {
        Screen& screen = world.system<Screen>();
        screen.width = shape.width;
        screen.height = shape.height;
        world.system<Prefs>().open(dir.path());
        world.system<Prefs>().setFloat(SavedKeys::UiScale, shape.uiScale);
        if (std::string(scene) == "Store") seedWorkingStore(world);
        openGameScene(world, scene);
    }

    // Each panel alone: its card on the screen, the card's parts inside it and apart.
    void expectEveryPanelWhole() {
        const Vec4 screen{0.0f, 0.0f, float(world.system<Screen>().width),
                          float(world.system<Screen>().height)};
        std::vector<FitOnScreen*> cards = world.findAll<FitOnScreen>(true);
        ASSERT_FALSE(cards.empty());
        for (FitOnScreen* fit : cards) {
            GameObject& card = fit->gameObject();
            Transform* panelOf = card.transform().parent();
            if (!panelOf) continue;
            GameObject& panel = panelOf->gameObject();
            const bool was = panel.activeSelf();
            panel.setActive(true);
            world.step(40); // past any slide-in
            const std::string name = panel.name();
            const Canvas* canvas = card.getComponentInParent<Canvas>();
            if (panel.activeInHierarchy() && canvas && canvas->enabled()) {
                const Vec4 c = card.getComponent<RectTransform>()->screenRect();
                EXPECT_TRUE(inside(c, screen)) << name << " runs off the screen: " << text(c);
                const auto parts = partsOf(card);
                for (size_t i = 0; i < parts.size(); ++i) {
                    EXPECT_TRUE(inside(parts[i].second, c))
                        << name << ": " << parts[i].first << " leaves the card " << text(parts[i].second);
                    for (size_t j = i + 1; j < parts.size(); ++j)
                        EXPECT_FALSE(overlap(parts[i].second, parts[j].second))
                            << name << ": " << parts[i].first << " " << text(parts[i].second) << " on "
                            << parts[j].first << " " << text(parts[j].second);
                }
            }
            panel.setActive(was);
            world.step();
        }
    }

    // Every row of the settings: its parts within the row's width and apart.
    void expectSettingsRowsApart() {
        SettingsMenu* menu = world.findFirst<SettingsMenu>();
        ASSERT_NE(menu, nullptr);
        GameObject* settings = menu->panel.get();
        settings->setActive(true);
        world.step(2);
        Transform* listAt = settings->transform().find("Card/List");
        ASSERT_NE(listAt, nullptr);
        GameObject* list = &listAt->gameObject();
        const Vec4 viewport = list->getComponent<RectTransform>()->screenRect();
        EXPECT_GT(viewport.w, 100.0f) << "room for two rows at least";
        std::vector<GameObject*> rows;
        for (const Ref<Label>& value : menu->values)
            rows.push_back(&value->transform().parent()->gameObject());
        rows.push_back(&menu->resolutionValue->transform().parent()->gameObject());
        for (const Ref<Label>& key : menu->keys) // the caption of the key's button
            rows.push_back(&key->transform().parent()->parent()->gameObject());
        ASSERT_EQ(rows.size(), size_t(PlayerSettings::kCount + 1 + int(Action::Count)));
        for (GameObject* row : rows) {
            const Vec4 r = row->getComponent<RectTransform>()->screenRect();
            EXPECT_TRUE(r.x >= viewport.x - 1.0f && r.x + r.z <= viewport.x + viewport.z + 1.0f)
                << row->name() << " is wider than the list";
            const auto parts = partsOf(*row);
            for (size_t i = 0; i < parts.size(); ++i) {
                EXPECT_TRUE(parts[i].second.x >= r.x - 1.0f &&
                            parts[i].second.x + parts[i].second.z <= r.x + r.z + 1.0f)
                    << row->name() << ": " << parts[i].first << " leaves the row";
                for (size_t j = i + 1; j < parts.size(); ++j)
                    EXPECT_FALSE(overlap(parts[i].second, parts[j].second))
                        << row->name() << ": " << parts[i].first << " on " << parts[j].first;
            }
        }
        settings->setActive(false);
        world.step();
    }
};

class UiScaleLayout : public ::testing::TestWithParam<Shape> {};

TEST_P(UiScaleLayout, everyPanelOfTheMainMenuShowsWholeAndItsPartsApart) {
    Screens s(GetParam(), "MainMenu");
    // The menu's own buttons and title (the backdrop lies under all of them; the panels are hidden).
    const Vec4 screen{0.0f, 0.0f, float(s.world.system<Screen>().width),
                      float(s.world.system<Screen>().height)};
    auto parts = partsOf(*s.world.find("MenuCanvas"));
    std::erase_if(parts, [&](const auto& p) {
        const GameObject* card = s.world.find("MenuCanvas/" + p.first + "/Card");
        return p.first == "Backdrop" || (card && card->getComponent<FitOnScreen>());
    });
    ASSERT_GE(parts.size(), 4u);
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_TRUE(inside(parts[i].second, screen)) << parts[i].first << " runs off the screen";
        for (size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(overlap(parts[i].second, parts[j].second))
                << parts[i].first << " " << text(parts[i].second) << " on " << parts[j].first << " "
                << text(parts[j].second);
    }
    s.expectEveryPanelWhole();
    s.expectSettingsRowsApart();
}

TEST_P(UiScaleLayout, everyPanelOfTheStoreShowsWholeAndItsPartsApart) {
    Screens s(GetParam(), "Store");
    s.expectEveryPanelWhole();
    s.expectSettingsRowsApart();
}

INSTANTIATE_TEST_SUITE_P(Screens, UiScaleLayout,
                         ::testing::Values(Shape{480, 720, 0.8f}, Shape{480, 720, 1.5f},
                                           Shape{1280, 720, 0.8f}, Shape{1280, 720, 1.5f},
                                           Shape{1920, 1080, 0.8f}, Shape{1920, 1080, 1.5f}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height) + "at" +
                                    std::to_string(int(info.param.uiScale * 100.0f + 0.5f));
                         });

} // namespace
