#include "scenes/StoreSceneParts.h"

#include "scenes/PlayHud.h"

#include "commerce/OnlineStoreManager.h"
#include "core/GameLayers.h"
#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/player/FirstPersonController.h"
#include "platform/render/Camera.h"
#include "platform/services/ServicePanels.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "stock/Collectable.h"
#include "stock/StoreAccess.h"
#include "store/Doors.h"

#include <algorithm>
#include <map>
#include <string>

// Input follows this component's enabled state, so other code can hand control over or take it
// back by toggling the component.
void PlayerInputSwitch::onEnable() {
    if (FirstPersonController* p = player.get()) p->inputEnabled = true;
}

void PlayerInputSwitch::onDisable() {
    if (FirstPersonController* p = player.get()) p->inputEnabled = false;
}

void DoorwayCollider::start() {
    if (const Doors* d = doors.get()) wasOpen_ = d->isDoorOpen;
}

void DoorwayCollider::update() {
    const Doors* d = doors.get();
    if (!d || d->isDoorOpen == wasOpen_) return;
    wasOpen_ = d->isDoorOpen;
    if (BoxCollider* c = blocker.get()) c->setEnabled(!wasOpen_);
}

// Gathers the graphics once, inactive ones included; any added later are not switched by show.
void WorldAnchoredLabel::start() {
    for (Graphic* g : gameObject().getComponentsInChildren<Graphic>(true))
        graphics_.emplace_back(*g);
}

void WorldAnchoredLabel::show(bool shown) {
    if (shown_ == int(shown)) return;
    shown_ = int(shown);
    // Disables the graphics and not the object itself, because an inactive object would get no
    // lateUpdate and could not show itself again.
    for (const Ref<Graphic>& g : graphics_)
        if (Graphic* graphic = g.get()) graphic->setEnabled(shown);
}

bool WorldAnchoredLabel::inSight(const Camera& camera, const Transform& target) {
    // Drawn over the whole view, the label would show through a shelf or a wall standing between:
    // it shows only while the line from the eye to its anchor meets no solid but the anchor's own
    // (the interactor's layers: a carried box, the player and the customers are looked past).
    const Vec3 from = camera.transform().position();
    const Vec3 to = target.position() - from;
    const float distance = glm::length(to);
    if (!(distance > 1e-3f)) return true;
    // A face seen edge-on or from behind: the line to the anchor's middle may well pass clear,
    // beside the unit the face is on, yet the card drawn over it would cover that unit's side.
    if (glm::dot(facing, facing) > 0.0f) {
        const Vec3 face = glm::normalize(target.rotation() * facing);
        if (glm::dot(face, -to / distance) <
            std::cos(std::clamp(maxFaceAngle, 0.0f, 90.0f) * math::kDegToRad))
            return false;
    }
    const std::optional<RaycastHit> hit = world().system<Physics>().raycast(
        from, to / distance, distance, GameLayers::interactMask(world().layers()));
    return !hit || hit->gameObject.get() == &target.gameObject();
}

void WorldAnchoredLabel::lateUpdate() {
    RectTransform* rect = gameObject().getComponent<RectTransform>();
    const Transform* target = anchor.get();
    const Camera* cam = camera.get();
    if (!rect || !target || !cam) return;
    const bool anchorShown = target->gameObject().activeInHierarchy();
    const Vec3 screen = cam->worldToScreenPoint(target->position());
    const bool visible = anchorShown && screen.z > 0.2f && screen.z < maxDistance && inSight(*cam, *target);
    show(visible);
    if (!visible) return;
    const Canvas* canvas = rect->canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const Vec2 screenSize = canvas ? canvas->canvasRect().size * scale : Vec2(1280.0f, 720.0f);
    // Anchored at the bottom-left corner: canvas units from there, y up.
    rect->anchorMin = rect->anchorMax = Vec2(0.0f);
    Vec2 at = Vec2(screen.x, screenSize.y - screen.y) / scale;
    if (reticleClearance > 0.0f) {
        // Aimed at, the label would hide the reticle and the reticle the middle of its text.
        const Vec2 middle = screenSize / scale * 0.5f;
        const Vec2 size = rect->rect().size;
        const Vec2 centre = at + size * (Vec2(0.5f) - rect->pivot);
        if (std::fabs(centre.x - middle.x) < size.x * 0.5f + reticleClearance &&
            std::fabs(centre.y - middle.y) < size.y * 0.5f + reticleClearance)
            at.y = middle.y - reticleClearance - size.y * (1.0f - rect->pivot.y); // its top under the reticle
    }
    rect->anchoredPosition = at;
}

namespace {
// Puts a child at a rectangle given from its parent's top-left corner, canvas units, y down.
void placeFromTopLeft(RectTransform* r, float x, float y, float width, float height) {
    if (!r) return;
    // With both anchors on one point, sizeDelta is the actual size, and the top-left pivot makes
    // the position that of the corner.
    r->anchorMin = r->anchorMax = r->pivot = Vec2(0.0f, 1.0f);
    r->anchoredPosition = Vec2(x, -y);
    r->sizeDelta = Vec2(std::max(width, 0.0f), std::max(height, 0.0f));
}
} // namespace

void PanelColumns::lateUpdate() {
    const RectTransform* panel = gameObject().getComponent<RectTransform>();
    if (!panel) return;
    const Vec2 size = panel->rect().size;
    // Lays out only when the panel's size changes, so a new margin or column width has no effect
    // until then.
    if (size == laidOutFor_) return;
    laidOutFor_ = size;
    const float width = size.x - 2.0f * margin;
    const float height = size.y - top - bottom;
    // Side by side needs two minimum columns and the gap between them. With a margin of 20 and a
    // minimum of 300 that is 620, or a panel 660 wide.
    if (width >= 2.0f * minColumnWidth + margin) {
        const float column = (width - margin) * 0.5f;
        for (int i = 0; i < 2; ++i) {
            const float x = margin + float(i) * (column + margin);
            placeFromTopLeft(headings[i].get(), x, top, column, headingHeight);
            placeFromTopLeft(lists[i].get(), x, top + headingHeight, column, height - headingHeight);
        }
        return;
    }
    // Stacked instead: both headings and a half-margin gap come off, and the lists share the rest.
    // A height of 500, headings of 40 and a margin of 20 leave 205 for each list.
    const float band = (height - 2.0f * headingHeight - margin * 0.5f) * 0.5f;
    for (int i = 0; i < 2; ++i) {
        const float y = top + float(i) * (headingHeight + band + margin * 0.5f);
        placeFromTopLeft(headings[i].get(), margin, y, width, headingHeight);
        placeFromTopLeft(lists[i].get(), margin, y + headingHeight, width, band);
    }
}

void UnderTopBar::lateUpdate() {
    RectTransform* panel = gameObject().getComponent<RectTransform>();
    if (!panel) return;
    const InstructionLine* line = world().findFirst<InstructionLine>();
    const float edge = std::max(top, line ? line->bottom() + gap : top);
    const ServicePanels* panels = world().findSystem<ServicePanels>();
    const float banner = panels ? panels->bottomBannerHeight() : 0.0f;
    const float foot = banner > 0.0f ? std::max(side, banner + gap) : side;
    panel->sizeDelta = Vec2(-2.0f * side, -(edge + foot));
    panel->anchoredPosition = Vec2(0.0f, (foot - edge) * 0.5f);
}

void ClearOfBanner::start() {
    rest_ = transform().localPosition();
}

void ClearOfBanner::lateUpdate() {
    const ServicePanels* panels = world().findSystem<ServicePanels>();
    const float banner = panels ? panels->bottomBannerHeight() : 0.0f;
    const Camera* camera = view.get();
    const Canvas* canvas = scale.get();
    const float screenHeight = float(world().system<Screen>().height);
    float share = 0.0f;
    if (banner > 0.0f && camera && canvas && screenHeight > 0.0f)
        share = std::min(banner * canvas->scaleFactor() / screenHeight, 0.5f);
    if (share == lifted_) return;
    lifted_ = share;
    // The top edge of a carried box lies about 1.25 m ahead; the view is 2 tan(fov / 2) high there.
    constexpr float kCarriedDepth = 1.25f;
    const float viewHeight =
        2.0f * kCarriedDepth * std::tan(camera ? camera->fieldOfView * 0.5f * math::kDegToRad : 0.0f);
    transform().setLocalPosition(rest_ + Vec3(0.0f, share * viewHeight, 0.0f));
}

void CartSummary::lateUpdate() {
    const OnlineStoreManager* shop = laptop.get();
    Label* label = text.get();
    // Compares the whole list of ids, so the words are rebuilt only after the cart changes. If the
    // label is missing, shown_ stays as it was and the change is picked up later.
    if (!shop || !label || shop->productID == shown_) return;
    shown_ = shop->productID;
    // Boxes by kind, in the order they first went into the cart.
    std::vector<std::pair<int32_t, int>> counts;
    // A linear search keeps first-seen order, which a sorted map would lose: ids 7, 3, 7 become
    // two of 7, then one of 3.
    for (int32_t id : shown_) {
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == id; });
        if (it == counts.end())
            counts.emplace_back(id, 1);
        else
            ++it->second;
    }
    std::string words;
    for (const auto& [id, count] : counts) {
        // An id with no known item is still listed, by its number.
        const Collectable* box = Items::GetCollectable(id);
        words += (words.empty() ? "" : ", ") + std::to_string(count) + " x " +
                 (box ? box->itemInfo.itemName : "box " + std::to_string(id));
    }
    label->text = words.empty() ? "The cart is empty" : words;
}

void ScrollIndicator::lateUpdate() {
    const ScrollRect* scroll = list.get();
    RectTransform* bar = thumb.get();
    const RectTransform* track = gameObject().getComponent<RectTransform>();
    if (!scroll || !bar || !track) return;
    const RectTransform* view = scroll->viewport.get();
    const RectTransform* content = scroll->content.get();
    if (!view || !content) return;
    const float shown = view->rect().size.y, whole = content->rect().size.y;
    // Half a unit of slack stops rounding from showing a bar for a list that fits.
    const bool fits = whole <= shown + 0.5f;
    if (bar->gameObject().activeSelf() == fits) bar->gameObject().setActive(!fits);
    if (fits) return;
    const float trackHeight = track->rect().size.y;
    // The thumb's share of the track equals the visible share of the content: 200 of 800 on a 200
    // track gives 50. The floor of 24 keeps it visible on very long lists.
    const float length = std::max(trackHeight * shown / whole, 24.0f);
    const float travel = trackHeight - length;
    // The scroll position is 1 at the top and 0 at the bottom, so it is inverted. Clamping keeps
    // the thumb on its track if the list is pulled past an end.
    const float fromTop = travel * (1.0f - std::clamp(scroll->verticalNormalizedPosition(), 0.0f, 1.0f));
    bar->anchorMin = bar->anchorMax = bar->pivot = Vec2(1.0f, 1.0f);
    bar->anchoredPosition = Vec2(0.0f, -fromTop);
    bar->sizeDelta = Vec2(bar->sizeDelta.x, length);
}
