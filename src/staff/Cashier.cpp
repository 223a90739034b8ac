#include "staff/Cashier.h"

#include "core/GlobalFlags.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "staff/StaffWalk.h"
#include "store/CheckOutCounter.h"
#include "store/Customer.h"
#include "store/PaymentManager.h"

void Cashier::onEnable() {
    nextDayToken_ = TimeManagerShared::startNextDay.subscribe([this] { backToPost(); });
}

void Cashier::onDisable() {
    TimeManagerShared::startNextDay.unsubscribe(nextDayToken_);
    leaveCounter();
}

void Cashier::backToPost() {
    StaffWalk* legs = walk.get();
    const Transform* till = post.get();
    if (legs && till) legs->placeAt(till->position(), till->rotation());
}

void Cashier::leaveCounter() {
    CheckOutCounter* desk = counter.get();
    if (desk && atPost) desk->staffed = false;
    atPost = false;
    if (PaymentManager* till = terminal.get(); till && till->staffSale()) till->HandToPlayer();
}

void Cashier::update() {
    CheckOutCounter* desk = counter.get();
    StaffWalk* legs = walk.get();
    const Transform* till = post.get();
    if (!desk || !legs || !till) return;
    if (desk->isEquiped) {
        // The player bills: out of the way, and a payment under way is theirs to finish.
        if (atPost) leaveCounter();
        if (const Transform* spot = aside.get()) legs->walkTo(spot->position());
        return;
    }
    if (!atPost) {
        if (!legs->walkTo(till->position())) return;
        legs->face(till->position() + till->forward());
        atPost = true;
        waitSeconds = secondsPerItem;
    }
    desk->staffed = true;
    workTheTill();
}

void Cashier::workTheTill() {
    waitSeconds -= world().time().deltaTime;
    if (waitSeconds > 0.0f) return;
    CheckOutCounter& desk = *counter.get();
    if (PaymentManager* till = terminal.get(); till && till->pending() != PaymentManager::Pending::None) {
        // A payment the player left open at the terminal stays theirs.
        if (till->staffSale()) takePayment(*till);
        waitSeconds = secondsPerItem;
        return;
    }
    Customer* front = desk.frontCustomer();
    if (!front || !front->itemsPlaced || front->pickedItems.empty()) return;
    GameObject* item = front->pickedItems.front().item.get();
    if (!item || !desk.BillItem(*item)) return;
    waitSeconds = front->pickedItems.empty() ? paySeconds : secondsPerItem;
}

// The terminal's own buttons, pressed as a player would: the change due counted out coin by coin,
// or the bill typed on the keypad after whatever an interrupted entry left there.
void Cashier::takePayment(PaymentManager& till) {
    if (till.pending() == PaymentManager::Pending::Cash) {
        till.Clear();
        int64_t left = till.changeDue().cents();
        for (int32_t piece : changePieces) {
            if (piece <= 0) continue;
            for (; left >= piece; left -= piece)
                till.AddChange(float(piece) / 100.0f);
        }
        till.GiveChange();
        return;
    }
    while (!till.enteredAmount.empty())
        till.EnterAmount("x");
    for (char c : till.bill().text())
        till.EnterAmount(std::string(1, c));
    till.CardOk();
}
