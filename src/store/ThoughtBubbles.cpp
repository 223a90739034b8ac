#include "store/ThoughtBubbles.h"

#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "store/Customer.h"
#include "store/CustomerManger.h"

namespace {
void showBubble(Label& text, bool shown) {
    Transform* back = text.transform().parent();
    GameObject& bubble = back ? back->gameObject() : text.gameObject();
    if (bubble.activeSelf() != shown) bubble.setActive(shown);
}
} // namespace

void ThoughtBubbles::lateUpdate() {
    const CustomerManger* pool = spawner.get();
    const Camera* eye = camera.get();
    size_t used = 0;
    if (pool && eye) {
        for (const Ref<Customer>& ref : pool->customers) {
            if (used == bubbles.size()) break;
            const Customer* customer = ref.get();
            if (!customer || customer->thought.empty() || !customer->gameObject().activeInHierarchy())
                continue;
            const Vec3 head = customer->transform().position() + Vec3(0.0f, headHeight, 0.0f);
            const Vec3 screen = eye->worldToScreenPoint(head);
            if (!(screen.z > 0.2f && screen.z < maxDistance)) continue;
            Label* text = bubbles[used].get();
            if (!text) continue;
            Transform* back = text->transform().parent();
            RectTransform* rect = back ? back->gameObject().getComponent<RectTransform>() : nullptr;
            const Canvas* canvas = rect ? rect->canvas() : nullptr;
            if (!rect || !canvas) continue;
            ++used;
            if (text->text != customer->thought) text->text = customer->thought;
            const float scale = canvas->scaleFactor();
            const Vec2 screenSize = canvas->canvasRect().size * scale;
            rect->anchorMin = rect->anchorMax = Vec2(0.0f);
            rect->anchoredPosition = Vec2(screen.x, screenSize.y - screen.y) / scale;
            showBubble(*text, true);
        }
    }
    for (size_t i = used; i < bubbles.size(); ++i)
        if (Label* text = bubbles[i].get()) showBubble(*text, false);
}
