// PersonFigure.h — a person of segments for the street and the shop: pelvis, spine, neck and head
// with a face, hair or a hat, upper and lower arms with hands, thighs, shins and shoes. Each
// segment hangs from a pivot at its joint, so a pose is a set of joint rotations; every part is a
// shared mesh, so figures of any look draw in the same instanced batches.
#pragma once
#include "platform/Math.h"

#include <cstdint>
#include <string>

class CustomerFigure;
class GameObject;
class Transform;
class World;

enum class HairStyle { Short, Long, Bun, Bald, Cap };

struct PersonLook {
    std::string name;
    float height = 1.0f; // scale of the whole figure: 1 = 1.75 m
    float build = 1.0f;  // width of the shoulders, hips and limbs: 0.9 slim .. 1.2 broad
    Color skin, hair;
    HairStyle hairStyle = HairStyle::Short;
    Color shirt, trousers, shoes;
    bool longSleeves = false;          // sleeves to the wrist, else to the elbow
    Color hat{0.2f, 0.2f, 0.2f, 1.0f}; // the cap, when the style is Cap
};

// The joints of one figure, in the figure's body ("Body", the child of its root that is scaled to
// the look's height). At rest every limb hangs straight along -Y and the figure faces +Z.
struct PersonRig {
    Transform* body = nullptr;
    Transform* hips = nullptr;  // pelvis, carries the legs and the spine
    Transform* spine = nullptr; // torso, carries the shoulders and the neck
    Transform* neck = nullptr;
    Transform* head = nullptr;
    Transform* thigh[2] = {}; // left, right
    Transform* shin[2] = {};
    Transform* foot[2] = {}; // at the ankle; the shoe's sole is kAnkleHeight below
    Transform* upperArm[2] = {};
    Transform* forearm[2] = {};
    Transform* hand[2] = {}; // at the wrist
};

namespace personfigure {

constexpr float kAnkleHeight = 0.075f; // ankle above the sole, body units

// A look from colours given as 0xRRGGBB.
PersonLook look(const char* name, float height, float build, uint32_t skin, uint32_t hair, HairStyle style,
                uint32_t shirt, uint32_t trousers, uint32_t shoes, bool longSleeves, uint32_t hat = 0x333333);
// Builds the figure's body under `root` (which stands on the ground, facing +Z).
PersonRig build(World& world, const PersonLook& look, Transform& root);
// The poser that walks, idles and reaches with the rig's joints, on `root`: its stride follows
// the pace `root` moves at, whatever moves it.
CustomerFigure& animate(GameObject& root, const PersonRig& rig);

} // namespace personfigure
