// StoreStatus.h — the open/closed sign on the store. Opening it lets customers come; the player
// may close it only after the day's first cash payment, and not at all once the day has ended.
#pragma once
#include "platform/WorldEvent.h"
#include "stock/StoreAccess.h"

class MeshRenderer;

class StoreStatus : public StoreSign {
public:
    static inline WorldEvent<void(bool isOpen)> changeStoreStatus;

    std::string promptText; // prompt while focused: "Open" or "Close"
    Ref<MeshRenderer> meshRenderer;
    Ref<GameObject> interactButton; // on-screen use button (optional)
    Ref<GameObject> openTag;        // the open face
    Ref<GameObject> closeTag;       // the closed face
    Ref<Transform> statusTag;       // the part flipped when the state changes
    bool isStoreOpen = false;       // the state; the visible face follows 0.25 s later

    static constexpr float kFlipSeconds = 0.25f; // each half of the flip

    void SetPromptText(std::string text) override { promptText = std::move(text); }
    std::string PromptText() const override { return promptText; }
    void Interact(Interactor& interactor) override;
    void SetFocus(Interactor& interactor) override;
    void RemoveFocus(Interactor& interactor) override;
    void CloseStore() override;
    void ChangeTag(bool isStoreOpen);
    bool showsOpenFace() const override;

    FIELDS(StoreStatus, promptText, meshRenderer, interactButton, openTag, closeTag, statusTag, isStoreOpen)
    BINDABLE(StoreStatus, CloseStore, ChangeTag)

protected:
    void start() override;

private:
    bool ignoresPlayer() const;
};
