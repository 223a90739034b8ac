#include "core/SaveNotice.h"

#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

namespace {
// Above every screen of the game, the loading screens and adverts included.
constexpr int kSortOrder = 3000;
const Vec2 kSize{760.0f, 34.0f};
} // namespace

SaveNotice& SaveNotice::create(World& world) {
    Canvas& canvas = ui::createCanvas(world, "SaveNotice", kSortOrder);
    world.dontDestroyOnLoad(canvas.gameObject());
    // A dark red strip at the foot of the screen, between the stick and the buttons.
    Image& strip = ui::createImage(canvas.transform(), "Panel", Color::fromHex(0x8e2a22), kSize);
    strip.tint.a = 0.9f;
    strip.raycastTarget = false;
    ui::roundCorners(strip, 8.0f);
    strip.gameObject().getComponent<RectTransform>()->place({0.5f, 0.0f}, kSize, {0.0f, 26.0f});
    Label& line = ui::createLabel(strip.transform(), "Text", "", 20.0f, TextAnchor::MiddleCenter, kSize);
    line.gameObject().getComponent<RectTransform>()->stretch(6.0f);
    SaveNotice& notice = canvas.gameObject().addComponent<SaveNotice>();
    notice.panel = strip.gameObject();
    notice.text = line;
    strip.gameObject().setActive(false);
    return notice;
}

void SaveNotice::update() {
    const std::string& reason = world().system<Prefs>().unsavedReason();
    if (reason == shown_) return;
    shown_ = reason;
    if (Label* label = text.get()) label->text = reason.empty() ? std::string() : kPrefix + reason;
    if (GameObject* p = panel.get()) p->setActive(!reason.empty());
}
