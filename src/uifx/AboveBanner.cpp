#include "uifx/AboveBanner.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/services/ServicePanels.h"
#include "platform/ui/RectTransform.h"

void AboveBanner::lateUpdate() {
    RectTransform* rect = gameObject().getComponent<RectTransform>();
    if (!rect) return;
    const float y = restBottom + world().system<ServicePanels>().bottomBannerHeight();
    if (rect->anchoredPosition.y != y) rect->anchoredPosition.y = y;
}
