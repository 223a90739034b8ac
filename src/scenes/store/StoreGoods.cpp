// The goods: the look of each kind of item and the box template the registry clones for it.
#include "catalog/Catalog.h"
#include "commerce/OnlineStoreManager.h"
#include "core/GameLayers.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Props.h"
#include "platform/render/Texture2D.h"
#include "scenes/store/StoreAreas.h"
#include "stock/Collectable.h"
#include "store/StoreManger.h"

#include <memory>
#include <string>

namespace {

using namespace storescene;

// Turns each catalogue entry into a box template and appends it to the StoreManger on the store
// object. Two strings steer the work: look chooses the item's size, and variant chooses the
// component class and how the contents are arranged. Appliances become a single model, packaged or
// bare, while other goods get an open-top box with hinged flaps and a slot for each item. Both
// kinds then share the same last steps: item details, picture, prompt, collider, body and layer.
const Color kCardboard = Color::fromHex(0xc19a6b);
const Color kTape = Color::fromHex(0xe0cfa4);

std::shared_ptr<Texture2D> goodsPicture(const CatalogEntry& e) {
    auto texture = std::make_shared<Texture2D>(48, 48);
    const Color32 base = Color32::from(e.color()), accent = Color32::from(e.accent());
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            // The border is three pixels wide on each side: 0 to 2 and 45 to 47. Inside it, pixel
            // (20, 20) falls in the accent band and (20, 40) in the base colour.
            const bool border = x < 3 || y < 3 || x > 44 || y > 44;
            const bool band = y > 16 && y < 30 && x > 8 && x < 40;
            texture->setPixel(x, y, border ? Color32{30, 34, 40, 255} : (band ? accent : base));
        }
    texture->name = e.itemName;
    texture->apply();
    return texture;
}

// Width, height and depth by look. An unlisted look is not an error; it gets the small size at the
// end.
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

// The result is returned as a Collectable&, so each class used here must derive from Collectable.
template <class Box> Box& addVariant(GameObject& o) {
    return o.addComponent<Box>();
}

// A variant with no line here becomes a plain Collectable, so a new class needs its own line to
// take effect.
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

// A box template outside the scene. Appliances (TV, laptop) are themselves the carried object.
// A TV's child 0 is its packaging and the set inside shows once it stands on a shelf; a laptop
// has no packaging step (Laptop), so it is carried and placed as the closed laptop itself.
Collectable& boxTemplate(World& world, const CatalogEntry& e) {
    GameObject& proto = world.createPrototype(e.itemName + " Box");
    // Other tags in the catalogue are not copied to the template.
    if (e.tag == OnlineStoreManager::kFirstListTag) proto.setTag(e.tag);
    const bool appliance = e.variant == "SmartTV" || e.variant == "Laptop";
    const Vec3 item = itemSize(e);
    Vec3 boxSize;
    // Variant decides that this is an appliance, but look decides its size. The TV's 1.2 by 0.8 by
    // 0.24 leaves a small margin round the 1.1 by 0.72 by 0.2 set.
    if (appliance)
        boxSize = e.look == "tv" ? Vec3(1.2f, 0.8f, 0.24f) : Vec3(0.42f, 0.08f, 0.32f);
    else
        boxSize = {0.55f, 0.38f, 0.42f};

    Collectable* box = nullptr;
    Transform* t = &proto.transform();
    if (appliance) {
        const bool packaged = e.variant == "SmartTV";
        if (packaged) {
            // Made before the model, which is what makes it child 0. The print is measured in the
            // packaging's scaled space: 0.7 of 1.2 is 0.84 wide, and -0.51 lies just outside the
            // front face at -0.5.
            GameObject& packaging =
                props::block(world, "Packaging", {0, boxSize.y * 0.5f, 0}, boxSize, kCardboard, t);
            props::block(world, "Print", {0, 0, -0.51f}, {0.7f, 0.45f, 0.01f}, e.color(),
                         &packaging.transform());
        }
        box = &addCollectable(proto, e.variant);
        GameObject& model = buildGoodsModel(world, e, e.itemName, item, t);
        // A TV starts hidden behind its packaging; a laptop is visible from the start.
        model.setActive(!packaged);
        box->insideObjects.emplace_back(model.transform());
        // Carried low and small, under the middle of the view, so the shelf ahead stays in sight.
        box->scaleAfterPick = Vec3(e.look == "tv" ? 0.4f : 0.8f);
        box->posAfterPicked = {0.0f, -0.5f, 0.6f};
    } else {
        // An open-top box: four walls, a floor and two flaps hinged at the long top edges.
        const Vec3 s = boxSize;
        // Blocks are placed by their centres, so half-height offsets put the walls' feet at y = 0,
        // the template's origin.
        props::block(world, "Bottom", {0, 0.01f, 0}, {s.x, 0.02f, s.z}, kCardboard, t);
        props::block(world, "Front", {0, s.y * 0.5f, -s.z * 0.5f}, {s.x, s.y, 0.02f}, kCardboard, t);
        props::block(world, "Back", {0, s.y * 0.5f, s.z * 0.5f}, {s.x, s.y, 0.02f}, kCardboard, t);
        props::block(world, "Left", {-s.x * 0.5f, s.y * 0.5f, 0}, {0.02f, s.y, s.z}, kCardboard, t);
        props::block(world, "Right", {s.x * 0.5f, s.y * 0.5f, 0}, {0.02f, s.y, s.z}, kCardboard, t);
        // The wall's half thickness is 0.01 and the label's 0.002, so an offset of 0.012 lays the
        // label flush on the wall.
        props::block(world, "Label", {0, s.y * 0.55f, -s.z * 0.5f - 0.012f},
                     {s.x * 0.6f, s.y * 0.35f, 0.004f}, e.color(), t);
        box = &addCollectable(proto, e.variant);
        // The flap hangs off an empty hinge, so rotating the hinge swings it about the box's edge.
        // For a width of 0.55 each flap is 0.275 wide with its centre 0.1375 in from the hinge,
        // and the two meet in the middle.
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
        box->posAfterPicked = {0.0f, -0.5f, 0.5f}; // low in front, so the shelf stays in view
        box->scaleAfterPick = Vec3(0.55f);

        // The goods inside, in rows; cloth and shoes show folded in the box and laid out on a shelf.
        const int n = e.itemsPerBox;
        // Twelve items give 4 columns, six give 3 and two give 2. With none, columns is 0, but the
        // loop below never divides by it.
        const int columns = n > 6 ? 4 : (n > 2 ? 3 : n);
        for (int i = 0; i < n; ++i) {
            const int col = i % columns, row = i / columns;
            GameObject& slot = world.createObject(e.itemName + " " + std::to_string(i + 1), t);
            // Columns are centred on the box: four of them in 0.55 lie 0.1375 apart, from about
            // -0.206 to 0.206. Odd rows are raised by 0.02.
            slot.transform().setLocalPosition(
                {(float(col) - float(columns - 1) * 0.5f) * s.x / float(columns),
                 0.03f + float(row % 2) * 0.02f, (float(row) - 0.5f) * s.z * 0.35f});
            // Each axis is capped separately, so an item can lose its proportions. In four columns
            // a slab 0.22 wide shrinks to about 0.124 but keeps its height of 0.3.
            const Vec3 small = glm::min(item, Vec3(s.x / float(columns) * 0.9f, s.y * 0.8f, s.z * 0.4f));
            if (e.variant == "ClothBox" || e.variant == "ShoeBox") {
                // Both forms hang from one slot, so the slot can be moved as a unit while only
                // their visibility differs. The shelf form keeps the full item size.
                buildGoodsModel(world, e, "InBox", small, &slot.transform());
                buildGoodsModel(world, e, "OnShelf", item, &slot.transform()).setActive(false);
            } else if (e.variant == "Tablet" || e.variant == "MobilePhones") {
                GameObject& device = buildGoodsModel(world, e, "Device", item, &slot.transform());
                device.setActive(false); // shown once it stands on the shelf
                props::block(world, "Package", {0, small.y * 0.5f, 0}, small, e.accent(), &slot.transform());
            } else {
                buildGoodsModel(world, e, "Item", small, &slot.transform());
            }
            // Added in loop order, so entry i is the item numbered i + 1.
            box->insideObjects.emplace_back(slot.transform());
        }
    }
    // The values are matched to ItemInfo by position, so keep this order in step with it.
    box->itemInfo = ItemInfo{e.ID, e.itemName, e.shelfType, e.price, e.description};
    box->itemSprite = goodsPicture(e);
    box->promptText = "Pick Up " + e.itemName;
    BoxCollider& collider = proto.addComponent<BoxCollider>();
    collider.size = boxSize;
    // Raised by half its height to fit a box whose base is at the origin: 0.38 high gives 0.19.
    collider.center = {0.0f, boxSize.y * 0.5f, 0.0f};
    proto.addComponent<Rigidbody>().mass = 3.0f;
    // Runs after the last child is added, so that the whole tree gets the layer.
    setLayerTree(proto, GameLayers::Interactable);
    return *box;
}

} // namespace

// Needs ctx.store. Call it once per store, since each call adds another registry component;
// templates keep the catalogue's order.
void buildStoreGoods(StoreContext& ctx) {
    StoreManger& registry = ctx.store->gameObject().addComponent<StoreManger>();
    for (const CatalogEntry& e : Catalog::builtIn().goods)
        registry.boxTemplates.emplace_back(boxTemplate(ctx.world, e));
}
