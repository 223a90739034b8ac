#include "staff/NameTag.h"

#include "platform/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/TextTexture.h"
#include "platform/ui/UiSystem.h"

namespace {
const Color kBadgeGround = Color::fromHex(0x1f6f8b);
}

void NameTag::Show(const std::string& name) {
    if (name == shownName) return;
    shownName = name;
    MeshRenderer* plate = badge.get();
    if (!plate) return;
    plate->material().setMainTexture(printText(world().system<UiSystem>(), 128, 48, kBadgeGround,
                                               Color::white(), {{name, 0.6f, true}}, 3));
}
