// Licences.h — the licences the store owns. Goods whose catalog entry names a licence can be
// ordered only once it is bought on the laptop's licences page, which the store level must first
// allow; every other kind is open from the start. Bought licences are saved in the frame of the
// purchase, beside the money.
#pragma once
#include "growth/GrowthOffers.h"
#include "platform/Component.h"
#include "platform/Event.h"

#include <string>
#include <vector>

class StoreLevel;

class Licences : public Component {
public:
    // Settings (from the scene)
    Ref<StoreLevel> level;             // the store level that allows each licence
    std::vector<Ref<GameObject>> rows; // the page's rows, one per offered licence in order: "Status", "Buy"
    GrowthOffers offers = GrowthOffers::builtIn();

    // State
    std::vector<std::string> owned; // names, in the order bought

    bool owns(const std::string& name) const;
    // The licence goods of that ID wait for, or empty when they may be ordered.
    std::string lockedBy(int32_t itemID) const;
    // True when bought; false (with a notice) when owned already, the level is too low or the
    // balance short; false (logged) for a licence not offered.
    bool Buy(std::string name);

    FIELDS(Licences, level, rows, owned)
    BINDABLE(Licences, Buy)

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    int32_t currentLevel() const;
    void showRows();

    EventToken lockedToken_ = 0, lockedByToken_ = 0;
    int shownLevel_ = -1; // the level and the licences the rows last showed
    size_t shownOwned_ = size_t(-1);
};
