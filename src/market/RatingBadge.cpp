#include "market/RatingBadge.h"

#include "market/StoreRating.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string RatingBadge::starsText(float rating) {
    const int filled = std::clamp(int(std::lround(rating)), 0, 5);
    std::string text;
    for (int i = 0; i < 5; ++i)
        text += i < filled ? "\u2605" : "\u2606";
    return text;
}

void RatingBadge::lateUpdate() {
    const float rating = StoreRating::rating();
    const int tenths = int(std::lround(rating * 10.0f));
    if (tenths == shownTenths_) return;
    shownTenths_ = tenths;
    if (Label* s = stars.get()) s->text = starsText(rating);
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d", tenths / 10, tenths % 10);
    if (Label* f = figure.get()) f->text = text;
}
