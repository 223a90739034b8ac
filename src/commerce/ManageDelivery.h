// ManageDelivery.h — boxes bought on the laptop arrive after a countdown (or at once for the
// delivery charge) at a drop-off outside the store, at most four waiting at a time; a background
// loop tops the drop-off up as boxes are carried away. Pending boxes survive a restart.
#pragma once
#include "platform/Component.h"
#include "platform/Event.h"

#include <vector>

class Label;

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
    static constexpr const char* kSaveKey = "ManageDelivery";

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

    FIELDS(ManageDelivery, deliveryNoti, deliveryPanel, timerText, deliveryChargesText, deliveryCharges,
           deliveryTime, deliveryPosition, productID, remDelievryTime, isDelivering, stopLoop)
    BINDABLE(ManageDelivery, InstantDelivery, SaveDeliveryList)

protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

private:
    void startRun(bool fromCountdown);
    EventToken deliverToken_ = 0;
};
