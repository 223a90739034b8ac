// ManageDelivery.h — boxes bought on the laptop arrive after a countdown (or at once for the
// delivery charge) at a drop-off outside the store, at most four waiting at a time; a background
// loop tops the drop-off up as boxes are carried away. Every paid-for box survives a restart:
// pending ones, those waiting, carried or thrown somewhere, and opened ones with what is left in
// them. They are saved in the frame they change, beside the money they cost.
#pragma once
#include "core/SavedKeys.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Fields.h"

#include <string>
#include <vector>

class Collectable;
class Label;

// A box the player opened and partly emptied: its goods and how many are left in it.
struct OpenBox {
    int32_t ID = 0;
    int32_t itemCount = 0;

    bool operator==(const OpenBox&) const = default;
    FIELDS(OpenBox, ID, itemCount)
};

class ManageDelivery : public Component {
public:
    Ref<GameObject> deliveryNoti;    // shown when a delivery run starts from the countdown or instantly
    Ref<GameObject> deliveryPanel;   // the countdown panel with the instant-delivery button
    Ref<Label> timerText;            // the countdown text
    Ref<Label> deliveryChargesText;  // the instant-delivery charge
    float deliveryCharges = 10.0f;   // price of an instant delivery
    float deliveryTime = 30.0f;      // countdown length, seconds
    Ref<Transform> deliveryPosition; // the drop-off point, below this object
    std::vector<int32_t> productID;  // queue of box IDs still to deliver, oldest first
    float remDelievryTime = 0.0f;    // remaining countdown seconds
    bool isDelivering = false;       // a delivery run is in progress
    bool stopLoop = false;           // a countdown runs: the loop starts no runs

    static constexpr int kMaxWaiting = 4;
    static constexpr float kLoopSeconds = 2.0f;
    static constexpr float kBoxInterval = 0.25f;
    static constexpr float kPlaceSpacing = 0.5f; // between the drop-off's places, along its forward axis
    static constexpr float kFallenBelowMetres =
        10.0f; // a box this far below the drop-off fell out of the world
    static constexpr const char* kSaveKey = "ManageDelivery";
    static constexpr const char* kOpenBoxesKey = SavedKeys::OpenBoxes;

    void ItemsToDeliver(const std::vector<int32_t>& products);
    void InstantDelivery();
    Routine DeliveryLoop();
    Routine StartDelievryTimer();
    Routine DeliverItems();
    void SaveDeliveryList();
    void SaveData(std::vector<int32_t>& list);
    void LoadData();
    // IDs of the boxes standing at the drop-off, in child-search order.
    std::vector<int32_t> waitingBoxes() const;
    // A delivered box with goods still in it that nobody carries and no shelf holds, or null: the
    // next box the player is sent to.
    Collectable* looseBox() const;
    // Every box still to be emptied: IDs of full ones (wherever they are) then the pending queue,
    // and the opened ones; what the save holds.
    void collectUnemptied(std::vector<int32_t>& fullAndPending, std::vector<OpenBox>& opened);

    FIELDS(ManageDelivery, deliveryNoti, deliveryPanel, timerText, deliveryChargesText, deliveryCharges,
           deliveryTime, deliveryPosition, productID, remDelievryTime, isDelivering, stopLoop)
    BINDABLE(ManageDelivery, InstantDelivery, SaveDeliveryList)

protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    void lateUpdate() override;

private:
    void startRun(bool fromCountdown);
    void putOut(Collectable& boxTemplate, int items = -1); // a box at the drop-off; -1 = full
    Vec3 freePlace(const Transform& dropOff) const;
    void saveIfChanged();
    void adoptBoxesBelow();
    void follow(Collectable& box);
    void bringBackFallenBoxes();

    EventToken deliverToken_ = 0;
    // Boxes this drop-off put out (or found below it), followed until they are emptied. What was
    // last seen of each is kept, so a box torn down with the scene before this component is still
    // saved as it was.
    struct FollowedBox {
        Ref<Collectable> box;
        int32_t ID = 0;
        int left = 0; // goods still in it
        int full = 0; // goods in a full box of its kind
        bool shown = true;
    };
    std::vector<FollowedBox> boxes_;
    std::vector<int32_t> undeliverable_; // paid-for IDs no box template has (a changed catalog)
    // The save as last written, so the frame check writes only on a change.
    std::vector<int32_t> savedList_, listScratch_;
    std::vector<OpenBox> savedOpen_, openScratch_;
    bool loaded_ = false;         // the save was read: from now on it may be written
    bool keepUnreadable_ = false; // the save could not be read: kept until there is news to save
};
