// The checkout: holding the counter (its camera over the counter top, the bill and the leave
// button on the HUD, the bag billed goods slide into) and the payment terminal beside it (the
// give-change panel with its coins and notes and the card machine with its keypad).
#include "core/GameLayers.h"
#include "daycycle/TimeManager.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Props.h"
#include "platform/scene/ObjectPath.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "scenes/store/StoreAreas.h"
#include "scenes/store/StorePaths.h"
#include "store/CheckOutCounter.h"
#include "store/PaymentManager.h"

#include <cstdio>
#include <string>

namespace {

using namespace storescene;

// Builds what the player works with at the till: the counter view on the 3D desk and the HUD, then
// a payment canvas of its own with a cash panel and a card machine. Buttons do no work here; each
// is bound by method name to the CheckOutCounter or the PaymentManager, and the labels those two
// have to write to are stored in their fields. The view, the bill controls and the payment panels
// start inactive, so building them changes nothing on screen. The counter view has to be built
// first, because the payment side reuses its total label.
const Color kPanel{0.09f, 0.11f, 0.15f, 0.95f};
const Color kCaption = Color::fromHex(0x9fb3c8);

// The anchor serves as the label's own reference point too: with {0, 1} the position gives the top
// left corner, with {1, 0} the bottom right one. Offsets from a right or top edge are therefore
// negative.
Label& labelAt(Transform& parent, const std::string& name, const std::string& text, float size, Vec2 anchor,
               Vec2 box, Vec2 position, TextAnchor align = TextAnchor::MiddleCenter) {
    Label& l = ui::createLabel(parent, name, text, size, align, box);
    rectOf(l).place(anchor, box, position);
    return l;
}

// ---- The counter view --------------------------------------------------------------------------

// The counter camera stands behind the counter, over the player's side, and looks down across the
// counter top at the goods and the customer at the front of the queue.
void buildCounterView(StoreContext& ctx, CheckOutCounter& counter) {
    World& world = ctx.world;
    Transform& desk = ctx.counter->transform();
    GameObject& eye = world.createObject("CounterCamera", &desk);
    eye.transform().setLocalPosition({1.5f, 2.05f, -0.5f});
    eye.transform().setLocalEulerAngles({32.0f, -90.0f, 0.0f});
    Camera& camera = eye.addComponent<Camera>();
    camera.fieldOfView = 60.0f;
    camera.depth = 1.0f;
    eye.setActive(false);
    counter.counterCamera = camera;

    // A paper bag on the player's side of the counter, beside the goods; billed goods slide into
    // its mouth and vanish.
    const Color paper = Color::fromHex(0xb98b5a);
    GameObject& bag = world.createObject("Bag", &desk);
    bag.transform().setLocalPosition({0.32f, 1.02f, 0.45f});
    props::block(world, "Front", {0.0f, 0.17f, -0.1f}, {0.3f, 0.34f, 0.01f}, paper, &bag.transform());
    props::block(world, "Back", {0.0f, 0.17f, 0.1f}, {0.3f, 0.34f, 0.01f}, paper, &bag.transform());
    props::block(world, "Left", {-0.15f, 0.17f, 0.0f}, {0.01f, 0.34f, 0.2f}, paper, &bag.transform());
    props::block(world, "Right", {0.15f, 0.17f, 0.0f}, {0.01f, 0.34f, 0.2f}, paper, &bag.transform());
    props::block(world, "Bottom", {0.0f, 0.005f, 0.0f}, {0.3f, 0.01f, 0.2f}, Color::fromHex(0x8a6440),
                 &bag.transform());
    GameObject& mouth = world.createObject("BagMouth", &bag.transform());
    mouth.transform().setLocalPosition({0.0f, 0.25f, 0.0f});
    counter.itemsPositionsAfter.emplace_back(mouth.transform());

    // The bill and the way back, on the HUD while the counter is held. The "Use" button stays: a
    // press leaves too.
    Transform& hud = ctx.hud.canvas->transform();
    GameObject& controls = world.createObject(objectName(storepath::kCounterControls), &hud);
    controls.addComponent<RectTransform>().stretch();
    Image& bill = ui::createImage(controls.transform(), objectName(storepath::kBillPanel),
                                  Color{0.06f, 0.09f, 0.14f, 0.88f}, {260.0f, 92.0f});
    ui::roundCorners(bill, 16.0f);
    bill.raycastTarget = false;
    rectOf(bill).place({0.0f, 1.0f}, {260.0f, 92.0f}, {24.0f, -118.0f});
    labelAt(bill.transform(), "Caption", "Bill", 20.0f, {0.5f, 1.0f}, {240.0f, 28.0f}, {0.0f, -6.0f})
        .setColor(kCaption);
    Label& total = labelAt(bill.transform(), objectName(storepath::kBillTotal), "$0", 40.0f, {0.5f, 0.0f},
                           {240.0f, 52.0f}, {0.0f, 6.0f});
    total.bold = true;
    total.setColor(Color::fromHex(0xffe08a));
    counter.totalPriceText = total;
    captioned(controls.transform(), "LeaveCounter", "Leave Counter", {210.0f, 58.0f},
              Color::fromHex(0xb5543c), {0.0f, 0.0f}, {24.0f, 24.0f})
        .onClick.bind(counter, "LeaveCounter");
    controls.setActive(false);
    counter.leaveCounter = controls;
}

// ---- The payment terminal ----------------------------------------------------------------------

struct Denomination {
    // The amount is what a press adds to the change and also goes into the button's object name;
    // the caption is only drawn. Changing one without the other would make a button lie about its
    // value.
    float amount;
    const char* caption;
    Color colour;
};

// Coins are round and metal-coloured, notes are wide and each has its own colour.
const Denomination kCoins[] = {
    {0.01f, "1c", Color::fromHex(0xb87333)}, {0.05f, "5c", Color::fromHex(0xc9ccd1)},
    {0.1f, "10c", Color::fromHex(0xc9ccd1)}, {0.25f, "25c", Color::fromHex(0xdfe2e6)},
    {0.5f, "50c", Color::fromHex(0xd4b254)}, {1.0f, "$1", Color::fromHex(0xe3c15a)},
};
// Table order is screen order, left to right. Another note would need the panel laid out again:
// the fourth ends at x = 672 and the Clear button begins at 754.
const Denomination kNotes[] = {
    {5.0f, "$5", Color::fromHex(0x7d6bb3)},
    {10.0f, "$10", Color::fromHex(0xc0704f)},
    {20.0f, "$20", Color::fromHex(0x4f9a68)},
    {50.0f, "$50", Color::fromHex(0x4f7fb0)},
};

// %g drops trailing zeros and rounds to six digits, which hides the float error: 0.1f becomes
// "Coin0.1" and 5.0f becomes "Note5".
std::string denominationName(const char* kind, float amount) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%g", kind, double(amount));
    return buffer;
}

// The position is the coin's centre, so coins of different sizes line up on one row. 10c is not
// below 0.1f and gets the middle size: 1c and 5c are 74 wide, 10c to 50c are 82, $1 is 90.
void coinButton(Transform& parent, PaymentManager& payment, const Denomination& d, Vec2 position) {
    const float size = d.amount < 0.1f ? 74.0f : (d.amount < 1.0f ? 82.0f : 90.0f);
    Button& coin = ui::createButton(parent, denominationName("Coin", d.amount), "", {size, size}, d.colour);
    ui::roundCorners(*coin.gameObject().getComponent<Image>(), size * 0.5f);
    // Placing works from the top left corner, hence the half size shift: the $1 coin centred at
    // (590, -100) has its corner at (545, -55).
    rectOf(coin).place({0.0f, 1.0f}, {size, size}, position + Vec2(-size * 0.5f, size * 0.5f)); // centred
    Image& rim = ui::createImage(coin.transform(), "Rim", Color{1.0f, 1.0f, 1.0f, 0.22f},
                                 {size - 14.0f, size - 14.0f});
    ui::roundCorners(rim, (size - 14.0f) * 0.5f);
    // The rim covers most of the coin, so it has to let the press through to the button beneath.
    rim.raycastTarget = false;
    Label& value =
        ui::createLabel(coin.transform(), "Value", d.caption, 26.0f, TextAnchor::MiddleCenter, {size, size});
    value.bold = true;
    value.setColor(Color::fromHex(0x2a2418));
    // The argument travels as a one-element JSON array, so all coins and notes share one handler
    // and differ only in the amount.
    coin.onClick.bind(payment, "AddChange", Json::array({d.amount}));
}

// Unlike coinButton, the position here is the top left corner, as all notes have the same size.
void noteButton(Transform& parent, PaymentManager& payment, const Denomination& d, Vec2 position) {
    const Vec2 size{150.0f, 78.0f};
    Button& note = ui::createButton(parent, denominationName("Note", d.amount), "", size, d.colour);
    ui::roundCorners(*note.gameObject().getComponent<Image>(), 6.0f);
    rectOf(note).place({0.0f, 1.0f}, size, position);
    Image& inner =
        ui::createImage(note.transform(), "Inner", Color{1.0f, 1.0f, 1.0f, 0.18f}, size - Vec2(16.0f));
    ui::roundCorners(inner, 4.0f);
    inner.raycastTarget = false;
    Image& seal = ui::createImage(note.transform(), "Seal", Color{1.0f, 1.0f, 1.0f, 0.35f}, {34.0f, 34.0f});
    ui::roundCorners(seal, 17.0f);
    seal.raycastTarget = false;
    rectOf(seal).place({0.0f, 0.5f}, {34.0f, 34.0f}, {16.0f, 0.0f});
    Label& value = ui::createLabel(note.transform(), "Value", d.caption, 32.0f, TextAnchor::MiddleCenter,
                                   {100.0f, 60.0f});
    rectOf(value).place({1.0f, 0.5f}, {100.0f, 60.0f}, {-8.0f, 0.0f});
    value.bold = true;
    note.onClick.bind(payment, "AddChange", Json::array({d.amount}));
}

// The give-change panel along the bottom, with the change screen above its right end.
GameObject& buildChangePanel(Transform& canvas, PaymentManager& payment) {
    Image& panel = ui::createImage(canvas, objectName(storepath::kChangePanel), kPanel, {1160.0f, 250.0f});
    ui::roundCorners(panel, 18.0f);
    rectOf(panel).place({0.5f, 0.0f}, {1160.0f, 250.0f}, {0.0f, 16.0f});
    Transform& p = panel.transform();
    labelAt(p, "Title", "Give Change", 26.0f, {0.0f, 1.0f}, {300.0f, 40.0f}, {24.0f, -8.0f},
            TextAnchor::MiddleLeft)
        .bold = true;
    for (size_t i = 0; i < std::size(kCoins); ++i)
        coinButton(p, payment, kCoins[i], {70.0f + float(i) * 104.0f, -100.0f});
    for (size_t i = 0; i < std::size(kNotes); ++i)
        noteButton(p, payment, kNotes[i], {24.0f + float(i) * 166.0f, -150.0f});
    captioned(p, objectName(storepath::kChangeClear), "Clear", {170.0f, 62.0f}, Color::fromHex(0x5c6b7a),
              {1.0f, 0.0f}, {-236.0f, 24.0f})
        .onClick.bind(payment, "Clear");
    captioned(p, objectName(storepath::kGiveChange), "Give Change", {200.0f, 62.0f}, Color::fromHex(0x2e9e5b),
              {1.0f, 0.0f}, {-24.0f, 24.0f})
        .onClick.bind(payment, "GiveChange");

    Image& screen = ui::createImage(canvas, objectName(storepath::kChangeScreen), Color::fromHex(0x10261c),
                                    {380.0f, 150.0f});
    ui::roundCorners(screen, 14.0f);
    screen.raycastTarget = false;
    rectOf(screen).place({1.0f, 0.0f}, {380.0f, 150.0f}, {-60.0f, 282.0f});
    Transform& s = screen.transform();
    struct Line {
        std::string name;
        const char* caption;
        Ref<Label>* value;
        Color colour;
    };
    const Line lines[] = {
        {objectName(storepath::kCashReceived), "Cash Received", &payment.cashReceivedText,
         Color::fromHex(0xb8f5c8)},
        {objectName(storepath::kChangeDue), "Change Due", &payment.changeToGiveText,
         Color::fromHex(0xffe08a)},
        {objectName(storepath::kChangeGiven), "Change Given", &payment.changeGivenText,
         Color::fromHex(0x7fe0ff)},
    };
    for (int i = 0; i < 3; ++i) {
        const float y = -14.0f - float(i) * 42.0f;
        labelAt(s, lines[i].name + "Caption", lines[i].caption, 22.0f, {0.0f, 1.0f}, {200.0f, 36.0f},
                {20.0f, y}, TextAnchor::MiddleLeft)
            .setColor(Color::fromHex(0x8fc9a0));
        Label& v = labelAt(s, lines[i].name, "$0.00", 28.0f, {1.0f, 1.0f}, {160.0f, 36.0f}, {-20.0f, y},
                           TextAnchor::MiddleRight);
        v.bold = true;
        v.setColor(lines[i].colour);
        *lines[i].value = v;
    }
    screen.gameObject().setActive(false);
    payment.changeScreen = screen.gameObject();
    panel.gameObject().setActive(false);
    return panel.gameObject();
}

// The card machine on the right, beside the "Use" button: a dark handset with a green display, a
// keypad and OK.
GameObject& buildCardMachine(Transform& canvas, PaymentManager& payment) {
    Image& body = ui::createImage(canvas, objectName(storepath::kCardPanel), Color::fromHex(0x20252c),
                                  {330.0f, 500.0f});
    ui::roundCorners(body, 28.0f);
    rectOf(body).place({1.0f, 0.5f}, {330.0f, 500.0f}, {-225.0f, -20.0f}); // clear of the "Use" button
    Transform& b = body.transform();
    labelAt(b, "Brand", "CARD PAY", 18.0f, {0.5f, 1.0f}, {200.0f, 26.0f}, {0.0f, -14.0f}).setColor(kCaption);
    Image& display =
        ui::createImage(b, objectName(storepath::kCardDisplay), Color::fromHex(0x9fc89a), {280.0f, 74.0f});
    ui::roundCorners(display, 8.0f);
    display.raycastTarget = false;
    rectOf(display).place({0.5f, 1.0f}, {280.0f, 74.0f}, {0.0f, -46.0f});
    Label& text = labelAt(display.transform(), objectName(storepath::kTerminalText), "$", 40.0f, {0.5f, 0.5f},
                          {260.0f, 64.0f}, {0.0f, 0.0f}, TextAnchor::MiddleRight);
    text.bold = true;
    text.setColor(Color::fromHex(0x16301a));
    payment.terminalText = text;

    const char* keys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", "x"};
    const Vec2 key{82.0f, 62.0f};
    for (int i = 0; i < 12; ++i) {
        const int row = i / 3, column = i % 3;
        const bool del = std::string(keys[i]) == "x";
        const std::string name = del ? objectName(storepath::kKeyDelete)
                                     : (keys[i][0] == '.' ? "KeyPoint" : std::string("Key") + keys[i]);
        Button& k = captioned(b, name, del ? "Del" : keys[i], key,
                              del ? Color::fromHex(0xc0853a) : Color::fromHex(0x3a414b), {0.5f, 1.0f},
                              {(float(column) - 1.0f) * 94.0f, -140.0f - float(row) * 72.0f});
        k.onClick.bind(payment, "EnterAmount", Json::array({keys[i]}));
    }
    captioned(b, objectName(storepath::kKeyOk), "OK", {270.0f, 58.0f}, Color::fromHex(0x2e9e5b), {0.5f, 0.0f},
              {0.0f, 16.0f})
        .onClick.bind(payment, "CardOk");
    body.gameObject().setActive(false);
    return body.gameObject();
}

} // namespace

void buildStoreCheckout(StoreContext& ctx) {
    World& world = ctx.world;
    GameObject& desk = *ctx.counter;
    setLayerTree(desk, GameLayers::Interactable);
    CheckOutCounter* existing = desk.getComponent<CheckOutCounter>();
    CheckOutCounter& counter = existing ? *existing : desk.addComponent<CheckOutCounter>();
    counter.promptText = "Hold Counter";
    counter.layerToInteract = Layers::mask(world.layers().nameToLayer(GameLayers::CounterGoods));
    buildCounterView(ctx, counter);

    Canvas& canvas = ui::createCanvas(world, storepath::kPaymentCanvas, 20);
    PaymentManager& payment = canvas.gameObject().addComponent<PaymentManager>();
    payment.changePanel = buildChangePanel(canvas.transform(), payment);
    payment.cardPanel = buildCardMachine(canvas.transform(), payment);
    payment.totaltext = counter.totalPriceText;

    // The next-day transition puts both panels away.
    if (GameObject* clockObject = world.find("TimeManager"))
        if (TimeManager* clock = clockObject->getComponent<TimeManager>()) {
            clock->cardTerminal = payment.cardPanel;
            clock->giveChangePanel = payment.changePanel;
        }
}
