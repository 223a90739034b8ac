#include "store/CheckOutCounter.h"

#include "ads/InterAd.h"
#include "core/GameLayers.h"
#include "core/GlobalFlags.h"
#include "core/Instruction.h"
#include "core/Interactor.h"
#include "core/MoneyText.h"
#include "core/PromptTextUI.h"
#include "core/SoundController.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualControls.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Label.h"
#include "stock/StoreAccess.h"
#include "store/Customer.h"

#include <algorithm>

void CheckOutCounter::start() {
    customers.clear();
}

void CheckOutCounter::onEnable() {
    queueToken_ = Customer::updateCustomers.subscribe(
        [this](Customer& customer, bool addCustomer) { return UpdateCustomers(customer, addCustomer); });
    nextDayToken_ = TimeManagerShared::startNextDay.subscribe([this] { LeaveCounter(); });
}

void CheckOutCounter::onDisable() {
    Customer::updateCustomers.unsubscribe(queueToken_);
    TimeManagerShared::startNextDay.unsubscribe(nextDayToken_);
}

// ---- The queue ---------------------------------------------------------------------------------------

CheckOutCounter* CheckOutCounter::UpdateCustomers(Customer& customer, bool addCustomer) {
    // A second add or the removal of an unknown customer changes nothing; the counter is returned
    // in each case.
    const auto found = std::find(customers.begin(), customers.end(), &customer);
    const int positions = int(queuPositions.size());
    if (addCustomer) {
        if (found != customers.end()) return this;
        customers.emplace_back(customer);
        if (customersInQueue < positions) startRoutine(AdvanceQueue());
        return this;
    }
    if (found == customers.end()) return this;
    customers.erase(found);
    // A customer can leave before AdvanceQueue() has counted anyone; the count must not go below
    // zero.
    if (customersInQueue == 0) return this;
    // With five customers on four places the count is 4: one leaving makes it 3, and the advance
    // brings it back to 4 as the fifth moves up.
    --customersInQueue;
    showQueueInstruction();
    startRoutine(AdvanceQueue());
    return this;
}

void CheckOutCounter::showQueueInstruction() {
    if (staffed) return; // the cashier serves them: nothing for the player to do
    if (customersInQueue > 0)
        Instruction::ShowInst("Tap On Items To Bill.");
    else if (Store::IsStoreEmpty() && !TimeManagerShared::dayEnd) // after closing time the day-end line stays
        Instruction::ShowInst("Head To The Laptop On The Checkout Counter.");
}

Routine CheckOutCounter::AdvanceQueue() {
    // The index is checked against the list on each step, since customers can join or leave during
    // the waits. Each place gets its wait even when empty; the flag marks the front.
    for (size_t i = 0; i < queuPositions.size(); ++i) {
        if (i < customers.size()) {
            Customer* customer = customers[i].get();
            Transform* position = queuPositions[i].get();
            if (customer && position) customer->MoveInQueue(*position, i == 0);
        }
        co_await wait(kStepSeconds);
    }
    const int positions = int(queuPositions.size());
    // Admits at most one per run, after the walk. The first test keeps the count from passing the
    // length of the line: three customers with a count of 3 stay at 3.
    if (customersInQueue < int(customers.size()) && customersInQueue < positions) ++customersInQueue;
    co_await wait(kSettleSeconds);
}

void CheckOutCounter::EmptyQueue() {
    customers.clear();
    customersInQueue = 0;
    // A payment left pending at the end of the day would keep the counter from billing again.
    payingCash = false;
    bill_ = Money();
    totalPrice = 0.0f;
    clearBill();
}

Customer* CheckOutCounter::frontCustomer() const {
    return customers.empty() ? nullptr : customers.front().get();
}

// ---- Holding the counter -----------------------------------------------------------------------------

namespace {
bool carriesNothing(const Interactor& interactor) {
    return !interactor.isPicked && !interactor.collectedItem;
}
} // namespace

void CheckOutCounter::SetFocus(Interactor& interactor) {
    if (!carriesNothing(interactor)) return;
    if (PromptTextUI* prompt = interactor.promptUI.get()) prompt->ShowText(promptText);
    if (GameObject* button = interactButton.get()) button->setActive(true);
}

void CheckOutCounter::RemoveFocus(Interactor& interactor) {
    if (!interactor.interactable) return;
    if (PromptTextUI* prompt = interactor.promptUI.get()) prompt->HideText();
    if (GameObject* button = interactButton.get()) button->setActive(false);
}

void CheckOutCounter::Interact(Interactor& interactor) {
    // The press that left the counter is still "pressed this frame" for the player woken by it.
    if (world().time().frameCount == leftAtFrame_) return;
    if (carriesNothing(interactor)) HoldCounter(interactor);
}

void CheckOutCounter::HoldCounter(Interactor& interactor) {
    Instruction::ShowInst("Wait For Customers To Arrive And Tap On Items To Bill.");
    if (Camera* camera = counterCamera.get()) camera->gameObject().setActive(true);
    RemoveFocus(interactor);
    if (GameObject* controls = interactor.playerController.get()) controls->setActive(false);
    if (GameObject* reticle = interactor.targetImage.get()) reticle->setActive(false); // nothing to aim
    player = interactor;
    isEquiped = true;
    staffed = false; // a cashier steps aside for the player
    heldSinceFrame_ = world().time().frameCount;
    if (GameObject* controls = leaveCounter.get()) controls->setActive(true);
    interactor.gameObject().setActive(false);
}

void CheckOutCounter::LeaveCounter() {
    if (customersInQueue > 0) Instruction::ShowInst("Go To Check Counter And Deal Customers.");
    // Read before isEquiped is cleared. The next-day event also comes here with nobody at the
    // counter, and then neither the frame mark nor the player is touched.
    const bool wasHolding = isEquiped;
    if (wasHolding) leftAtFrame_ = world().time().frameCount;
    isEquiped = false;
    if (Camera* camera = counterCamera.get()) camera->gameObject().setActive(false);
    if (GameObject* controls = leaveCounter.get()) controls->setActive(false);
    // Only a player who was at the counter comes back: the next day's leave must not wake a
    // player who is elsewhere (in the car, or in a panel that hid the controls).
    if (Interactor* interactor = wasHolding ? player.get() : nullptr) {
        interactor->gameObject().setActive(true);
        if (GameObject* controls = interactor->playerController.get()) controls->setActive(true);
        if (GameObject* reticle = interactor->targetImage.get()) reticle->setActive(true);
    }
}

void CheckOutCounter::update() {
    if (!isEquiped) return;
    if (Customer* front = frontCustomer()) makeGoodsTappable(*front);
    // The press that took the counter is still "pressed this frame" for whoever updates later.
    if (world().time().frameCount == heldSinceFrame_) return;
    if (world().system<VirtualControls>().getButtonDown("Interact")) {
        // Flips between 0 and 1, so every second leave by the button shows an ad; the next-day
        // leave does not count.
        adCounter = (adCounter + 1) % 2;
        if (adCounter == 0) InterAd::ShowInterAd();
        LeaveCounter();
        return;
    }
    const Input& input = world().system<Input>();
    if (input.pointerPressed() && !input.pointerOverUi()) PickItemFromCounter();
}

// ---- Billing ---------------------------------------------------------------------------------------

void CheckOutCounter::PickItemFromCounter() {
    if (GamePlayBtnsShared::isPaused || customers.empty() || payingCash) return;
    Customer* front = frontCustomer();
    const Camera* camera = counterCamera.get();
    if (!front || !camera) return;
    const Ray ray = camera->screenPointToRay(world().system<Input>().pointerPosition());
    const auto hit = world().system<Physics>().raycast(ray, kTapRayLength, layerToInteract);
    if (GameObject* item = hit ? hit->gameObject.get() : nullptr) BillItem(*item);
}

bool CheckOutCounter::BillItem(GameObject& item) {
    if (GamePlayBtnsShared::isPaused || payingCash) return false;
    Customer* front = frontCustomer();
    Money price;
    if (!front || !front->removePicked(item, &price)) return false;

    bill_ += price;
    totalPrice = bill_.dollarsFloat();
    ++billedItems;
    if (Label* label = totalPriceText.get()) label->text = MoneyText::decimalDollars(bill_);
    bagItem(item);
    if (front->pickedItems.empty()) {
        const bool isCash = front->PayCash();
        payingCash = true; // before the terminal hears of it: a sale it refuses frees the counter again
        receivePayment.raise(*front, bill_, isCash);
        bill_ = Money();
        totalPrice = 0.0f;
        billedItems = 0;
        if (!staffed)
            Instruction::ShowInst(isCash ? "Give Change To The Customer." : "Enter Amount On Machine.");
    }
    SoundController::play(&SoundController::scannerSound);
    return true;
}

void CheckOutCounter::bagItem(GameObject& item) {
    Transform& t = item.transform();
    t.setParent(nullptr, true);
    // On its way to the bag it passes over the goods still to bill: it must not catch their taps.
    for (Collider* collider : item.getComponentsInChildren<Collider>(false))
        collider->setEnabled(false);
    Tweens& tweens = world().system<Tweens>();
    tweens.kill(t); // a placing slide still under way
    // With no bag point there is nowhere to slide to, so the item goes at once; it is billed
    // already.
    const Transform* bag = itemsPositionsAfter.empty() ? nullptr : itemsPositionsAfter.front().get();
    if (!bag) {
        world().destroy(item);
        return;
    }
    t.setRotation(bag->rotation());
    // Held as a Ref, since the item may be destroyed before the tween ends.
    Ref<GameObject> billed(item);
    tweens.move(t, bag->position(), kBagSeconds).onComplete([this, billed] {
        if (GameObject* o = billed.get()) world().destroy(*o);
    });
}

// Goods laid on the counter get a box around their look on the counter-goods layer, which the
// counter camera's taps hit and the player's own rays leave out.
void CheckOutCounter::makeGoodsTappable(Customer& customer) {
    const int layer = world().layers().nameToLayer(GameLayers::CounterGoods);
    for (const PickedItem& picked : customer.pickedItems) {
        GameObject* item = picked.item.get();
        if (!item || !item->activeInHierarchy()) continue;
        // An appliance brings its own collider: it only needs the counter-goods layer.
        if (item->getComponent<Collider>()) {
            if (item->layer() != layer) item->setLayerRecursively(layer);
            continue;
        }
        const Transform& root = item->transform();
        Vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
        for (MeshRenderer* renderer : item->getComponentsInChildren<MeshRenderer>()) {
            const MeshFilter* filter = renderer->gameObject().getComponent<MeshFilter>();
            if (!filter || !filter->sharedMesh) continue;
            const Vec3 a = filter->sharedMesh->boundsMin(), b = filter->sharedMesh->boundsMax();
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 local{corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y, corner & 4 ? b.z : a.z};
                const Vec3 p = root.inverseTransformPoint(renderer->transform().transformPoint(local));
                low = glm::min(low, p);
                high = glm::max(high, p);
            }
        }
        BoxCollider& box = item->addComponent<BoxCollider>();
        if (low.x <= high.x) {
            box.center = (low + high) * 0.5f;
            box.size = glm::max(high - low, Vec3(0.02f));
        } else {
            box.size = Vec3(0.15f);
        }
        item->setLayerRecursively(layer);
    }
}

void CheckOutCounter::clearBill() {
    billedItems = 0;
    if (Label* label = totalPriceText.get()) label->text = "$0";
    queueEmptied.in(world()).raise();
}
