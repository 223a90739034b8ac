// SaleStore.h — the dealer who sells the store: talking to him opens the purchase panel; buying
// pays the price, unlocks the doors, saves "StorePurchased" and plays a short cut-scene. Until the
// store is bought the doors cannot be used; afterwards the dealer is gone.
#pragma once
#include "core/IInteractabe.h"

#include <cstdint>

class Doors;
class MeshRenderer;

class SaleStore : public PromptKeptApart<> {
public:
    SaleStore() { promptText = "Tap To Talk"; }
    // Settings (from the scene)
    int32_t storePrice = 1000;     // price of the store
    Ref<Doors> doors;              // the entrance; its box collider is what the player uses
    Ref<GameObject> purchasePanel; // buy and cancel
    Ref<GameObject> congratsPanel; // shown after buying
    bool showCutScene = true;      // play the purchase cut-scene
    Ref<GameObject> cutScene;      // the purchase cut-scene
    Ref<GameObject> storeCanvas;   // the store's on-screen canvas
    Ref<GameObject> mapCanvas;     // the minimap canvas
    Ref<GameObject> dirtyStore;    // the object carrying the DirtyStore component
    Ref<Transform> player, car;    // moved to their start places while the store is not ready
    Ref<Transform> playerStartPos, carStartPos;
    Ref<MeshRenderer> meshRenderer; // stored for the scene; nothing reads it
    // State
    Ref<Interactor> interactor; // who opened the panel

    static constexpr float kCutSceneTimeScale = 0.35f;
    static constexpr float kCutSceneSeconds = 5.0f; // scaled

    void Interact(Interactor& interactor) override;
    void SetFocus(Interactor& interactor) override;
    void RemoveFocus(Interactor& interactor) override;
    // Bound to the purchase panel's buttons.
    void PurchaseStore();
    void Cancel();
    Routine ShowCutScene();

    FIELDS(SaleStore, promptText, storePrice, doors, purchasePanel, congratsPanel, showCutScene, cutScene,
           storeCanvas, mapCanvas, dirtyStore, player, car, playerStartPos, carStartPos, meshRenderer,
           interactor)
    BINDABLE(SaleStore, PurchaseStore, Cancel)

protected:
    void awake() override;

private:
    void toStartPlaces();
    void enableDoors(bool enabled);
};
