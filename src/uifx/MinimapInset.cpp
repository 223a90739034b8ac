#include "uifx/MinimapInset.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/minimap/Minimap.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

void MinimapInset::lateUpdate() {
    const Minimap& map = world().system<Minimap>();
    size_t shown = 0;
    for (const MinimapMarker& marker : map.markers()) {
        const GameObject* place = marker.object.get();
        if (!place || shown >= dots.size()) continue;
        Image* dot = dots[shown++].get();
        if (!dot) continue;
        Vec2 at = map.toMap(place->transform().position());
        const float reach = std::max(std::abs(at.x), std::abs(at.y));
        if (reach > 1.0f) at /= reach;
        dot->gameObject().setActive(true);
        dot->setColor(marker.color);
        dot->gameObject().getComponent<RectTransform>()->anchoredPosition = at * radius;
    }
    for (size_t i = shown; i < dots.size(); ++i)
        if (Image* dot = dots[i].get()) dot->gameObject().setActive(false);
}
