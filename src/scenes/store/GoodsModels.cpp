// The goods as a player sees them on a shelf, in a box and in a customer's hands: each kind built
// of a few primitives in its catalog colours, standing on its origin and facing -Z, `size` across.
#include "catalog/Catalog.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/render/Texture2D.h"
#include "scenes/store/StoreAreas.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace {

using storescene::pivot;

GameObject& part(World& world, const std::string& name, Vec3 position, Vec3 size, Color color,
                 Transform* parent, Vec3 euler = Vec3(0.0f)) {
    GameObject& o = props::block(world, name, position, size, color, parent);
    if (euler != Vec3(0.0f)) o.transform().setLocalEulerAngles(euler);
    return o;
}

// scale.y runs along the cylinder's axis, which is upright by default. An euler of {90, 0, 0}
// points the axis front to back, and {0, 0, 90} points it sideways.
GameObject& round(World& world, const char* name, Vec3 position, Vec3 scale, Color color, Transform* parent,
                  Vec3 euler = Vec3(0.0f)) {
    return storescene::shape(world, PrimitiveType::Cylinder, name, position, scale, color, parent, euler);
}

// A lit screen: the picture glows a little, so a screen reads as on from across the store.
void glow(GameObject& screen, Color tint, std::shared_ptr<Texture2D> picture) {
    // screen must carry a MeshRenderer, as it is used untested. A null picture leaves the plain
    // colour and adds only the glow, as for laptops, tablets and phones.
    Material& m = screen.getComponent<MeshRenderer>()->material();
    if (picture) m.setMainTexture(std::move(picture));
    m.setEmission(Color{tint.r * 0.45f, tint.g * 0.45f, tint.b * 0.45f, 1.0f});
}

// A landscape for the TV: sky, sun, hills and a lake, in the accent colour's mood.
std::shared_ptr<Texture2D> screenPicture(Color accent) {
    // Keyed by the accent's 8-bit red, green and blue, so televisions of one accent share a
    // texture. Alpha is left out of the key.
    static std::map<uint32_t, std::shared_ptr<Texture2D>> made;
    const Color32 key32 = Color32::from(accent);
    const uint32_t key = uint32_t(key32.r) << 16 | uint32_t(key32.g) << 8 | key32.b;
    if (auto it = made.find(key); it != made.end()) return it->second;
    auto t = std::make_shared<Texture2D>(64, 36);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 64; ++x) {
            // Dividing by 35 and 63, not 36 and 64, makes the edge pixels land exactly on 0 and 1.
            // v grows upwards, from lake to sky.
            const float v = float(y) / 35.0f, u = float(x) / 63.0f;
            // The two waves add at most 0.15 either way, so the hill line stays between 0.23 and
            // 0.53. That is above the lake's 0.18, so a strip of green always separates water from
            // sky.
            const float hill = 0.38f + 0.1f * std::sin(u * 7.0f) + 0.05f * std::sin(u * 17.0f + 1.0f);
            Color c;
            if (v > hill) {
                c = Color{0.35f + 0.4f * v, 0.55f + 0.3f * v, 0.95f, 1.0f};
                const float du = u - 0.75f, dv = (v - 0.78f) * 1.7f;
                if (du * du + dv * dv < 0.006f) c = Color{1.0f, 0.92f, 0.55f, 1.0f};
            } else if (v > 0.18f) {
                c = Color{0.22f, 0.55f + 0.3f * (hill - v), 0.25f, 1.0f};
            } else {
                c = Color{0.2f, 0.45f, 0.75f, 1.0f};
            }
            // The accent's red sets how much of the picture's red survives, from 60% to all of it:
            // the top of the sky has red 0.75, which drops to 0.45 for an accent with no red.
            t->setPixel(x, y, Color32::from(Color{c.r * 0.6f + accent.r * 0.4f * c.r, c.g, c.b, 1.0f}));
        }
    t->name = "TvPicture";
    t->apply();
    made.emplace(key, t);
    return t;
}

} // namespace

// Keys in rows on a dark deck, with the touch pad in front.
std::shared_ptr<Texture2D> keyboardTexture() {
    static std::shared_ptr<Texture2D> made;
    if (made) return made;
    auto t = std::make_shared<Texture2D>(64, 32, Color32{40, 43, 48, 255});
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool key = (x % 5) != 0 && (y % 6) != 0 && y > 6;
            const bool pad = y <= 6 && x > 22 && x < 42 && y > 1;
            if (key) t->setPixel(x, y, Color32{24, 26, 30, 255});
            if (pad) t->setPixel(x, y, Color32{70, 74, 80, 255});
        }
    t->name = "Keyboard";
    t->apply();
    made = t;
    return t;
}

namespace {

std::shared_ptr<Texture2D> keyboard() {
    return keyboardTexture();
}

// Factors below 1 darken; alpha is carried over unscaled.
Color shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// A case-sensitive search anywhere in the name. Since it chooses between models, renaming an item
// in the catalog can change its shape.
bool named(const CatalogEntry& e, const char* word) {
    return e.itemName.find(word) != std::string::npos;
}

void television(World& w, const CatalogEntry& e, Vec3 s, Transform* t) {
    const Color bezel = e.color();
    // The panel covers 0.19 to 0.97 of the height and the screen starts at 0.23, which leaves a
    // strip of bezel for the logo. The screen's back touches the panel's front at z = -0.025, so
    // the two front faces never share a plane. White keeps the picture's own colours.
    part(w, "Panel", {0, s.y * 0.58f, 0}, {s.x, s.y * 0.78f, 0.05f}, bezel, t);
    glow(part(w, "Screen", {0, s.y * 0.58f, -0.027f}, {s.x * 0.95f, s.y * 0.7f, 0.004f}, Color::white(), t),
         e.accent(), screenPicture(e.accent()));
    part(w, "Logo", {0, s.y * 0.205f, -0.027f}, {s.x * 0.06f, s.y * 0.015f, 0.004f}, Color::fromHex(0xb0b6bc),
         t);
    // The neck runs from 0.04 to 0.20 of the height: it starts on top of the foot and ends just
    // inside the panel.
    part(w, "Neck", {0, s.y * 0.12f, 0.01f}, {s.x * 0.06f, s.y * 0.16f, 0.04f}, bezel, t);
    part(w, "Foot", {0, s.y * 0.02f, 0.0f}, {s.x * 0.4f, s.y * 0.04f, s.z}, Color::fromHex(0x2b2f36), t);
}

void laptop(World& w, const CatalogEntry& e, Vec3 s, Transform* t) {
    const Color shell = e.color();
    // Thicknesses are fixed and s.y is not used: the open lid's height comes from the depth s.z.
    // The base's top is at 0.023 and the keyboard's at 0.0245, so the keys lie just proud of the
    // shell.
    part(w, "Base", {0, 0.012f, 0}, {s.x, 0.022f, s.z}, shell, t);
    GameObject& deck =
        part(w, "Keyboard", {0, 0.0235f, -0.01f}, {s.x * 0.88f, 0.002f, s.z * 0.6f}, Color::white(), t);
    deck.getComponent<MeshRenderer>()->material().setMainTexture(keyboard());
    // The lid stands open a little past upright, hinged at the back edge.
    Transform& hinge = pivot(w, "Hinge", {0, 0.022f, s.z * 0.5f}, {-12.0f, 0, 0}, t);
    // Centred at half its own height, the lid has its lower edge on the hinge, so turning the
    // hinge swings it about that edge. The screen shares the hinge and floats 0.0005 in front of
    // the lid.
    part(w, "Lid", {0, s.z * 0.47f, 0.006f}, {s.x, s.z * 0.94f, 0.012f}, shell, &hinge);
    glow(part(w, "Screen", {0, s.z * 0.48f, -0.0015f}, {s.x * 0.9f, s.z * 0.8f, 0.002f}, e.accent(), &hinge),
         Color::fromHex(0x4fa3e0), nullptr);
}

// A tablet or phone standing on a small easel, screen towards the customer.
void handheld(World& w, const CatalogEntry& e, Vec3 s, Transform* t, bool phone) {
    // Body, screen and camera hang under the pivot and tilt together about the foot. The easel
    // hangs under the model itself, so it stays flat.
    Transform& lean = pivot(w, "Lean", {0, 0.0f, 0}, {-10.0f, 0, 0}, t);
    part(w, "Body", {0, s.y * 0.5f, 0}, {s.x, s.y, s.z * 0.5f}, e.color(), &lean);
    glow(part(w, "Screen", {0, s.y * 0.52f, -s.z * 0.26f},
              {s.x * 0.88f, s.y * (phone ? 0.86f : 0.84f), 0.002f}, Color::fromHex(0x1d3f66), &lean),
         e.accent(), nullptr);
    part(w, "Camera", {0.0f, s.y * 0.96f, -s.z * 0.26f}, {s.x * 0.06f, s.x * 0.06f, 0.002f},
         Color::fromHex(0x111111), &lean);
    // Runs from 0.2 of s.z in front of the origin to 1.4 behind it, reaching back under the
    // leaning body.
    part(w, "Easel", {0, 0.01f, s.z * 0.6f}, {s.x * 0.5f, 0.02f, s.z * 1.6f}, Color::fromHex(0xcfd4da), t);
}

void headphones(World& w, const CatalogEntry& e, Vec3 s, Transform* t) {
    const Color c = e.color(), a = e.accent();
    const float r = s.x * 0.5f;
    // The band: an arc of short segments over the top.
    for (int i = 0; i <= 6; ++i) {
        // Seven segments, 30 degrees apart, go from the right cup over the top to the left one.
        // Each is turned to follow the arc: i = 0 stands at -90 degrees, and i = 3, the top, lies
        // flat at 0.
        const float angle = 3.14159265f * float(i) / 6.0f;
        const std::string name = "Band" + std::to_string(i);
        GameObject& seg = props::block(
            w, name, {std::cos(angle) * r * 0.85f, s.y * 0.45f + std::sin(angle) * s.y * 0.5f, 0},
            {s.x * 0.16f, s.y * 0.08f, s.z * 0.45f}, a, t);
        seg.transform().setLocalEulerAngles({0, 0, angle * 57.29578f - 90.0f});
    }
    // The cups sit at the same 0.85 r as the band's ends, and their tops at 0.46 of the height
    // just cover the ends at 0.45.
    round(w, "LeftCup", {-r * 0.85f, s.y * 0.25f, 0}, {s.y * 0.42f, s.z * 0.5f, s.y * 0.42f}, c, t,
          {0, 0, 90});
    round(w, "RightCup", {r * 0.85f, s.y * 0.25f, 0}, {s.y * 0.42f, s.z * 0.5f, s.y * 0.42f}, c, t,
          {0, 0, 90});
}

void speaker(World& w, const CatalogEntry& e, Vec3 s, Transform* t) {
    // s.x serves as both width and depth, so the speaker stays circular whatever s.z is.
    round(w, "Body", {0, s.y * 0.5f, 0}, {s.x, s.y, s.x}, e.color(), t);
    round(w, "Grille", {0, s.y * 0.5f, -s.x * 0.46f}, {s.x * 0.7f, 0.01f, s.x * 0.7f},
          Color::fromHex(0x22282c), t, {90, 0, 0});
    round(w, "Top", {0, s.y * 1.0f, 0}, {s.x * 1.02f, s.y * 0.04f, s.x * 1.02f}, e.accent(), t);
}

void batteries(World& w, const CatalogEntry& e, Vec3 s, Transform* t) {
    // A card with two cells side by side.
    part(w, "Card", {0, s.y * 0.5f, s.z * 0.5f}, {s.x * 2.4f, s.y, 0.004f}, Color::fromHex(0xf4f4f0), t);
    for (int i = 0; i < 2; ++i) {
        // s.x measures about one cell, not the pack: the centres are at -0.55 and 0.55 of s.x, and
        // the card behind is 2.4 wide. Caps are slightly wider than the cells and overlap their
        // tops, so no gap or shared face shows.
        const float x = (float(i) - 0.5f) * s.x * 1.1f;
        round(w, i == 0 ? "Cell0" : "Cell1", {x, s.y * 0.45f, 0}, {s.x * 0.9f, s.y * 0.8f, s.x * 0.9f},
              e.color(), t);
        round(w, i == 0 ? "Cap0" : "Cap1", {x, s.y * 0.88f, 0}, {s.x * 0.92f, s.y * 0.1f, s.x * 0.92f},
              e.accent(), t);
    }
}

void charger(World& w, const CatalogEntry& e, Vec3 s, Transform* t) {
    part(w, "Body", {0, s.y * 0.5f, 0}, {s.x * 0.6f, s.y, s.z * 0.7f}, e.color(), t);
    // The prongs start at the top of the body and rise to 1.3 of s.y, so the model is taller than
    // the size asked for.
    part(w, "Prong0", {-s.x * 0.1f, s.y * 1.15f, 0}, {0.006f, s.y * 0.3f, 0.012f}, e.accent(), t);
    part(w, "Prong1", {s.x * 0.1f, s.y * 1.15f, 0}, {0.006f, s.y * 0.3f, 0.012f}, e.accent(), t);
    part(w, "Cable", {s.x * 0.4f, s.y * 0.1f, 0}, {s.x * 0.5f, 0.008f, 0.008f}, e.accent(), t);
}

void powerBank(World& w, const CatalogEntry& e, Vec3 s, Transform* t) {
    part(w, "Body", {0, s.y * 0.5f, 0}, s, e.color(), t);
    // The lights are centred at -0.18, -0.06, 0.06 and 0.18 of s.x, with gaps as wide as the
    // lights. Their names are built as strings, which part does not take, so props::block is
    // called directly.
    for (int i = 0; i < 4; ++i)
        props::block(w, "Led" + std::to_string(i),
                     {(float(i) - 1.5f) * s.x * 0.12f, s.y * 0.75f, -s.z * 0.51f},
                     {s.x * 0.06f, s.y * 0.06f, 0.002f}, Color::fromHex(0x7cff9b), t)
            .getComponent<MeshRenderer>()
            ->material()
            .setEmission(Color::fromHex(0x3f9f55));
}

// A folded shirt or hoodie: a flat stack with a collar (or hood) at the back and a print in front.
void folded(World& w, const CatalogEntry& e, Vec3 s, Transform* t, bool hoodie) {
    const Color c = e.color(), a = e.accent();
    // Folded in layers: each a little narrower than the one under it, with a shadowed seam between.
    for (int layer = 0; layer < 3; ++layer) {
        const float k = 1.0f - 0.03f * float(layer);
        part(w, "Fold" + std::to_string(layer), {0, s.y * (0.17f + 0.33f * float(layer)), 0},
             {s.x * k, s.y * 0.3f, s.z * k}, layer == 1 ? shade(c, 0.96f) : c, t);
        part(w, "Seam" + std::to_string(layer), {0, s.y * (0.33f * float(layer) + 0.005f), -s.z * 0.5f * k},
             {s.x * k, s.y * 0.03f, 0.006f}, shade(c, 0.6f), t);
    }
    part(w, "Crease", {0, s.y * 0.55f, s.z * 0.1f}, {s.x * 1.01f, s.y * 0.04f, s.z * 0.02f}, shade(c, 0.8f),
         t);
    if (hoodie) {
        round(w, "Hood", {0, s.y * 1.05f, s.z * 0.3f}, {s.x * 0.45f, s.y * 0.5f, s.z * 0.3f}, shade(c, 0.9f),
              t);
        part(w, "Pocket", {0, s.y * 1.003f, -s.z * 0.15f}, {s.x * 0.5f, 0.004f, s.z * 0.22f}, shade(c, 0.8f),
             t);
        part(w, "Cord0", {-s.x * 0.06f, s.y * 1.004f, s.z * 0.1f}, {0.006f, 0.004f, s.z * 0.2f}, a, t);
        part(w, "Cord1", {s.x * 0.06f, s.y * 1.004f, s.z * 0.1f}, {0.006f, 0.004f, s.z * 0.2f}, a, t);
    } else {
        round(w, "Collar", {0, s.y * 1.0f, s.z * 0.38f}, {s.x * 0.3f, 0.006f, s.z * 0.16f}, shade(c, 0.7f),
              t);
        part(w, "Print", {0, s.y * 1.004f, -s.z * 0.05f}, {s.x * 0.42f, 0.004f, s.z * 0.36f}, a, t);
    }
}

// A pair of sneakers side by side, toes to the front: a sole with a rounded toe, the upper with
// its heel, tongue and crossed laces, and the maker's stripe.
void sneakers(World& w, const CatalogEntry& e, Vec3 s, Transform* t) {
    const Color upper = e.color(), accent = e.accent(), sole = shade(e.accent(), 0.35f);
    const float shoeW = s.x * 0.42f;
    for (int i = 0; i < 2; ++i) {
        Transform& shoe =
            pivot(w, i == 0 ? "Left" : "Right", {(float(i) - 0.5f) * s.x * 0.52f, 0, 0}, Vec3(0.0f), t);
        part(w, "Sole", {0, s.y * 0.07f, s.z * 0.08f}, {shoeW, s.y * 0.14f, s.z * 0.84f}, sole, &shoe);
        storescene::shape(w, PrimitiveType::Cylinder, "SoleToe", {0, s.y * 0.07f, -s.z * 0.34f},
                          {shoeW, s.y * 0.07f, s.z * 0.32f}, sole, &shoe);
        part(w, "Upper", {0, s.y * 0.42f, s.z * 0.14f}, {shoeW * 0.94f, s.y * 0.56f, s.z * 0.62f}, upper,
             &shoe);
        storescene::shape(w, PrimitiveType::Capsule, "Toe", {0, s.y * 0.25f, -s.z * 0.24f},
                          {shoeW * 0.92f, s.z * 0.22f, s.y * 0.34f}, upper, &shoe, {90, 0, 0});
        part(w, "Heel", {0, s.y * 0.5f, s.z * 0.44f}, {shoeW * 0.9f, s.y * 0.62f, s.z * 0.08f},
             shade(upper, 0.85f), &shoe);
        part(w, "Tongue", {0, s.y * 0.74f, -s.z * 0.02f}, {shoeW * 0.5f, s.y * 0.1f, s.z * 0.34f},
             shade(upper, 0.92f), &shoe, {-14, 0, 0});
        part(w, "Stripe", {shoeW * 0.48f, s.y * 0.4f, s.z * 0.08f}, {0.004f, s.y * 0.2f, s.z * 0.42f}, accent,
             &shoe, {25, 0, 0});
        part(w, "StripeInside", {-shoeW * 0.48f, s.y * 0.4f, s.z * 0.08f}, {0.004f, s.y * 0.2f, s.z * 0.42f},
             accent, &shoe, {25, 0, 0});
        for (int lace = 0; lace < 3; ++lace)
            part(w, "Lace" + std::to_string(lace), {0, s.y * 0.76f, -s.z * (0.12f - 0.09f * float(lace))},
                 {shoeW * 0.56f, 0.006f, 0.008f}, Color::white(), &shoe, {0, lace % 2 ? 18.0f : -18.0f, 0});
    }
}

void backpack(World& w, const CatalogEntry& e, Vec3 s, Transform* t) {
    const Color c = e.color(), a = e.accent();
    part(w, "Body", {0, s.y * 0.42f, 0}, {s.x, s.y * 0.84f, s.z}, c, t);
    // Laid front to back, the cylinder's local z becomes its height. Its lower half is hidden in
    // the body and its upper half rounds off the top by a quarter of s.x.
    round(w, "Top", {0, s.y * 0.84f, 0}, {s.x, s.z, s.x * 0.5f}, c, t, {90, 0, 0});
    part(w, "Pocket", {0, s.y * 0.3f, -s.z * 0.55f}, {s.x * 0.7f, s.y * 0.35f, s.z * 0.2f}, shade(c, 0.8f),
         t);
    part(w, "Zip", {0, s.y * 0.48f, -s.z * 0.66f}, {s.x * 0.6f, 0.012f, 0.004f}, a, t);
    part(w, "Handle", {0, s.y * 1.0f, 0}, {s.x * 0.3f, 0.02f, 0.02f}, a, t);
    // The front is -Z, so the positive z puts the straps on the back, opposite the pocket and zip.
    part(w, "StrapLeft", {-s.x * 0.3f, s.y * 0.5f, s.z * 0.52f}, {s.x * 0.1f, s.y * 0.8f, 0.01f}, a, t);
    part(w, "StrapRight", {s.x * 0.3f, s.y * 0.5f, s.z * 0.52f}, {s.x * 0.1f, s.y * 0.8f, 0.01f}, a, t);
}

void tote(World& w, const CatalogEntry& e, Vec3 s, Transform* t) {
    const Color c = e.color(), a = e.accent();
    part(w, "Body", {0, s.y * 0.38f, 0}, {s.x, s.y * 0.76f, s.z * 0.5f}, c, t);
    part(w, "Print", {0, s.y * 0.4f, -s.z * 0.26f}, {s.x * 0.5f, s.y * 0.3f, 0.003f}, a, t);
    // The uprights run from the body's top at 0.76 to the full height, and the bar is slightly
    // wider than their spacing, so the three join into one loop.
    for (int i = 0; i < 2; ++i) {
        const float x = (float(i) - 0.5f) * s.x * 0.5f;
        part(w, i == 0 ? "HandleLeft" : "HandleRight", {x, s.y * 0.88f, 0}, {0.015f, s.y * 0.24f, 0.015f}, a,
             t);
    }
    part(w, "HandleTop", {0, s.y * 1.0f, 0}, {s.x * 0.52f, 0.015f, 0.015f}, a, t);
}

} // namespace

GameObject& buildGoodsModel(World& world, const CatalogEntry& e, const std::string& name, Vec3 size,
                            Transform* parent) {
    // size goes to the builders as a measure and is not set as a scale on this root, so the fixed
    // thicknesses inside them are not stretched by it.
    GameObject& model = world.createObject(name, parent);
    Transform* t = &model.transform();
    // look decides first; the name only splits cloth and bag, and picks out chargers among looks
    // not listed. Whatever is left becomes a power bank, so a new look needs its own branch before
    // the Charger test.
    if (e.look == "tv")
        television(world, e, size, t);
    else if (e.look == "laptop")
        laptop(world, e, size, t);
    else if (e.look == "slab")
        handheld(world, e, size, t, false);
    else if (e.look == "phone")
        handheld(world, e, size, t, true);
    else if (e.look == "headphones")
        headphones(world, e, size, t);
    else if (e.look == "cylinder")
        speaker(world, e, size, t);
    else if (e.look == "battery")
        batteries(world, e, size, t);
    else if (e.look == "cloth")
        folded(world, e, size, t, named(e, "Hoodie"));
    else if (e.look == "shoe")
        sneakers(world, e, size, t);
    else if (e.look == "bag")
        named(e, "Tote") ? tote(world, e, size, t) : backpack(world, e, size, t);
    else if (named(e, "Charger"))
        charger(world, e, size, t);
    else
        powerBank(world, e, size, t);
    return model;
}
