#include "props/PersonFigure.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "store/CustomerFigure.h"

#include <array>
#include <memory>
#include <string_view>

namespace {

// The figures' own meshes, made once and shared by every figure: the shapes of the primitives
// with a tenth of their triangles, which a body part a few centimetres across does not miss and a
// crowd of figures (drawn again into the sun's shadow map) would pay for.
std::shared_ptr<Mesh> figureMesh(PrimitiveType type) {
    static std::array<std::shared_ptr<Mesh>, 6> cache;
    std::shared_ptr<Mesh>& slot = cache[size_t(type)];
    if (slot) return slot;
    switch (type) {
    case PrimitiveType::Sphere:
        slot = std::make_shared<Mesh>(primitives::sphere(0.5f, 12, 8), "FigureSphere");
        break;
    case PrimitiveType::Capsule:
        slot = std::make_shared<Mesh>(primitives::capsule(0.5f, 2.0f, 10, 3), "FigureCapsule");
        break;
    case PrimitiveType::Cylinder:
        slot = std::make_shared<Mesh>(primitives::cylinder(0.5f, 2.0f, 10), "FigureCylinder");
        break;
    default:
        slot = primitives::shared(type);
        break;
    }
    return slot;
}

// Parts too small to darken anything around them.
bool castsShadow(const char* name) {
    for (const char* small :
         {"Eye", "Pupil", "Brow", "Ear", "Nose", "Mouth", "Laces", "Thumb", "Belt", "Collar"})
        if (std::string_view(name).find(small) != std::string_view::npos) return false;
    return true;
}

// Primitive sizes: the capsule is 1 wide and 2 tall, the sphere 1 across, the cylinder 1 across
// and 2 tall, the box 1 on each side.
GameObject& part(World& world, PrimitiveType type, const char* name, Color color, Vec3 position, Vec3 scale,
                 Transform& parent, Vec3 euler = Vec3(0.0f)) {
    GameObject& o = world.createObject(name, &parent);
    o.addComponent<MeshFilter>().sharedMesh = figureMesh(type);
    o.addComponent<MeshRenderer>(std::make_shared<Material>(color)).castShadows = castsShadow(name);
    o.transform().setLocalPosition(position);
    o.transform().setLocalScale(scale);
    if (euler != Vec3(0.0f)) o.transform().setLocalEulerAngles(euler);
    return o;
}

// A limb segment of `length` hanging from its pivot, `width` across (front to back `depth`).
void limb(World& world, const char* name, Color color, float length, float width, float depth,
          Transform& pivot) {
    part(world, PrimitiveType::Capsule, name, color, {0.0f, -length * 0.5f, 0.0f},
         {width, length * 0.5f + width * 0.25f, depth}, pivot);
}

Transform& joint(World& world, const char* name, Vec3 position, Transform& parent) {
    GameObject& o = world.createObject(name, &parent);
    o.transform().setLocalPosition(position);
    return o.transform();
}

Color shade(Color c, float k) {
    return Color{c.r * k, c.g * k, c.b * k, c.a};
}
Color mix(Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

// Body proportions of a 1.75 m adult, body units (metres at height 1).
constexpr float kHipHeight = 0.995f;
constexpr float kThigh = 0.465f, kShin = 0.455f;
constexpr float kUpperArm = 0.29f, kForearm = 0.26f;

void face(World& world, const PersonLook& look, Transform& head) {
    part(world, PrimitiveType::Sphere, "Face", look.skin, {0.0f, 0.1f, 0.0f}, {0.19f, 0.235f, 0.215f}, head);
    part(world, PrimitiveType::Sphere, "Jaw", look.skin, {0.0f, 0.045f, 0.025f}, {0.15f, 0.12f, 0.16f}, head);
    const Color white = Color::fromHex(0xf4f1ea), iris = Color::fromHex(0x2b2118),
                lips{look.skin.r * 0.7f + 0.08f, look.skin.g * 0.5f, look.skin.b * 0.5f, 1.0f};
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        part(world, PrimitiveType::Sphere, left ? "LeftEye" : "RightEye", white,
             {0.042f * side, 0.115f, 0.092f}, {0.036f, 0.026f, 0.02f}, head);
        part(world, PrimitiveType::Sphere, left ? "LeftPupil" : "RightPupil", iris,
             {0.042f * side, 0.114f, 0.101f}, {0.017f, 0.019f, 0.008f}, head);
        part(world, PrimitiveType::Box, left ? "LeftBrow" : "RightBrow", shade(look.hair, 0.8f),
             {0.044f * side, 0.142f, 0.097f}, {0.046f, 0.009f, 0.012f}, head, {0.0f, 0.0f, -8.0f * side});
        part(world, PrimitiveType::Sphere, left ? "LeftEar" : "RightEar", shade(look.skin, 0.94f),
             {0.094f * side, 0.1f, -0.005f}, {0.025f, 0.052f, 0.036f}, head);
    }
    part(world, PrimitiveType::Sphere, "Nose", shade(look.skin, 0.96f), {0.0f, 0.087f, 0.108f},
         {0.028f, 0.046f, 0.036f}, head, {-12.0f, 0.0f, 0.0f});
    part(world, PrimitiveType::Box, "Mouth", lips, {0.0f, 0.048f, 0.097f}, {0.048f, 0.011f, 0.012f}, head);
}

void hair(World& world, const PersonLook& look, Transform& head) {
    switch (look.hairStyle) {
    case HairStyle::Bald:
        part(world, PrimitiveType::Sphere, "Hair", look.hair, {0.0f, 0.085f, -0.03f}, {0.196f, 0.1f, 0.2f},
             head);
        break;
    case HairStyle::Cap:
        part(world, PrimitiveType::Sphere, "Cap", look.hat, {0.0f, 0.155f, -0.004f}, {0.205f, 0.15f, 0.226f},
             head);
        part(world, PrimitiveType::Cylinder, "Brim", shade(look.hat, 0.85f), {0.0f, 0.168f, 0.1f},
             {0.17f, 0.006f, 0.13f}, head, {-8.0f, 0.0f, 0.0f});
        part(world, PrimitiveType::Sphere, "Hair", look.hair, {0.0f, 0.075f, -0.045f}, {0.19f, 0.1f, 0.17f},
             head);
        break;
    case HairStyle::Short:
    case HairStyle::Long:
    case HairStyle::Bun:
        part(world, PrimitiveType::Sphere, "Hair", look.hair, {0.0f, 0.15f, -0.014f}, {0.206f, 0.17f, 0.228f},
             head);
        part(world, PrimitiveType::Box, "Fringe", look.hair, {0.0f, 0.2f, 0.07f}, {0.15f, 0.05f, 0.06f}, head,
             {20.0f, 0.0f, 0.0f});
        if (look.hairStyle == HairStyle::Long)
            part(world, PrimitiveType::Capsule, "Locks", look.hair, {0.0f, 0.04f, -0.07f},
                 {0.2f, 0.12f, 0.1f}, head);
        if (look.hairStyle == HairStyle::Bun)
            part(world, PrimitiveType::Sphere, "Bun", look.hair, {0.0f, 0.2f, -0.1f}, Vec3(0.085f), head);
        break;
    }
}

// An upper arm in the shirt, a forearm in the sleeve or bare, and a hand with a thumb.
void arm(World& world, const PersonLook& look, int side, PersonRig& rig, Transform& spine) {
    const float s = side == 0 ? -1.0f : 1.0f, b = look.build;
    Transform& shoulder =
        joint(world, side == 0 ? "LeftArm" : "RightArm", {0.19f * b * s, 0.44f, -0.01f}, spine);
    part(world, PrimitiveType::Sphere, "Shoulder", look.shirt, {0.0f, -0.02f, 0.0f}, Vec3(0.115f * b),
         shoulder);
    limb(world, "Sleeve", look.shirt, kUpperArm, 0.1f * b, 0.1f * b, shoulder);
    Transform& elbow = joint(world, "Elbow", {0.0f, -kUpperArm, 0.0f}, shoulder);
    limb(world, "Forearm", look.longSleeves ? look.shirt : look.skin, kForearm, 0.085f * b, 0.085f * b,
         elbow);
    Transform& wrist = joint(world, "Hand", {0.0f, -kForearm, 0.0f}, elbow);
    part(world, PrimitiveType::Sphere, "Palm", look.skin, {0.0f, -0.05f, 0.0f}, {0.05f, 0.1f, 0.075f}, wrist);
    part(world, PrimitiveType::Capsule, "Thumb", look.skin, {0.0f, -0.04f, 0.035f}, {0.025f, 0.025f, 0.025f},
         wrist, {-35.0f, 0.0f, 0.0f});
    rig.upperArm[side] = &shoulder;
    rig.forearm[side] = &elbow;
    rig.hand[side] = &wrist;
}

// A thigh and shin in the trousers, and a shoe with a sole, a toe cap and laces.
void leg(World& world, const PersonLook& look, int side, PersonRig& rig, Transform& hips) {
    const float s = side == 0 ? -1.0f : 1.0f, b = look.build;
    Transform& thigh = joint(world, side == 0 ? "LeftLeg" : "RightLeg", {0.095f * b * s, -0.02f, 0.0f}, hips);
    limb(world, "Thigh", look.trousers, kThigh, 0.16f * b, 0.17f * b, thigh);
    Transform& knee = joint(world, "Knee", {0.0f, -kThigh, 0.0f}, thigh);
    limb(world, "Shin", look.trousers, kShin, 0.125f * b, 0.135f * b, knee);
    Transform& ankle = joint(world, "Foot", {0.0f, -kShin, 0.0f}, knee);
    const float h = personfigure::kAnkleHeight;
    part(world, PrimitiveType::Box, "Sole", Color::fromHex(0x2a2a2a), {0.0f, -h + 0.012f, 0.045f},
         {0.1f, 0.024f, 0.27f}, ankle);
    part(world, PrimitiveType::Capsule, "Shoe", look.shoes, {0.0f, -h + 0.05f, 0.05f}, {0.095f, 0.13f, 0.07f},
         ankle, {90.0f, 0.0f, 0.0f});
    part(world, PrimitiveType::Box, "Laces", mix(look.shoes, Color::white(), 0.6f),
         {0.0f, -h + 0.085f, 0.07f}, {0.035f, 0.01f, 0.08f}, ankle, {-18.0f, 0.0f, 0.0f});
    rig.thigh[side] = &thigh;
    rig.shin[side] = &knee;
    rig.foot[side] = &ankle;
}

} // namespace

namespace personfigure {

PersonRig build(World& world, const PersonLook& look, Transform& root) {
    PersonRig rig;
    const float b = look.build;
    Transform& body = joint(world, "Body", Vec3(0.0f), root);
    body.setLocalScale(Vec3(look.height));
    rig.body = &body;

    Transform& hips = joint(world, "Hips", {0.0f, kHipHeight, 0.0f}, body);
    part(world, PrimitiveType::Sphere, "Pelvis", look.trousers, {0.0f, -0.01f, 0.0f},
         {0.34f * b, 0.2f, 0.23f * b}, hips);
    part(world, PrimitiveType::Box, "Belt", shade(look.trousers, 0.55f), {0.0f, 0.065f, 0.0f},
         {0.31f * b, 0.035f, 0.21f * b}, hips);
    rig.hips = &hips;
    for (int side = 0; side < 2; ++side)
        leg(world, look, side, rig, hips);

    Transform& spine = joint(world, "Spine", {0.0f, 0.06f, 0.0f}, hips);
    part(world, PrimitiveType::Capsule, "Torso", look.shirt, {0.0f, 0.24f, 0.0f},
         {0.33f * b, 0.28f, 0.22f * b}, spine);
    part(world, PrimitiveType::Capsule, "Chest", look.shirt, {0.0f, 0.38f, 0.005f}, {0.14f, 0.2f * b, 0.14f},
         spine, {0.0f, 0.0f, 90.0f});
    part(world, PrimitiveType::Cylinder, "Collar", shade(look.shirt, 0.85f), {0.0f, 0.485f, 0.0f},
         {0.12f, 0.018f, 0.11f}, spine);
    rig.spine = &spine;
    for (int side = 0; side < 2; ++side)
        arm(world, look, side, rig, spine);

    Transform& neck = joint(world, "Neck", {0.0f, 0.47f, 0.0f}, spine);
    part(world, PrimitiveType::Cylinder, "NeckSkin", look.skin, {0.0f, 0.04f, 0.0f}, {0.095f, 0.05f, 0.095f},
         neck);
    Transform& head = joint(world, "Head", {0.0f, 0.07f, 0.01f}, neck);
    face(world, look, head);
    hair(world, look, head);
    rig.neck = &neck;
    rig.head = &head;
    return rig;
}

PersonLook look(const char* name, float height, float build, uint32_t skin, uint32_t hair, HairStyle style,
                uint32_t shirt, uint32_t trousers, uint32_t shoes, bool longSleeves, uint32_t hat) {
    PersonLook l;
    l.name = name;
    l.height = height;
    l.build = build;
    l.skin = Color::fromHex(skin);
    l.hair = Color::fromHex(hair);
    l.hairStyle = style;
    l.shirt = Color::fromHex(shirt);
    l.trousers = Color::fromHex(trousers);
    l.shoes = Color::fromHex(shoes);
    l.longSleeves = longSleeves;
    l.hat = Color::fromHex(hat);
    return l;
}

CustomerFigure& animate(GameObject& root, const PersonRig& rig) {
    CustomerFigure& figure = root.addComponent<CustomerFigure>();
    figure.hips = *rig.hips;
    figure.spine = *rig.spine;
    figure.head = *rig.neck;
    // Hip, knee and ankle; shoulder, elbow and wrist: left, then right.
    Ref<Transform>* legs[2][3] = {{&figure.leftLeg, &figure.leftKnee, &figure.leftFoot},
                                  {&figure.rightLeg, &figure.rightKnee, &figure.rightFoot}};
    Ref<Transform>* arms[2][3] = {{&figure.leftArm, &figure.leftElbow, &figure.leftHand},
                                  {&figure.rightArm, &figure.rightElbow, &figure.rightHand}};
    for (int side = 0; side < 2; ++side) {
        *legs[side][0] = *rig.thigh[side];
        *legs[side][1] = *rig.shin[side];
        *legs[side][2] = *rig.foot[side];
        *arms[side][0] = *rig.upperArm[side];
        *arms[side][1] = *rig.forearm[side];
        *arms[side][2] = *rig.hand[side];
    }
    figure.ankleHeight = kAnkleHeight;
    return figure;
}

} // namespace personfigure
