// RatingBadge.h — the store's rating on the HUD: five stars, as many filled as the rating rounds
// to, and the rating to one decimal ("3.0").
#pragma once
#include "platform/Component.h"

#include <string>

class Label;

class RatingBadge : public Component {
public:
    Ref<Label> stars;  // "★★★☆☆"
    Ref<Label> figure; // "3.0"

    // The five stars for a rating: filled up to the nearest whole star, hollow after.
    static std::string starsText(float rating);

    FIELDS(RatingBadge, stars, figure)

protected:
    void lateUpdate() override;

private:
    int shownTenths_ = -1; // the rating the labels show, in tenths of a star
};
