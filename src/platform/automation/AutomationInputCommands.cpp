// AutomationInputCommands.cpp — the automation commands that act as the player's hands and eyes:
// click, button, key, pointer, aim (turn and walk the player until the target is in sight) and
// screenpoint (where a thing shows on the screen).
//
// Sections: Input; Aim; Screen points.
#include "platform/automation/AutomationDriver.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/automation/AutomationArgs.h"
#include "platform/automation/ObjectAddress.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualControls.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/player/FirstPersonController.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace automation;

namespace {

// `aim`: the body is tested a little above the floor it stands on, and when no side round the
// target leaves it room, the search steps out this far at a time, this many times.
constexpr float kBodyLift = 0.05f;
constexpr float kAimStepOut = 0.25f;
constexpr int kAimStepsOut = 8;

// World-space box around a collider's shape, from the shape's own settings.
void growBounds(const Collider& collider, Vec3& lo, Vec3& hi, bool& any) {
    const Transform& t = collider.transform();
    auto add = [&](Vec3 p) {
        lo = any ? glm::min(lo, p) : p;
        hi = any ? glm::max(hi, p) : p;
        any = true;
    };
    auto addSphere = [&](Vec3 localCentre, float radius) {
        const Vec3 s = glm::abs(t.lossyScale());
        const float r = radius * std::max({s.x, s.y, s.z});
        const Vec3 c = t.transformPoint(localCentre);
        add(c - Vec3(r));
        add(c + Vec3(r));
    };
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const Vec3 half = box->size * 0.5f;
        for (int i = 0; i < 8; ++i)
            add(t.transformPoint(box->center + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                                    i & 4 ? half.z : -half.z)));
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        addSphere(sphere->center, sphere->radius);
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        Vec3 axis(0.0f);
        axis[std::clamp(capsule->direction, 0, 2)] = std::max(capsule->height * 0.5f - capsule->radius, 0.0f);
        addSphere(capsule->center - axis, capsule->radius);
        addSphere(capsule->center + axis, capsule->radius);
    } else if (auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        for (const Vec3& p : mesh->mesh().positions)
            add(t.transformPoint(p));
    }
}

// The centre of the box around every collider of an object and its children; false when it has none.
bool collidersCentre(const GameObject& o, Vec3& centre) {
    Vec3 lo(0.0f), hi(0.0f);
    bool any = false;
    for (Collider* c : const_cast<GameObject&>(o).getComponentsInChildren<Collider>(true))
        growBounds(*c, lo, hi, any);
    if (any) centre = (lo + hi) * 0.5f;
    return any;
}

} // namespace

// ---- Input ------------------------------------------------------------------------------------

bool AutomationDriver::click(const Json& command, Json&, std::string& error) {
    GameObject* o = lookUpObject(command, error);
    if (!o) return false;
    if (!o->activeInHierarchy()) {
        error = "'" + o->path() + "' is not active";
        return false;
    }
    const RectTransform* rect = o->getComponent<RectTransform>();
    Vec2 centre(0.0f);
    if (rect && rect->canvas()) {
        centre = rect->localToScreen().apply(rect->rect().center());
    } else if (!screenPointOf(*o, centre, error)) {
        return false;
    }
    // The router decides what the press meets, as for a finger: whatever lies on top gets it.
    Input& input = world_.system<Input>();
    input.injectPointerButton(centre, true);
    stepFrames(1);
    input.injectPointerButton(centre, false);
    stepFrames(1);
    return true;
}

bool AutomationDriver::button(const Json& command, Json&, std::string& error) {
    std::string name;
    int action = 0;
    if (!stringArg(command, "name", name, error) ||
        !actionArg(command, {"press", "release", "tap"}, action, error))
        return false;
    VirtualControls& controls = world_.system<VirtualControls>();
    // The controls take one event per frame, so a tap's release reads on the frame after its press.
    if (action == 0 || action == 2) controls.press(name);
    if (action == 1 || action == 2) controls.release(name);
    return true;
}

bool AutomationDriver::key(const Json& command, Json&, std::string& error) {
    std::string name;
    int action = 0;
    if (!stringArg(command, "key", name, error)) return false;
    const Key k = keyFromName(name);
    const MouseButton mouse = mouseButtonFromName(name);
    if (k == Key::Unknown && mouse == MouseButton::Count) {
        error = "unknown key '" + name + "'";
        return false;
    }
    if (!actionArg(command, {"down", "up", "tap"}, action, error)) return false;
    Input& input = world_.system<Input>();
    if (mouse != MouseButton::Count) { // the mouse's other buttons go as keys do
        input.injectMouseButton(mouse, action != 1);
        if (action == 2) tapMouse_.push_back(int(mouse));
        return true;
    }
    input.injectKey(k, action != 1);
    if (action == 2) tapKeys_.push_back(int(k));
    return true;
}

bool AutomationDriver::pointer(const Json& command, Json&, std::string& error) {
    double x = 0.0, y = 0.0;
    int action = 0;
    if (!numberArg(command, "x", x, error) || !numberArg(command, "y", y, error) ||
        !actionArg(command, {"down", "up", "tap", "move"}, action, error))
        return false;
    const Vec2 at{float(x), float(y)};
    if (action == 3) { // a finger moving while it is down, or the mouse moving
        world_.system<Input>().injectPointerMove(at);
        return true;
    }
    world_.system<Input>().injectPointerButton(at, action != 1);
    if (action == 2) {
        tapPointer_ = true;
        tapPointerPosition_ = at;
    }
    return true;
}

// ---- Aim --------------------------------------------------------------------------------------

bool AutomationDriver::aim(const Json& command, Json& answer, std::string& error) {
    GameObject* target = lookUpObject(command, error);
    if (!target) return false;
    double distance = 1.2;
    if (member(command, "distance") &&
        (!numberArg(command, "distance", distance, error) || distance <= 0.0)) {
        if (error.empty()) error = "argument 'distance' must be above 0";
        return false;
    }
    Vec3 centre(0.0f);
    if (!collidersCentre(*target, centre)) {
        error = "no collider on '" + target->path() + "'";
        return false;
    }

    // The player: the walking controller, else whatever carries the drawing camera.
    FirstPersonController* walker = world_.findFirst<FirstPersonController>();
    Camera* camera = walker ? walker->camera() : Camera::main(world_);
    if (!camera) {
        error = "no player camera to aim";
        return false;
    }
    Transform& body = walker ? walker->transform() : camera->transform().root();
    const Vec3 eye = camera->transform().position();
    const Vec3 eyeOnBody = glm::inverse(body.rotation()) * (eye - body.position());

    // Stand on the player's side of the centre at the body's own height, as close to `distance`
    // as that height allows while the camera can still tilt to the centre.
    Vec3 away = eye - centre;
    away.y = 0.0f;
    if (glm::length(away) < 1e-4f) away = -Vec3(body.forward().x, 0.0f, body.forward().z);
    if (glm::length(away) < 1e-4f) away = Vec3(0.0f, 0.0f, -1.0f);
    away = glm::normalize(away);
    const float drop = eye.y - centre.y;
    const float maxPitch = (walker ? walker->maxPitch : 89.0f) - 1.0f;
    const float d = float(distance);
    float across = d * d > drop * drop ? std::sqrt(d * d - drop * drop) : 0.0f;
    across = std::max(across, std::fabs(drop) / std::tan(std::max(maxPitch, 1.0f) * math::kDegToRad));

    // The player's side first; when something stands between that spot and the target (a wall,
    // goods on a shelf, the shelf around its price tag), the first side round the target with a
    // clear line of sight, so what the player then focuses is the target itself. The body must
    // stand clear as well: a capsule put inside a box on the floor throws the box away at the
    // next physics step, and one put inside a shelf is lifted on top of it. Where no side is clear
    // at that distance, the search steps further out.
    auto bodyClear = [&](Vec3 feet) {
        if (!walker) return true;
        const float r = walker->radius;
        const Vec3 bottom = feet + Vec3(0.0f, r + kBodyLift, 0.0f);
        const Vec3 top = feet + Vec3(0.0f, std::max(walker->height - r, r + kBodyLift), 0.0f);
        return !world_.system<Physics>().checkCapsule(bottom, top, r, walker->collisionMask, &body);
    };
    auto eyeAt = [&](float degrees, float out) {
        const Vec3 side = math::fromEuler(Vec3(0.0f, degrees, 0.0f)) * away;
        return Vec3(centre.x, eye.y, centre.z) + side * out;
    };
    auto feetFor = [&](Vec3 eyeSpot) {
        const Vec3 look = centre - eyeSpot;
        const Quat yawOnly = math::fromEuler(Vec3(0.0f, std::atan2(look.x, look.z) * math::kRadToDeg, 0.0f));
        return eyeSpot - yawOnly * eyeOnBody;
    };
    Vec3 newEye = eyeAt(0.0f, across);
    bool placed = false, sighted = false;
    for (int further = 0; further <= kAimStepsOut && !placed; ++further) {
        const float out = across + float(further) * kAimStepOut;
        for (int turn = 0; turn < 12; ++turn) {
            const float degrees = float((turn + 1) / 2) * 30.0f * (turn % 2 ? 1.0f : -1.0f);
            const Vec3 candidate = eyeAt(degrees, out);
            if (!clearSight(candidate, centre, *target, body)) continue;
            if (!sighted && further == 0) newEye = candidate, sighted = true; // the best without room
            if (!bodyClear(feetFor(candidate))) continue;
            newEye = candidate;
            placed = true;
            break;
        }
    }
    const Vec3 flat = Vec3(centre.x, eye.y, centre.z) - newEye;
    across = glm::length(Vec2(flat.x, flat.z));

    const Vec3 look = centre - newEye;
    const float yaw = std::atan2(look.x, look.z) * math::kRadToDeg;
    const float pitch = std::atan2(-look.y, across) * math::kRadToDeg; // positive looks down
    const Quat yawOnly = math::fromEuler(Vec3(0.0f, yaw, 0.0f));
    const Vec3 feet = newEye - yawOnly * eyeOnBody;
    if (walker) {
        walker->teleport(feet, math::fromEuler(Vec3(pitch, yaw, 0.0f)));
    } else {
        body.setPositionAndRotation(feet, yawOnly);
        camera->transform().setRotation(math::fromEuler(Vec3(pitch, yaw, 0.0f)));
    }
    const GameObject* focused = hooks_.focused ? hooks_.focused() : nullptr;
    answer["focus"] = focused ? Json(addressOf(world_, *focused)) : Json();
    return true;
}

// A 3D object is tapped where the drawing camera sees the centre of its colliders, as a player
// taps goods on the counter.
bool AutomationDriver::screenPointOf(const GameObject& o, Vec2& pixel, std::string& error) {
    Vec3 centre(0.0f);
    if (!collidersCentre(o, centre)) {
        error = "'" + o.path() + "' is not a UI element on a canvas, nor an object with a collider";
        return false;
    }
    const Camera* camera = Camera::main(world_);
    if (!camera) {
        error = "no camera draws '" + o.path() + "'";
        return false;
    }
    const Vec3 onScreen = camera->worldToScreenPoint(centre);
    if (!(onScreen.z > 0.0f)) {
        error = "'" + o.path() + "' is behind the camera";
        return false;
    }
    pixel = Vec2(onScreen.x, onScreen.y);
    return true;
}

bool AutomationDriver::clearSight(Vec3 from, Vec3 to, const GameObject& target, const Transform& player) {
    const Vec3 line = to - from;
    const float length = glm::length(line);
    if (length < 1e-4f) return true;
    std::vector<RaycastHit> hits;
    world_.system<Physics>().raycastAll(from, line / length, length, Physics::kDefaultRaycastLayers, hits);
    for (const RaycastHit& hit : hits) {
        const GameObject* o = hit.gameObject.get();
        if (!o) continue;
        const Transform& t = o->transform();
        if (&t == &player || t.isChildOf(player)) continue; // the player's own body and what it carries
        return &t == &target.transform() || t.isChildOf(target.transform());
    }
    return true;
}

// ---- Screen points ----------------------------------------------------------------------------

// Where a thing of the world shows on the screen, for a tap on it with `pointer`: the centre of its
// colliders (its position when it has none) through the camera that draws.
bool AutomationDriver::screenpoint(const Json& command, Json& answer, std::string& error) {
    GameObject* target = lookUpObject(command, error);
    if (!target) return false;
    // An element of a canvas: the centre of its rectangle on screen, and the rectangle.
    if (const RectTransform* rect = target->getComponent<RectTransform>(); rect && rect->canvas()) {
        const Vec4 area = rect->screenRect();
        answer["x"] = area.x + area.z * 0.5f;
        answer["y"] = area.y + area.w * 0.5f;
        answer["rect"] = {{"x", area.x}, {"y", area.y}, {"width", area.z}, {"height", area.w}};
        answer["inFront"] = true;
        return true;
    }
    Camera* camera = Camera::main(world_);
    if (!camera) {
        error = "no camera draws";
        return false;
    }
    Vec3 centre = target->transform().position();
    collidersCentre(*target, centre);
    const Vec3 point = camera->worldToScreenPoint(centre);
    answer["x"] = point.x;
    answer["y"] = point.y;
    answer["inFront"] = point.z > camera->nearClipPlane;
    return true;
}
