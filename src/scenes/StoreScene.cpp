#include "scenes/StoreScene.h"

#include "cleaning/DustBin.h"
#include "commerce/ManageCoins.h"
#include "commerce/ManageDelivery.h"
#include "commerce/OnlineStoreManager.h"
#include "commerce/Product.h"
#include "core/BGMLoop.h"
#include "core/GameLayers.h"
#include "core/GlobalFlags.h"
#include "core/Instruction.h"
#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "core/SoundController.h"
#include "core/TutorialArrow.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipBank.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/player/FirstPersonController.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "scenes/Catalog.h"
#include "scenes/PlayHud.h"
#include "scenes/StoreSceneParts.h"
#include "stock/Collectable.h"
#include "stock/Shelf.h"
#include "stock/ShelfPrice.h"
#include "stock/UIManager.h"
#include "store/Doors.h"
#include "store/StoreManger.h"
#include "store/StoreStatus.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace StoreLayout;

const Color kCardboard = Color::fromHex(0xc19a6b);
const Color kTape = Color::fromHex(0xe0cfa4);

RectTransform& rectOf(Component& c) {
    return *c.gameObject().getComponent<RectTransform>();
}

GameObject& solid(World& world, const std::string& name, Vec3 position, Vec3 size, Color color,
                  Transform* parent) {
    GameObject& o = props::block(world, name, position, size, color, parent);
    o.addComponent<BoxCollider>();
    return o;
}

void setLayerTree(GameObject& o, const char* layer) {
    o.setLayerRecursively(o.world().layers().nameToLayer(layer));
}

// ---- Goods ------------------------------------------------------------------------------------

std::shared_ptr<Texture2D> goodsPicture(const CatalogEntry& e) {
    auto texture = std::make_shared<Texture2D>(48, 48);
    const Color32 base = Color32::from(e.color()), accent = Color32::from(e.accent());
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const bool border = x < 3 || y < 3 || x > 44 || y > 44;
            const bool band = y > 16 && y < 30 && x > 8 && x < 40;
            texture->setPixel(x, y, border ? Color32{30, 34, 40, 255} : (band ? accent : base));
        }
    texture->name = e.itemName;
    texture->apply();
    return texture;
}

// The look of one item of goods, centred on its own origin, `size` across.
GameObject& goodsModel(World& world, const CatalogEntry& e, const std::string& name, Vec3 size,
                       Transform* parent) {
    GameObject& model = world.createObject(name, parent);
    const Color c = e.color(), a = e.accent();
    Transform* t = &model.transform();
    if (e.look == "tv") {
        props::block(world, "Panel", {0, size.y * 0.55f, 0}, {size.x, size.y * 0.8f, 0.06f}, c, t);
        props::block(world, "Screen", {0, size.y * 0.55f, -0.032f}, {size.x * 0.94f, size.y * 0.72f, 0.005f},
                     a, t);
        props::block(world, "Stand", {0, size.y * 0.07f, 0}, {size.x * 0.3f, size.y * 0.14f, 0.2f}, c, t);
    } else if (e.look == "laptop") {
        props::block(world, "Base", {0, 0.02f, 0}, {size.x, 0.03f, size.z}, c, t);
        GameObject& lid =
            props::block(world, "Lid", {0, size.z * 0.45f, size.z * 0.45f}, {size.x, size.z, 0.02f}, c, t);
        lid.transform().setLocalEulerAngles({-15.0f, 0.0f, 0.0f});
        props::block(world, "Screen", {0, 0, -0.012f}, {0.92f, 0.85f, 0.2f}, a, &lid.transform());
    } else if (e.look == "cylinder" || e.look == "battery") {
        GameObject& body = props::primitive(world, PrimitiveType::Cylinder, "Body", c, t);
        body.transform().setLocalPosition({0, size.y * 0.5f, 0});
        body.transform().setLocalScale({size.x, size.y, size.x});
        props::block(world, "Band", {0, size.y * 0.8f, 0}, {size.x * 1.02f, size.y * 0.12f, size.x * 1.02f},
                     a, t);
    } else {
        props::block(world, "Body", {0, size.y * 0.5f, 0}, size, c, t);
        props::block(world, "Band", {0, size.y * 0.5f, -size.z * 0.51f},
                     {size.x * 0.7f, size.y * 0.3f, 0.004f}, a, t);
    }
    return model;
}

Vec3 itemSize(const CatalogEntry& e) {
    if (e.look == "tv") return {1.1f, 0.72f, 0.2f};
    if (e.look == "laptop") return {0.36f, 0.03f, 0.25f};
    if (e.look == "slab") return {0.22f, 0.3f, 0.03f};
    if (e.look == "phone") return {0.09f, 0.17f, 0.03f};
    if (e.look == "cloth") return {0.3f, 0.06f, 0.24f};
    if (e.look == "shoe") return {0.3f, 0.12f, 0.18f};
    if (e.look == "bag") return {0.28f, 0.32f, 0.14f};
    if (e.look == "headphones") return {0.18f, 0.2f, 0.08f};
    if (e.look == "cylinder") return {0.12f, 0.2f, 0.12f};
    if (e.look == "battery") return {0.05f, 0.1f, 0.05f};
    return {0.1f, 0.06f, 0.08f};
}

template <class Box> Box& addVariant(GameObject& o) {
    return o.addComponent<Box>();
}

Collectable& addCollectable(GameObject& o, const std::string& variant) {
    if (variant == "SmartTV") return addVariant<SmartTV>(o);
    if (variant == "Laptop") return addVariant<Laptop>(o);
    if (variant == "Tablet") return addVariant<Tablet>(o);
    if (variant == "MobilePhones") return addVariant<MobilePhones>(o);
    if (variant == "ClothBox") return addVariant<ClothBox>(o);
    if (variant == "ShoeBox") return addVariant<ShoeBox>(o);
    if (variant == "Bags") return addVariant<Bags>(o);
    return addVariant<Collectable>(o);
}

// A box template outside the scene. Appliances (TV, laptop) are themselves the carried object:
// child 0 is their packaging, the appliance inside shows once it stands on a shelf.
Collectable& boxTemplate(World& world, const CatalogEntry& e) {
    GameObject& proto = world.createPrototype(e.itemName + " Box");
    if (e.tag == OnlineStoreManager::kFirstListTag) proto.setTag(e.tag);
    const bool appliance = e.variant == "SmartTV" || e.variant == "Laptop";
    const Vec3 item = itemSize(e);
    Vec3 boxSize;
    if (appliance)
        boxSize = e.look == "tv" ? Vec3(1.2f, 0.8f, 0.24f) : Vec3(0.42f, 0.08f, 0.32f);
    else
        boxSize = {0.55f, 0.38f, 0.42f};

    Collectable* box = nullptr;
    Transform* t = &proto.transform();
    if (appliance) {
        GameObject& packaging =
            props::block(world, "Packaging", {0, boxSize.y * 0.5f, 0}, boxSize, kCardboard, t);
        props::block(world, "Print", {0, 0, -0.51f}, {0.7f, 0.45f, 0.01f}, e.color(), &packaging.transform());
        box = &addCollectable(proto, e.variant);
        GameObject& model = goodsModel(world, e, e.itemName, item, t);
        model.setActive(false);
        box->insideObjects.emplace_back(model.transform());
        box->scaleAfterPick = Vec3(e.look == "tv" ? 0.55f : 1.0f);
        box->posAfterPicked = {0.0f, -0.15f, 0.25f};
    } else {
        // An open-top box: four walls, a floor and two flaps hinged at the long top edges.
        const Vec3 s = boxSize;
        props::block(world, "Bottom", {0, 0.01f, 0}, {s.x, 0.02f, s.z}, kCardboard, t);
        props::block(world, "Front", {0, s.y * 0.5f, -s.z * 0.5f}, {s.x, s.y, 0.02f}, kCardboard, t);
        props::block(world, "Back", {0, s.y * 0.5f, s.z * 0.5f}, {s.x, s.y, 0.02f}, kCardboard, t);
        props::block(world, "Left", {-s.x * 0.5f, s.y * 0.5f, 0}, {0.02f, s.y, s.z}, kCardboard, t);
        props::block(world, "Right", {s.x * 0.5f, s.y * 0.5f, 0}, {0.02f, s.y, s.z}, kCardboard, t);
        props::block(world, "Label", {0, s.y * 0.55f, -s.z * 0.5f - 0.012f},
                     {s.x * 0.6f, s.y * 0.35f, 0.004f}, e.color(), t);
        box = &addCollectable(proto, e.variant);
        GameObject& leftHinge = world.createObject("LeftCover", t);
        leftHinge.transform().setLocalPosition({-s.x * 0.5f, s.y, 0});
        props::block(world, "Flap", {s.x * 0.25f, 0.005f, 0}, {s.x * 0.5f, 0.01f, s.z}, kTape,
                     &leftHinge.transform());
        GameObject& rightHinge = world.createObject("RightCover", t);
        rightHinge.transform().setLocalPosition({s.x * 0.5f, s.y, 0});
        props::block(world, "Flap", {-s.x * 0.25f, 0.005f, 0}, {s.x * 0.5f, 0.01f, s.z}, kTape,
                     &rightHinge.transform());
        box->leftCover = leftHinge.transform();
        box->rightCover = rightHinge.transform();
        box->posAfterPicked = {0.0f, -0.45f, 0.45f}; // low in front, so the shelf stays in view
        box->scaleAfterPick = Vec3(0.7f);

        // The goods inside, in rows; cloth and shoes show folded in the box and laid out on a shelf.
        const int n = e.itemsPerBox;
        const int columns = n > 6 ? 4 : (n > 2 ? 3 : n);
        for (int i = 0; i < n; ++i) {
            const int col = i % columns, row = i / columns;
            GameObject& slot = world.createObject(e.itemName + " " + std::to_string(i + 1), t);
            slot.transform().setLocalPosition(
                {(float(col) - float(columns - 1) * 0.5f) * s.x / float(columns),
                 0.03f + float(row % 2) * 0.02f, (float(row) - 0.5f) * s.z * 0.35f});
            const Vec3 small = glm::min(item, Vec3(s.x / float(columns) * 0.9f, s.y * 0.8f, s.z * 0.4f));
            if (e.variant == "ClothBox" || e.variant == "ShoeBox") {
                goodsModel(world, e, "InBox", small, &slot.transform());
                goodsModel(world, e, "OnShelf", item, &slot.transform()).setActive(false);
            } else if (e.variant == "Tablet" || e.variant == "MobilePhones") {
                GameObject& device = goodsModel(world, e, "Device", item, &slot.transform());
                device.setActive(false); // shown once it stands on the shelf
                props::block(world, "Package", {0, small.y * 0.5f, 0}, small, e.accent(), &slot.transform());
            } else {
                goodsModel(world, e, "Item", small, &slot.transform());
            }
            box->insideObjects.emplace_back(slot.transform());
        }
    }
    box->itemInfo = ItemInfo{e.ID, e.itemName, e.shelfType, e.price, e.description};
    box->itemSprite = goodsPicture(e);
    box->promptText = "Pick Up " + e.itemName;
    BoxCollider& collider = proto.addComponent<BoxCollider>();
    collider.size = boxSize;
    collider.center = {0.0f, boxSize.y * 0.5f, 0.0f};
    proto.addComponent<Rigidbody>().mass = 3.0f;
    setLayerTree(proto, GameLayers::Interactable);
    return *box;
}

// ---- Shelves ----------------------------------------------------------------------------------

struct ShelfLayout {
    const char* group; // parent name: with the shelf's name, its save key
    const char* name;
    const char* shelfType;
    Vec3 position;
    float yaw;           // degrees; 0 faces -Z (towards the entrance)
    int columns, boards; // placement points: columns x boards
    Color frame;
};

const ShelfLayout kShelves[] = {
    {"LeftWall", "TvShelf", "TV", {-7.2f, 0, 3.2f}, -90, 2, 3, Color::fromHex(0x2d3440)},
    {"LeftWall", "LaptopShelf", "Laptop", {-7.2f, 0, 6.2f}, -90, 3, 3, Color::fromHex(0x2d3440)},
    {"LeftWall", "TabletShelf", "Tablet", {-7.2f, 0, 9.2f}, -90, 4, 3, Color::fromHex(0x2d3440)},
    {"BackWall", "PhoneShelf", "Phone", {-4.0f, 0, 11.3f}, 0, 4, 3, Color::fromHex(0x37474f)},
    {"BackWall", "AudioShelf", "Audio", {-1.2f, 0, 11.3f}, 0, 4, 3, Color::fromHex(0x37474f)},
    {"BackWall", "AccessoryShelf", "Accessories", {1.6f, 0, 11.3f}, 0, 4, 3, Color::fromHex(0x37474f)},
    {"Island", "ClothesShelf", "Clothes", {-3.4f, 0, 6.6f}, 0, 4, 3, Color::fromHex(0x6d4c41)},
    {"Island", "ShoeShelf", "Shoes", {-0.4f, 0, 6.6f}, 0, 4, 2, Color::fromHex(0x6d4c41)},
    {"RightWall", "BagShelf", "Bags", {7.2f, 0, 8.6f}, 90, 3, 3, Color::fromHex(0x455a64)},
};

struct StoreUi {
    Canvas* tags = nullptr;
    Camera* camera = nullptr;
};

void buildShelf(World& world, const ShelfLayout& layout, Transform& storeRoot, StoreUi& ui) {
    Transform* group = storeRoot.find(layout.group);
    if (!group) group = &world.createObject(layout.group, &storeRoot).transform();
    const Vec3 size{2.2f, 1.9f, 0.55f};
    GameObject& unit = props::shelfUnit(world, layout.name, size, layout.boards + 1, layout.frame,
                                        Color::fromHex(0xd7dbe0), group);
    unit.transform().setLocalPosition(layout.position);
    unit.transform().setLocalEulerAngles({0.0f, layout.yaw, 0.0f});
    setLayerTree(unit, GameLayers::Interactable);
    BoxCollider& collider = unit.addComponent<BoxCollider>();
    collider.size = size;
    collider.center = {0.0f, size.y * 0.5f, 0.0f};

    Shelf& shelf = unit.addComponent<Shelf>();
    shelf.itemInfo.shelfType = layout.shelfType;
    shelf.promptText = "Place Items";
    const float boardStep = (size.y - 0.12f) / float(layout.boards + 1);
    for (int b = 0; b < layout.boards; ++b)
        for (int c = 0; c < layout.columns; ++c) {
            GameObject& point =
                world.createObject("Point" + std::to_string(b * layout.columns + c), &unit.transform());
            point.transform().setLocalPosition(
                {(float(c) + 0.5f) * size.x / float(layout.columns) - size.x * 0.5f,
                 0.1f + boardStep * float(b + 1) - boardStep + 0.04f, 0.0f});
            shelf.positionsToPlace.emplace_back(point.transform());
        }
    GameObject& stand = world.createObject("CustomerPosition", &unit.transform());
    stand.transform().setLocalPosition({0.0f, 0.0f, -1.1f});
    shelf.customerPosition = stand.transform();

    // The price tag hangs on the front edge of the middle board.
    GameObject& tag = props::block(world, "PriceTag", {0.0f, 0.95f, -size.z * 0.5f - 0.03f},
                                   {0.34f, 0.16f, 0.04f}, Color::fromHex(0xfff3b0), &unit.transform());
    setLayerTree(tag, GameLayers::Interactable);
    tag.addComponent<BoxCollider>();
    ShelfPrice& price = tag.addComponent<ShelfPrice>();
    price.promptText = "Set Price";
    shelf.shelfPrice = price;

    // Its price, drawn over the tag by the UI: a yellow card with the whole-dollar text.
    Image& card = ui::createImage(ui.tags->transform(), std::string(layout.name) + "Price",
                                  Color::fromHex(0xfff3b0), {110.0f, 34.0f});
    ui::roundCorners(card, 6.0f);
    card.raycastTarget = false;
    Label& text =
        ui::createLabel(card.transform(), "Text", "$0", 22.0f, TextAnchor::MiddleCenter, {110.0f, 34.0f});
    text.bold = true;
    text.setColor(Color::fromHex(0x1b1b1b));
    WorldAnchoredLabel& follow = card.gameObject().addComponent<WorldAnchoredLabel>();
    follow.anchor = tag.transform();
    follow.camera = ui.camera;
    price.priceText = text;
}

// ---- Panels -----------------------------------------------------------------------------------

Button& captioned(Transform& parent, const std::string& name, const std::string& caption, Vec2 size,
                  Color color, Vec2 anchor, Vec2 position) {
    Button& b = ui::createButton(parent, name, caption, size, color);
    ui::roundCorners(*b.gameObject().getComponent<Image>(), 10.0f);
    rectOf(b).place(anchor, size, position);
    return b;
}

Product& productRowTemplate(Transform& parent, const std::string& name) {
    Image& row = ui::createImage(parent, name, Color::fromHex(0x26303c), {500.0f, 104.0f});
    ui::roundCorners(row, 10.0f);
    Product& product = row.gameObject().addComponent<Product>();
    Transform& t = row.transform();
    Image& picture = ui::createImage(t, "Picture", Color::white(), {84.0f, 84.0f});
    rectOf(picture).place({0.0f, 0.5f}, {84.0f, 84.0f}, {10.0f, 0.0f});
    rectOf(picture).pivot = {0.0f, 0.5f};
    product.itemImage = picture;
    Label& title = ui::createLabel(t, "Name", "", 22.0f, TextAnchor::UpperLeft, {230.0f, 30.0f});
    title.bold = true;
    rectOf(title).place({0.0f, 1.0f}, {230.0f, 30.0f}, {104.0f, -8.0f});
    rectOf(title).pivot = {0.0f, 1.0f};
    product.nameText = title;
    Label& boxPrice = ui::createLabel(t, "BoxPrice", "", 18.0f, TextAnchor::UpperLeft, {230.0f, 26.0f});
    rectOf(boxPrice).place({0.0f, 1.0f}, {230.0f, 26.0f}, {104.0f, -40.0f});
    rectOf(boxPrice).pivot = {0.0f, 1.0f};
    boxPrice.setColor(Color::fromHex(0x9fd3ff));
    product.unitPriceText = boxPrice;
    Label& total = ui::createLabel(t, "Total", "", 18.0f, TextAnchor::UpperLeft, {230.0f, 26.0f});
    rectOf(total).place({0.0f, 1.0f}, {230.0f, 26.0f}, {104.0f, -68.0f});
    rectOf(total).pivot = {0.0f, 1.0f};
    total.setColor(Color::fromHex(0xffe08a));
    product.totalPriceText = total;

    Button& minus =
        captioned(t, "Minus", "-", {40.0f, 36.0f}, Color::fromHex(0x5c6b7a), {1.0f, 1.0f}, {-108.0f, -10.0f});
    minus.onClick.bind(product, "QuantityChanged", Json::array({-1}));
    Label& quantity = ui::createLabel(t, "Quantity", "1", 22.0f, TextAnchor::MiddleCenter, {40.0f, 36.0f});
    rectOf(quantity).place({1.0f, 1.0f}, {40.0f, 36.0f}, {-60.0f, -10.0f});
    product.quantityText = quantity;
    Button& plus =
        captioned(t, "Plus", "+", {40.0f, 36.0f}, Color::fromHex(0x5c6b7a), {1.0f, 1.0f}, {-12.0f, -10.0f});
    plus.onClick.bind(product, "QuantityChanged", Json::array({1}));
    Button& add = captioned(t, "AddToCart", "Add To Cart", {148.0f, 34.0f}, Color::fromHex(0x2e9e5b),
                            {1.0f, 0.0f}, {-12.0f, 10.0f});
    add.onClick.bind(product, "AddToCartButton");
    row.gameObject().setActive(false);
    return product;
}

void buildLaptopPanel(World& world, OnlineStoreManager& laptop) {
    Canvas& canvas = ui::createCanvas(world, "LaptopCanvas", 20);
    Image& panel = ui::createImage(canvas.transform(), "StorePanel", Color{0.09f, 0.11f, 0.15f, 0.97f},
                                   {1140.0f, 640.0f});
    ui::roundCorners(panel, 18.0f);
    Transform& p = panel.transform();
    Label& title =
        ui::createLabel(p, "Title", "Online Store", 34.0f, TextAnchor::MiddleLeft, {500.0f, 50.0f});
    title.bold = true;
    rectOf(title).place({0.0f, 1.0f}, {500.0f, 50.0f}, {30.0f, -16.0f});
    rectOf(title).pivot = {0.0f, 1.0f};

    const char* headings[] = {"Electronics", "Everyday Goods"};
    ScrollRect* lists[2];
    for (int i = 0; i < 2; ++i) {
        Label& heading = ui::createLabel(p, std::string(headings[i]) + "Heading", headings[i], 24.0f,
                                         TextAnchor::MiddleLeft, {520.0f, 34.0f});
        rectOf(heading).place({0.0f, 1.0f}, {520.0f, 34.0f}, {30.0f + float(i) * 550.0f, -72.0f});
        rectOf(heading).pivot = {0.0f, 1.0f};
        heading.setColor(Color::fromHex(0x9fb3c8));
        lists[i] = &ui::createScrollList(p, i == 0 ? "ElectronicsList" : "EverydayList", true,
                                         {520.0f, 420.0f}, 8.0f);
        rectOf(*lists[i]).place({0.0f, 1.0f}, {520.0f, 420.0f}, {30.0f + float(i) * 550.0f, -110.0f});
        rectOf(*lists[i]).pivot = {0.0f, 1.0f};
    }
    laptop.onlineProductWeapon = productRowTemplate(canvas.transform(), "ElectronicsRow");
    laptop.onlineProductAmmo = productRowTemplate(canvas.transform(), "EverydayRow");
    laptop.contentTransformWeapon = lists[0]->content->transform();
    laptop.contentTransformAmmo = lists[1]->content->transform();

    Label& total = ui::createLabel(p, "CartTotal", "$0", 30.0f, TextAnchor::MiddleLeft, {300.0f, 50.0f});
    total.bold = true;
    rectOf(total).place({0.0f, 0.0f}, {300.0f, 50.0f}, {30.0f, 40.0f});
    rectOf(total).pivot = {0.0f, 0.5f};
    Label& cartCaption =
        ui::createLabel(p, "CartCaption", "Cart total", 18.0f, TextAnchor::MiddleLeft, {200.0f, 30.0f});
    rectOf(cartCaption).place({0.0f, 0.0f}, {200.0f, 30.0f}, {30.0f, 76.0f});
    rectOf(cartCaption).pivot = {0.0f, 0.5f};
    laptop.totalPriceText = total;
    captioned(p, "Buy", "Buy", {180.0f, 56.0f}, Color::fromHex(0x2e9e5b), {1.0f, 0.0f}, {-110.0f, 44.0f})
        .onClick.bind(laptop, "Buy");
    captioned(p, "Clear", "Clear", {160.0f, 56.0f}, Color::fromHex(0xb5543c), {1.0f, 0.0f}, {-300.0f, 44.0f})
        .onClick.bind(laptop, "ClearCart");
    captioned(p, "Close", "X", {54.0f, 54.0f}, Color::fromHex(0x5c6b7a), {1.0f, 1.0f}, {-40.0f, -40.0f})
        .onClick.bind(laptop, "Close");
    laptop.storePanel = panel.gameObject();
    panel.gameObject().setActive(false);
}

void buildPricePanel(World& world) {
    Canvas& canvas = ui::createCanvas(world, "PriceCanvas", 20);
    UIManager& manager = canvas.gameObject().addComponent<UIManager>();
    Image& panel = ui::createImage(canvas.transform(), "SetPricePanel", Color{0.09f, 0.11f, 0.15f, 0.97f},
                                   {620.0f, 420.0f});
    ui::roundCorners(panel, 18.0f);
    Transform& p = panel.transform();
    manager.setPricePanel = panel.gameObject();
    Label& title = ui::createLabel(p, "Title", "Set Price", 32.0f, TextAnchor::MiddleCenter, {560.0f, 48.0f});
    title.bold = true;
    rectOf(title).place({0.5f, 1.0f}, {560.0f, 48.0f}, {0.0f, -20.0f});
    rectOf(title).pivot = {0.5f, 1.0f};
    Image& picture = ui::createImage(p, "Picture", Color::white(), {96.0f, 96.0f});
    rectOf(picture).place({0.0f, 1.0f}, {96.0f, 96.0f}, {40.0f, -84.0f});
    rectOf(picture).pivot = {0.0f, 1.0f};
    manager.itemImage = picture;
    Label& name = ui::createLabel(p, "ItemName", "", 26.0f, TextAnchor::MiddleLeft, {400.0f, 40.0f});
    name.bold = true;
    rectOf(name).place({0.0f, 1.0f}, {400.0f, 40.0f}, {160.0f, -90.0f});
    rectOf(name).pivot = {0.0f, 1.0f};
    manager.itemName = name;
    auto line = [&](const std::string& caption, float y, Color colour) -> Label& {
        Label& c =
            ui::createLabel(p, caption + "Caption", caption, 22.0f, TextAnchor::MiddleLeft, {200.0f, 34.0f});
        rectOf(c).place({0.0f, 1.0f}, {200.0f, 34.0f}, {160.0f, y});
        rectOf(c).pivot = {0.0f, 1.0f};
        c.setColor(Color::fromHex(0x9fb3c8));
        Label& v = ui::createLabel(p, caption + "Value", "", 24.0f, TextAnchor::MiddleRight, {200.0f, 34.0f});
        rectOf(v).place({0.0f, 1.0f}, {200.0f, 34.0f}, {360.0f, y});
        rectOf(v).pivot = {0.0f, 1.0f};
        v.bold = true;
        v.setColor(colour);
        return v;
    };
    manager.costText = line("Cost", -136.0f, Color::white());
    manager.priceText = line("Price", -172.0f, Color::fromHex(0xffe08a));

    Slider& slider = ui::createSlider(p, "ProfitSlider", 0.0f, 100.0f, 0.0f, {380.0f, 34.0f});
    slider.wholeNumbers = true;
    rectOf(slider).place({0.5f, 0.0f}, {380.0f, 34.0f}, {0.0f, 110.0f});
    slider.onValueChanged.bind(manager, "OnSliderValueChanged", Json::array({0}));
    manager.profitSlider = slider;
    captioned(p, "Minus", "-5", {64.0f, 48.0f}, Color::fromHex(0x5c6b7a), {0.5f, 0.0f}, {-250.0f, 110.0f})
        .onClick.bind(manager, "OnSliderValueChanged", Json::array({-5}));
    captioned(p, "Plus", "+5", {64.0f, 48.0f}, Color::fromHex(0x5c6b7a), {0.5f, 0.0f}, {250.0f, 110.0f})
        .onClick.bind(manager, "OnSliderValueChanged", Json::array({5}));
    Label& percent = ui::createLabel(p, "Percent", "0 %", 26.0f, TextAnchor::MiddleCenter, {200.0f, 36.0f});
    percent.bold = true;
    rectOf(percent).place({0.5f, 0.0f}, {200.0f, 36.0f}, {0.0f, 155.0f});
    manager.profitText = percent;
    Label& hint =
        ui::createLabel(p, "ProfitCaption", "Profit", 20.0f, TextAnchor::MiddleCenter, {200.0f, 30.0f});
    rectOf(hint).place({0.5f, 0.0f}, {200.0f, 30.0f}, {0.0f, 190.0f});
    hint.setColor(Color::fromHex(0x9fb3c8));
    captioned(p, "SetPrice", "Set Price", {220.0f, 58.0f}, Color::fromHex(0x2e9e5b), {0.5f, 0.0f},
              {0.0f, 45.0f})
        .onClick.bind(manager, "SetPrice");
    panel.gameObject().setActive(false);
}

void buildDeliveryPanel(World& world, Transform& hudRoot, ManageDelivery& delivery) {
    Image& panel =
        ui::createImage(hudRoot, "DeliveryPanel", Color{0.08f, 0.1f, 0.14f, 0.85f}, {330.0f, 120.0f});
    ui::roundCorners(panel, 14.0f);
    rectOf(panel).place({0.0f, 1.0f}, {330.0f, 120.0f}, {24.0f, -100.0f});
    rectOf(panel).pivot = {0.0f, 1.0f};
    Label& timer =
        ui::createLabel(panel.transform(), "Timer", "", 22.0f, TextAnchor::MiddleCenter, {310.0f, 36.0f});
    timer.bold = true;
    rectOf(timer).place({0.5f, 1.0f}, {310.0f, 36.0f}, {0.0f, -10.0f});
    rectOf(timer).pivot = {0.5f, 1.0f};
    Button& instant = captioned(panel.transform(), "InstantDelivery", "Instant Delivery", {200.0f, 50.0f},
                                Color::fromHex(0xe08a1e), {0.0f, 0.0f}, {110.0f, 36.0f});
    instant.onClick.bind(delivery, "InstantDelivery");
    Label& charge =
        ui::createLabel(panel.transform(), "Charge", "", 24.0f, TextAnchor::MiddleCenter, {90.0f, 50.0f});
    charge.bold = true;
    charge.setColor(Color::fromHex(0xffe08a));
    rectOf(charge).place({1.0f, 0.0f}, {90.0f, 50.0f}, {-50.0f, 36.0f});
    delivery.deliveryPanel = panel.gameObject();
    delivery.timerText = timer;
    delivery.deliveryChargesText = charge;
    panel.gameObject().setActive(false);
    (void)world;
}

// ---- Sound ------------------------------------------------------------------------------------

void buildSound(World& world) {
    ClipBank& clips = world.system<ClipBank>();
    if (!BGMLoop::BGM) {
        GameObject& music = world.createObject("Music");
        music.setTag(BGMLoop::kTag);
        AudioSource& source = music.addComponent<AudioSource>();
        source.clip = clips.get("tune");
        source.loop = true;
        source.volume = 0.5f;
        music.addComponent<BGMLoop>();
    }
    GameObject& o = world.createObject("Sounds");
    SoundController& sounds = o.addComponent<SoundController>();
    auto source = [&](const char* name, const char* clip) {
        GameObject& child = world.createObject(name, &o.transform());
        AudioSource& s = child.addComponent<AudioSource>();
        s.clip = clips.get(clip);
        return Ref<AudioSource>(s);
    };
    sounds.normalBtnSound = source("Button", "click");
    sounds.pickSound = source("Pick", "pick");
    sounds.dropSound = source("Drop", "drop");
    sounds.itemPlacement = source("Placement", "place");
    sounds.scannerSound = source("Scanner", "scanner");
    sounds.cardMachineSound = source("CardMachine", "cardKey");
    sounds.onlineStoreOpen = source("ShopOpen", "chime");
    sounds.onlineStoreBuy = source("ShopBuy", "coin");
    sounds.onlineStoreClear = source("ShopClear", "cashDrawer");
    sounds.onlineStorePlusMinus = source("ShopPlusMinus", "click");
    sounds.onlineStoreAddToCart = source("ShopAdd", "coin");
}

} // namespace

void buildStoreScene(World& world) {
    resetGlobalFlags();
    GameLayers::define(world.layers());
    Renderer& renderer = world.system<Renderer>();
    renderer.ambientColor = Color{0.3f, 0.31f, 0.34f, 1.0f};

    // ---- Outside: the street, the pavement and the car park -----------------------------------
    GameObject& outside = world.createObject("Outside");
    Transform* out = &outside.transform();
    GameObject& ground =
        props::block(world, "Ground", {0, -0.1f, -6.0f}, {60.0f, 0.2f, 40.0f}, Color::fromHex(0x4a4f55), out);
    ground.addComponent<BoxCollider>();
    props::block(world, "Pavement", {0, 0.01f, -1.6f}, {30.0f, 0.02f, 3.2f}, Color::fromHex(0x9a9a94), out);
    for (int i = -4; i <= 4; ++i)
        props::block(world, "ParkingLine" + std::to_string(i + 4), {float(i) * 2.6f, 0.005f, -7.5f},
                     {0.1f, 0.01f, 4.5f}, Color::fromHex(0xe8e8e0), out);
    props::block(world, "Street", {0, 0.004f, -16.0f}, {60.0f, 0.01f, 8.0f}, Color::fromHex(0x33373c), out);
    GameObject& carPark = world.createObject("CarPark", out);
    carPark.transform().setPosition({5.2f, 0.0f, -7.5f}); // where the car will stand
    GameObject& sun = world.createObject("Sun", out);
    sun.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
    Light& sunLight = sun.addComponent<Light>();
    sunLight.type = LightType::Directional;
    sunLight.intensity = 0.8f;
    sunLight.color = Color::fromHex(0xfff1dc);

    // ---- The building -------------------------------------------------------------------------
    GameObject& store = world.createObject("Store");
    Transform* s = &store.transform();
    GameObject& floor = props::block(world, "Floor", {0, 0.005f, kDepth * 0.5f}, {kWidth, 0.01f, kDepth},
                                     Color::fromHex(0xe6e1d6), s);
    floor.getComponent<MeshRenderer>()->material().setColor(Color::fromHex(0xe9e4da));
    const Color wall = Color::fromHex(0xf1ede4), trim = Color::fromHex(0x2f5d7c);
    solid(world, "BackWall", {0, kHeight * 0.5f, kDepth + 0.1f}, {kWidth + 0.4f, kHeight, 0.2f}, wall, s);
    solid(world, "LeftWallPanel", {-kWidth * 0.5f - 0.1f, kHeight * 0.5f, kDepth * 0.5f},
          {0.2f, kHeight, kDepth}, wall, s);
    solid(world, "RightWallPanel", {kWidth * 0.5f + 0.1f, kHeight * 0.5f, kDepth * 0.5f},
          {0.2f, kHeight, kDepth}, wall, s);
    props::block(world, "Ceiling", {0, kHeight + 0.1f, kDepth * 0.5f}, {kWidth + 0.4f, 0.2f, kDepth + 0.2f},
                 Color::fromHex(0xfafaf7), s);
    props::block(world, "Fascia", {0, kHeight - 0.25f, -0.12f}, {kWidth + 0.4f, 0.5f, 0.06f}, trim, s);
    // The glass front on either side of the entrance.
    const float door = 1.3f;
    for (int side = -1; side <= 1; side += 2) {
        const float inner = door * float(side), outer = (kWidth * 0.5f) * float(side);
        const float cx = (inner + outer) * 0.5f, w = std::abs(outer - inner);
        const std::string n = side < 0 ? "Left" : "Right";
        solid(world, "FrontBase" + n, {cx, 0.3f, 0.0f}, {w, 0.6f, 0.2f}, trim, s);
        GameObject& glass = solid(world, "FrontGlass" + n, {cx, 1.6f, 0.0f}, {w, 2.0f, 0.05f},
                                  Color{0.75f, 0.88f, 0.95f, 0.28f}, s);
        glass.getComponent<MeshRenderer>()->material().renderMode = RenderMode::Transparent;
        solid(world, "FrontHeader" + n, {cx, 3.0f, 0.0f}, {w, 0.8f, 0.2f}, trim, s);
        solid(world, "FrontPost" + n, {inner, 1.7f, 0.0f}, {0.12f, 3.4f, 0.22f}, trim, s);
    }
    solid(world, "DoorHeader", {0, 3.0f, 0.0f}, {door * 2.0f, 0.8f, 0.2f}, trim, s);
    for (int i = 0; i < 6; ++i) {
        GameObject& lamp =
            props::ceilingLamp(world, "Lamp" + std::to_string(i), Color::fromHex(0xfff6e0), 1.3f, 9.0f, s);
        lamp.transform().setLocalPosition(
            {float(i % 3 - 1) * 5.0f, kHeight - 0.02f, 3.0f + float(i / 3) * 5.5f});
    }

    // The entrance: two glass leaves hinged at the posts; only the day cycle closes them again.
    GameObject& entrance = world.createObject("Entrance", s);
    setLayerTree(entrance, GameLayers::Interactable);
    Doors& doors = entrance.addComponent<Doors>();
    BoxCollider& doorway = entrance.addComponent<BoxCollider>();
    doorway.size = {door * 2.0f, 2.6f, 0.1f};
    doorway.center = {0.0f, 1.3f, 0.0f};
    for (int side = -1; side <= 1; side += 2) {
        GameObject& hinge = world.createObject(side < 0 ? "LeftDoor" : "RightDoor", &entrance.transform());
        hinge.transform().setLocalPosition({door * float(side), 0.0f, 0.0f});
        GameObject& leaf =
            props::block(world, "Glass", {-door * 0.5f * float(side), 1.3f, 0.0f},
                         {door - 0.04f, 2.56f, 0.04f}, Color{0.7f, 0.86f, 0.95f, 0.35f}, &hinge.transform());
        leaf.getComponent<MeshRenderer>()->material().renderMode = RenderMode::Transparent;
        props::block(world, "Handle", {-0.45f * float(side), 1.1f, -0.05f}, {0.04f, 0.4f, 0.04f},
                     Color::fromHex(0xb0b6bc), &hinge.transform());
        (side < 0 ? doors.leftDoor : doors.rightDoor) = hinge.transform();
    }
    DoorwayCollider& doorwayGlue = entrance.addComponent<DoorwayCollider>();
    doorwayGlue.doors = doors;
    doorwayGlue.blocker = doorway;

    // ---- The player, the HUD and the camera ---------------------------------------------------
    GameObject& player = world.createObject("Player");
    player.transform().setPosition({0.0f, 0.0f, -7.0f});
    GameObject& eye = world.createObject("PlayerCamera", &player.transform());
    eye.transform().setLocalPosition({0.0f, 1.6f, 0.0f});
    Camera& camera = eye.addComponent<Camera>();
    camera.fieldOfView = 62.0f;
    GameObject& hands = world.createObject("PickUpPoint", &eye.transform());
    hands.transform().setLocalPosition({0.0f, -0.1f, 0.5f});
    FirstPersonController& walker = player.addComponent<FirstPersonController>();
    walker.collisionMask = ~Layers::mask(world.layers().nameToLayer(GameLayers::PickedObject));
    setLayerTree(player, GameLayers::Player);

    PlayHud hud = buildPlayHud(world);
    hud.controls->addComponent<PlayerInputSwitch>().player = walker;
    Interactor& interactor = player.addComponent<Interactor>();
    interactor.tapButton = PlayHud::kTapButton;
    interactor.throwButton = *hud.throwButton;
    interactor.playerController = *hud.controls;
    interactor.targetImage = *hud.reticle;
    interactor.cam = camera;
    interactor.radius = 3.0f;
    interactor.pickUpPoint = hands.transform();
    interactor.layerToInteract = GameLayers::interactMask(world.layers());
    interactor.promptUI = *hud.prompt;

    GameObject& money = world.createObject("Money");
    ManageCoins& coins = money.addComponent<ManageCoins>();
    coins.coinsText = *hud.coinsText;

    StoreUi storeUi;
    storeUi.tags = &ui::createCanvas(world, "PriceTags", 5);
    storeUi.camera = &camera;

    // ---- Goods and shelves ----------------------------------------------------------------------
    StoreManger& registry = store.addComponent<StoreManger>();
    for (const CatalogEntry& e : Catalog::builtIn().goods)
        registry.boxTemplates.emplace_back(boxTemplate(world, e));
    for (const ShelfLayout& layout : kShelves)
        buildShelf(world, layout, *s, storeUi);

    // ---- Counter, laptop and bin ----------------------------------------------------------------
    GameObject& counter = props::counter(world, "CheckoutCounter", {1.0f, 1.0f, 3.0f},
                                         Color::fromHex(0x8a6a4a), Color::fromHex(0x2f5d7c), s);
    counter.transform().setLocalPosition({5.0f, 0.0f, 3.2f});
    BoxCollider& counterCollider = counter.addComponent<BoxCollider>();
    counterCollider.size = {1.0f, 1.0f, 3.0f};
    counterCollider.center = {0.0f, 0.5f, 0.0f};
    GameObject& laptopObject = world.createObject("Laptop", s);
    laptopObject.transform().setLocalPosition({4.85f, 1.02f, 3.9f});
    laptopObject.transform().setLocalEulerAngles({0.0f, -90.0f, 0.0f});
    props::block(world, "Base", {0, 0.015f, 0}, {0.4f, 0.03f, 0.28f}, Color::fromHex(0x3a3f46),
                 &laptopObject.transform());
    GameObject& lid = props::block(world, "Lid", {0, 0.15f, 0.15f}, {0.4f, 0.28f, 0.02f},
                                   Color::fromHex(0x3a3f46), &laptopObject.transform());
    lid.transform().setLocalEulerAngles({-12.0f, 0.0f, 0.0f});
    GameObject& screen = props::block(world, "Screen", {0, 0, -0.012f}, {0.9f, 0.86f, 0.2f},
                                      Color::fromHex(0x4fa3e0), &lid.transform());
    screen.getComponent<MeshRenderer>()->material().setEmission(Color{0.12f, 0.3f, 0.45f, 1.0f});
    BoxCollider& laptopCollider = laptopObject.addComponent<BoxCollider>();
    laptopCollider.size = {0.5f, 0.4f, 0.4f};
    laptopCollider.center = {0.0f, 0.15f, 0.05f};
    setLayerTree(laptopObject, GameLayers::Interactable);
    OnlineStoreManager& laptop = laptopObject.addComponent<OnlineStoreManager>();
    laptop.promptText = "Open Laptop";
    buildLaptopPanel(world, laptop);
    buildPricePanel(world);

    GameObject& bin =
        props::primitive(world, PrimitiveType::Cylinder, "DustBin", Color::fromHex(0x3d7a4a), s);
    bin.transform().setLocalPosition({6.9f, 0.45f, 0.9f});
    bin.transform().setLocalScale({0.55f, 0.9f, 0.55f});
    BoxCollider& binCollider = bin.addComponent<BoxCollider>();
    binCollider.size = Vec3(1.0f);
    setLayerTree(bin, GameLayers::Interactable);
    DustBin& dustBin = bin.addComponent<DustBin>();
    dustBin.promptText = "Throw Empty Box";

    // ---- The sign and the delivery drop-off, outside ----------------------------------------------
    GameObject& signPost = props::signBoard(world, "StoreSign", {1.2f, 0.7f}, 1.2f, Color::fromHex(0x1d2733),
                                            Color::fromHex(0x6b6b6b), out);
    signPost.transform().setPosition({2.4f, 0.0f, -0.9f});
    setLayerTree(signPost, GameLayers::Interactable);
    BoxCollider& signCollider = signPost.addComponent<BoxCollider>();
    signCollider.size = {1.3f, 1.9f, 0.3f};
    signCollider.center = {0.0f, 0.95f, 0.0f};
    StoreStatus& sign = signPost.addComponent<StoreStatus>();
    Transform* face = signPost.transform().find("Face");
    GameObject& board = world.createObject("StatusTag", face ? face : &signPost.transform());
    GameObject& openFace = props::block(world, "OpenFace", {0, 0, -0.02f}, {0.9f, 0.9f, 0.02f},
                                        Color::fromHex(0x2ecc71), &board.transform());
    openFace.getComponent<MeshRenderer>()->material().setEmission(Color{0.1f, 0.5f, 0.2f, 1.0f});
    GameObject& closedFace = props::block(world, "ClosedFace", {0, 0, -0.02f}, {0.9f, 0.9f, 0.02f},
                                          Color::fromHex(0xe74c3c), &board.transform());
    closedFace.getComponent<MeshRenderer>()->material().setEmission(Color{0.5f, 0.1f, 0.08f, 1.0f});
    openFace.setActive(false);
    sign.openTag = openFace;
    sign.closeTag = closedFace;
    sign.statusTag = board.transform();

    GameObject& deliveries = world.createObject("Delivery", out);
    deliveries.transform().setPosition({-4.2f, 0.0f, -2.6f});
    props::block(world, "DropOffMat", {0, 0.012f, 0}, {2.2f, 0.02f, 2.2f}, Color::fromHex(0xd9a441),
                 &deliveries.transform());
    GameObject& dropOff = world.createObject("DropOff", &deliveries.transform());
    dropOff.transform().setLocalPosition({0.0f, 0.9f, 0.0f});
    ManageDelivery& delivery = deliveries.addComponent<ManageDelivery>();
    delivery.deliveryPosition = dropOff.transform();
    GameObject& arrived = props::block(world, "DeliveryLight", {0, 2.2f, 0}, {0.3f, 0.3f, 0.3f},
                                       Color::fromHex(0xffc21a), &deliveries.transform());
    arrived.getComponent<MeshRenderer>()->material().setEmission(Color::fromHex(0xffc21a));
    arrived.setActive(false);
    delivery.deliveryNoti = arrived;
    buildDeliveryPanel(world, hud.canvas->transform(), delivery);

    // ---- Guidance: laptop, cart, buy, delivery, shelf, bin, sign ------------------------------------
    const Vec3 laptopTop = laptopObject.transform().position();
    buildGuidanceArrows(world,
                        {laptopTop, laptopTop, laptopTop, dropOff.transform().position() + Vec3(0, 0.3f, 0),
                         Vec3(-3.4f, 1.9f, 6.6f), bin.transform().position() + Vec3(0, 0.5f, 0),
                         signPost.transform().position() + Vec3(0, 1.9f, 0)});

    buildSound(world);
    Instruction::ShowInst("Walk into the store.");
}
