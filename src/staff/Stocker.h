// Stocker.h — a member of staff who fills the shelves: takes a box with goods in it from the
// drop-off (or wherever one lies), carries it to a shelf that takes it, by the same rules as the
// player's placing (a shelf holds one kind of goods at a time, one already holding these goods
// first), waits while the goods fly out, and bins the empty box. It uses its own hands, an
// Interactor that no input drives, so a box it carries is followed and saved as the player's is.
#pragma once
#include "platform/Component.h"
#include "platform/Event.h"

#include <cstdint>
#include <vector>

class Collectable;
class DustBin;
class Interactor;
class Shelf;
class StaffWalk;

class Stocker : public Component {
public:
    enum class Task : int32_t { Idle, ToBox, ToShelf, Placing, ToBin };

    // Settings (from the scene)
    Ref<Interactor> hands; // the stocker's own, with staffHands set; its pickUpPoint is the carry pose
    Ref<StaffWalk> walk;
    Ref<DustBin> bin;
    Ref<Transform> restSpot;  // where it waits for boxes, and where each day starts
    float reachMetres = 1.6f; // how near a box or shelf it must stand to use it
    float lookSeconds = 1.0f; // between two looks round for work while idle

    // State
    Task task = Task::Idle;
    Ref<Collectable> box; // the box it goes for or carries
    Ref<Shelf> shelf;     // the shelf it carries the box to
    float waitSeconds = 0.0f;
    int32_t boxesEmptied = 0; // binned since it was hired, for the figures and the tests

    // Puts down what it carries where it stands (fired, gone unpaid, the day's end).
    void dropBox();
    // A box with goods in it that nobody carries and some shelf takes, nearest the drop-off first;
    // with none, an empty box lying about, for the bin.
    Collectable* nextBox() const;
    // The shelf a box goes to: one holding the same goods with room, else an empty one; or null.
    Shelf* shelfFor(const Collectable& box) const;

    FIELDS(Stocker, hands, walk, bin, restSpot, reachMetres, lookSeconds, task, box, shelf, waitSeconds,
           boxesEmptied)

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void lookForWork();
    void goForBox();
    void carryToShelf();
    void afterPlacing();
    void goToBin();
    Collectable* carried() const;
    bool near(const Transform& target) const;
    void idle(float seconds);
    void startOfDay();

    EventToken nextDayToken_ = 0;
    // Boxes it went for and could not reach (the storeroom is off the shop's walkable area): passed
    // over until the next day.
    std::vector<Ref<Collectable>> outOfReach_;
};
