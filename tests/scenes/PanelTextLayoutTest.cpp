// The words on a panel's card keep clear of its buttons: at each screen size, in the scenes a new
// player meets, no text laid out on a card comes within a few pixels of a button on it (closer,
// they read as one block).
#include "SceneOpening.h"

#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Screen.h"
#include "platform/TempDir.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct SizeCase {
    int width, height;
};
void PrintTo(const SizeCase& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

class PanelText : public ::testing::TestWithParam<SizeCase> {};

constexpr float kClearPixels = 8.0f; // between the text and a button, at the least

// The pixels the label's text covers, with the room it needs around it: its rectangle's width, the
// laid-out text's height about the rectangle's middle (the panels' texts are centred).
Vec4 textBox(const Label& label) {
    const RectTransform& r = *label.gameObject().getComponent<RectTransform>();
    const Vec4 box = r.screenRect();
    const Canvas* canvas = label.gameObject().getComponentInParent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const float height = label.preferredSize(r.sizeDelta.x).y * scale;
    return {box.x, box.y + (box.w - height) * 0.5f - kClearPixels, box.z, height + 2.0f * kClearPixels};
}

bool overlap(Vec4 a, Vec4 b) {
    return std::min(a.x + a.z, b.x + b.z) - std::max(a.x, b.x) > 1.0f &&
           std::min(a.y + a.w, b.y + b.w) - std::max(a.y, b.y) > 1.0f;
}

TEST_P(PanelText, noTextOnACardRunsIntoItsButtons) {
    for (const char* scene : {"MainMenu", "ModeSelection", "LevelSelection", "GamePlay"}) {
        SCOPED_TRACE(scene);
        World world{World::Config{1.0f / 60.0f, 1}};
        TempDir dir;
        world.system<Prefs>().open(dir.path());
        world.system<Screen>().width = GetParam().width;
        world.system<Screen>().height = GetParam().height;
        openGameScene(world, scene);
        std::vector<GameObject*> cards;
        for (GameObject* o : world.allObjects())
            if (o->name() == "Card" && o->transform().parent()) cards.push_back(o);
        for (GameObject* card : cards) {
            card->transform().parent()->gameObject().setActive(true);
            world.step();
            std::vector<Button*> buttons = card->getComponentsInChildren<Button>(true);
            for (Label* label : card->getComponentsInChildren<Label>(true)) {
                // A button's own caption, and rows of a list that scroll under its edges, are not in the way.
                if (label->gameObject().getComponentInParent<Button>() ||
                    label->gameObject().getComponentInParent<ScrollRect>() || label->text.empty())
                    continue;
                for (Button* button : buttons)
                    EXPECT_FALSE(overlap(textBox(*label),
                                         button->gameObject().getComponent<RectTransform>()->screenRect()))
                        << card->transform().parent()->gameObject().name() << ": \"" << label->text
                        << "\" runs into " << button->gameObject().name();
            }
            card->transform().parent()->gameObject().setActive(false);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelText, ::testing::Values(SizeCase{1280, 720}, SizeCase{720, 1280}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
