#include "stock/Collectable.h"

#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "core/SoundController.h"
#include "core/TutorialArrow.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

namespace {
constexpr const char* kPickedLayer = "PickedObject";
constexpr const char* kInteractableLayer = "Interactable";

// Accepts null, so callers can pass a part they have just looked up without checking it first.
void showObject(Transform* t, bool shown) {
    if (t) t->gameObject().setActive(shown);
}
} // namespace

// Must run before the first pick: the carry tween changes the scale, and ThrowItem and
// SmartTV::PicKItem go back to the one saved here.
void Collectable::start() {
    startscale = transform().localScale();
    itemRB = gameObject().getComponent<Rigidbody>();
}

MeshRenderer* Collectable::MeshRendererOf() const {
    return meshRenderer.get();
}

// Full hands get neither prompt nor button, matching Interact, which would refuse the pick.
void Collectable::SetFocus(Interactor& who) {
    if (who.isPicked) return;
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->ShowText(PromptText());
    if (GameObject* button = interactButton.get()) button->setActive(true);
}

void Collectable::RemoveFocus(Interactor&) {
    if (GameObject* button = interactButton.get()) button->setActive(false);
}

void Collectable::Interact(Interactor& who) {
    if (who.isPicked || isPickedUp) return;
    interactor = who;
    if (Rigidbody* rb = itemRB.get()) rb->isKinematic = true;
    isPickedUp = true;
    who.collectedItem = *this;
    who.isPicked = true;
    if (GameObject* button = who.throwButton.get()) button->setActive(true);

    Tweens& tweens = world().system<Tweens>();
    if (Transform* point = who.pickUpPoint.get()) transform().setParent(point, true);
    tweens.scale(transform(), scaleAfterPick, kPickSeconds);
    tweens.localRotate(transform(), rotAfterPicked, kPickSeconds);
    tweens.localMove(transform(), posAfterPicked, kPickSeconds);
    if (Transform* t = leftCover.get()) tweens.localRotate(*t, {0, 0, -160}, kCoverSeconds);
    if (Transform* t = rightCover.get()) tweens.localRotate(*t, {0, 0, 160}, kCoverSeconds);
    if (Transform* t = boxLid.get()) tweens.localRotate(*t, {0, 90, -255}, kCoverSeconds);

    SoundController::play(&SoundController::pickSound);
    ChangeLayerOfObject(transform(), kPickedLayer);

    if (TutorialArrow* arrows = who.isPlayer() ? TutorialArrow::instance.get() : nullptr) {
        if (tutorialToShow != -1) {
            arrows->ShowNextTask(tutorialToShow);
        } else {
            arrows->TaskComp(3);
            arrows->ShowNextTask(4);
        }
    }
}

// Undoes the box's side of Interact. The carrier's isPicked and collectedItem are not changed
// here.
void Collectable::ThrowItem() {
    transform().setLocalScale(startscale);
    interactor.reset();
    transform().setParent(nullptr, true);
    if (Rigidbody* rb = itemRB.get()) {
        // Has to precede addForce, since a kinematic body does not respond to forces.
        rb->isKinematic = false;
        // The forward part has length 1 whatever throwForce is: a value of 1 pushes 3 upwards, a
        // value of 2 pushes 6.
        rb->addForce(glm::normalize(transform().forward()) + Vec3(0.0f, 3.0f * throwForce, 0.0f),
                     ForceMode::Impulse);
    }
    isPickedUp = false;

    Tweens& tweens = world().system<Tweens>();
    if (Transform* t = leftCover.get()) tweens.localRotate(*t, {0, 0, 0}, kCoverSeconds);
    if (Transform* t = rightCover.get()) tweens.localRotate(*t, {0, 0, 0}, kCoverSeconds);
    if (Transform* t = boxLid.get()) tweens.localRotate(*t, {0, 90, 0}, kCoverSeconds);

    ChangeLayerOfObject(transform(), kInteractableLayer);
    SoundController::play(&SoundController::dropSound);
}

// Takes from the back, so the list shrinks without shifting the other entries. The guidance step
// is completed even when nothing is left to take.
Transform* Collectable::takeLastItem() {
    if (tutorialToShow != -1)
        if (TutorialArrow* arrows = TutorialArrow::instance.get()) arrows->TaskComp(tutorialToShow);
    // Entries whose object is gone are dropped on the way: with A, B and a destroyed C, the call
    // removes C, returns B and leaves A.
    while (!insideObjects.empty()) {
        Transform* item = insideObjects.back().get();
        insideObjects.pop_back();
        if (!item) continue; // destroyed meanwhile: nothing to take
        // The goods were moved to the carried layer together with the box, so each one is moved
        // back as it leaves.
        ChangeLayerOfObject(*item, kInteractableLayer);
        item->setParent(nullptr, true);
        // Set after detaching, so that 1 is the size in the world and not a multiple of the box's
        // carrying scale.
        item->setLocalScale(Vec3(1.0f));
        return item;
    }
    return nullptr;
}

Transform* Collectable::PicKItem() {
    return takeLastItem();
}

// Walks the items in a circle by means of itemsPicked: three items are copied in the order 0, 1,
// 2, 0.
Transform* Collectable::copyStoredItem() {
    if (insideObjects.empty()) return nullptr;
    // The cursor is kept with the object's fields and the list can shrink, so it is brought back
    // into range before it is used as an index.
    if (itemsPicked >= int32_t(insideObjects.size()) || itemsPicked < 0) itemsPicked = 0;
    Transform* original = insideObjects[size_t(itemsPicked)].get();
    // A destroyed entry falls back to the first item and restarts the cycle; if that one is gone
    // too, there is nothing to copy.
    if (!original) {
        Log::error("Items Picked ==" + std::to_string(itemsPicked) +
                   " Inside Objects ==" + std::to_string(insideObjects.size()));
        itemsPicked = 0;
        original = insideObjects[0].get();
        if (!original) return nullptr;
    }
    ++itemsPicked;
    return &world().instantiate(original->gameObject()).transform();
}

// Counts living objects, not list entries: four entries with one destroyed give 3.
int Collectable::RemainingItems() const {
    int left = 0;
    for (const Ref<Transform>& item : insideObjects)
        left += item.get() != nullptr;
    return left;
}

Transform* Collectable::PicKStoredItem() {
    return copyStoredItem();
}

void Collectable::ChangeLayerOfObject(Transform& object, std::string_view layerName) {
    const int layer = object.gameObject().world().layers().nameToLayer(layerName);
    // With an unknown name the object keeps the layer it had.
    if (layer < 0) {
        Log::error("Layer not found: " + std::string(layerName));
        return;
    }
    SetLayerRecursive(object, layer);
}

void Collectable::SetLayerRecursive(Transform& object, int layer) {
    object.gameObject().setLayerRecursively(layer);
}

// ---- Variants ---------------------------------------------------------------------------------

Transform* ClothBox::PicKItem() {
    Transform* item = takeLastItem();
    if (item) {
        showObject(item->child(0), false);
        showObject(item->child(1), true);
    }
    return item;
}

// The look is switched on the copy, so the template's own item keeps its boxed look.
Transform* ClothBox::PicKStoredItem() {
    Transform* copy = copyStoredItem();
    if (copy) {
        showObject(copy->child(0), false);
        showObject(copy->child(1), true);
    }
    return copy;
}

namespace {
void tabletOnShelf(Transform& item, bool hideBox) {
    showObject(item.child(0), true);
    if (hideBox) item.gameObject().setActive(false);
}
} // namespace

Transform* Tablet::PicKItem() {
    Transform* item = takeLastItem();
    if (item) tabletOnShelf(*item, hideBox);
    return item;
}

Transform* Tablet::PicKStoredItem() {
    Transform* copy = copyStoredItem();
    if (copy) tabletOnShelf(*copy, hideBox);
    return copy;
}

namespace {
// Only the item's own renderer goes off. Deactivating the whole object would hide child 0, which
// has just been shown.
void phoneOnShelf(Transform& item, bool hideBox) {
    showObject(item.child(0), true);
    if (hideBox)
        if (MeshRenderer* renderer = item.gameObject().getComponent<MeshRenderer>())
            renderer->setEnabled(false);
}
} // namespace

Transform* MobilePhones::PicKItem() {
    Transform* item = takeLastItem();
    if (item) phoneOnShelf(*item, hideBox);
    return item;
}

Transform* MobilePhones::PicKStoredItem() {
    Transform* copy = copyStoredItem();
    if (copy) phoneOnShelf(*copy, hideBox);
    return copy;
}

void SmartTV::SetFocus(Interactor& who) {
    // On a shelf isPickedUp stays true while the player's hands are free, so the base check alone
    // would offer a prompt for something Interact refuses.
    if (who.isPicked || isPickedUp) return;
    Collectable::SetFocus(who);
}

Transform* SmartTV::PicKItem() {
    // Left true on the shelf to block another pick; onShelf brings RemainingItems down to 0.
    isPickedUp = true;
    onShelf = true;
    // Out of the hands it stands at its own size again, as a thrown box does: the carrying size
    // is for the view, not for the shelf.
    world().system<Tweens>().kill(transform(), true);
    // Follows the kill so that a scale tween from a pick under 0.25 seconds ago cannot overwrite
    // it.
    transform().setLocalScale(startscale);
    SmartTV::ItemReturned();
    // The thing handed over is the carried object itself, so the hands are emptied here; taking
    // goods from an ordinary box leaves them full.
    if (Interactor* who = interactor.get()) {
        if (GameObject* button = who->throwButton.get()) button->setActive(false);
        who->collectedItem.reset();
        who->isPicked = false;
        who->interactable.reset();
    }
    ChangeLayerOfObject(transform(), "Interactable");
    return &transform();
}

// Copies the whole appliance rather than an entry of insideObjects, so the itemsPicked cursor
// plays no part.
Transform* SmartTV::PicKStoredItem() {
    GameObject& copy = world().instantiate(gameObject());
    if (auto* tv = copy.getComponent<SmartTV>()) {
        // The flags and the look are set on the copy alone; this template remains available for
        // picking and copying.
        tv->SmartTV::ItemReturned();
        tv->isPickedUp = true;
        tv->onShelf = true;
        // A restored appliance stands on its shelf like one placed by hand.
        if (Rigidbody* rb = copy.getComponent<Rigidbody>()) rb->isKinematic = true;
    }
    return &copy.transform();
}

void SmartTV::ItemPicked() {
    if (!insideObjects.empty()) showObject(insideObjects[0].get(), false);
    // Without packaging, as for a laptop, child 0 is some other part and must be left alone.
    if (hasPackaging()) showObject(transform().child(0), true);
    gameObject().setActive(false);
}

// The appliance as it stands on a shelf: itself shown, its packaging (if any) hidden.
void SmartTV::ItemReturned() {
    if (!insideObjects.empty()) showObject(insideObjects[0].get(), true);
    if (hasPackaging()) showObject(transform().child(0), false);
}
