// Feeds arbitrary text to the card keypad's reader, and arbitrary key presses to a card machine
// with a bill pending, as a player or the automation protocol could send them. The reader must
// accept only digits with at most one point and read two-decimal texts to the exact cent; the
// machine may take money only on an accepted OK, exactly the bill, once.
#include "commerce/ManageCoins.h"
#include "core/GameLayers.h"
#include "core/GamePrefs.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "store/Customer.h"
#include "store/PaymentAmount.h"
#include "store/PaymentManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

// The cents a text of digits with at most two decimals stands for, read digit by digit.
bool exactCents(std::string_view text, int64_t& cents) {
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (fraction.size() > 2) return false;
    cents = 0;
    for (char c : whole)
        cents = cents * 10 + (c - '0');
    for (size_t i = 0; i < 2; ++i)
        cents = cents * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    return true;
}

void checkReader(std::string_view text) {
    const auto value = PaymentAmount::parseKeypad(text);
    if (!value) return;
    check(!text.empty() && text.size() <= PaymentAmount::kMaxKeypadText);
    int points = 0, digits = 0;
    for (char c : text) {
        check((c >= '0' && c <= '9') || c == '.');
        (c == '.' ? points : digits)++;
    }
    check(points <= 1 && digits >= 1);
    check(*value >= 0.0 && *value <= PaymentAmount::kMaxAmount);
    const auto amount = PaymentAmount::toMoney(*value);
    check(amount.has_value());
    int64_t exact = 0;
    if (exactCents(text, exact)) check(amount->cents() == exact);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::setEcho(false);
    checkReader(std::string_view(reinterpret_cast<const char*>(data), size));
    if (size < 3) return 0;

    World world(World::Config{1.0f / 60.0f, 1});
    GameLayers::define(world.layers());
    world.createObject("Money").addComponent<ManageCoins>();
    GameObject& terminal = world.createObject("Terminal");
    PaymentManager& payment = terminal.addComponent<PaymentManager>();
    GameObject& shopper = world.createObject("Customer");
    shopper.setActive(false);
    Customer& customer = shopper.addComponent<Customer>();
    world.step();
    _GamePrefs::SetCoins(0.0f);

    // A bill of up to 99,999.99, from the first three bytes.
    const int64_t billCents = (int64_t(data[0]) << 16 | int64_t(data[1]) << 8 | data[2]) % 10'000'000;
    payment.ReceivePayment(customer, Money::fromCents(billCents), false);
    bool paid = false;
    for (size_t i = 3; i < size; ++i) {
        const uint8_t key = data[i];
        const int kind = key % 16;
        if (kind <= 9) {
            payment.EnterAmount(std::string(1, char('0' + kind)));
        } else if (kind == 10) {
            payment.EnterAmount(".");
        } else if (kind == 11) {
            payment.EnterAmount(key & 0x10 ? "X" : "x");
        } else if (kind == 12 && i + 1 < size) {
            payment.EnterAmount(std::string(1, char(data[++i]))); // any character at all
        } else {
            const std::string before = payment.enteredAmount;
            const double balanceBefore = _GamePrefs::GetCoins();
            payment.CardOk();
            const auto moved = Money::fromDollars(_GamePrefs::GetCoins() - balanceBefore);
            check(moved.has_value());
            if (moved->cents() != 0) {
                // Accepted: the bill exactly, once, and the keypad is empty again.
                check(!paid && moved->cents() == billCents && payment.enteredAmount.empty());
                check(payment.pending() == PaymentManager::Pending::None);
                paid = true;
            } else if (!paid && billCents != 0) {
                check(payment.enteredAmount == before);
                check(payment.pending() == PaymentManager::Pending::Card);
            }
        }
        check(payment.enteredAmount.size() <= PaymentManager::kMaxEnteredAmount);
    }
    return 0;
}
