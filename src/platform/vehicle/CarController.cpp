/*
 * Drives a Bullet raycast vehicle built on the Rigidbody's Bullet body. Each step fixedUpdate
 * makes sure the vehicle exists, measures the speed, reads the controls, picks engine force or
 * brake, runs the vehicle and stores the wheel poses that the getters return and the wheel models
 * follow. The vehicle is built on demand and dropped on disable or when the body is replaced.
 * Suspension, grip, wheel layout and ground mask are copied in at that point, so a change to them
 * waits for the next build, while forces and steering limits are read every step.
 */
#include "platform/vehicle/CarController.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/input/VirtualControls.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace {

// Wheel rays see the ground: never the car's own chassis, anything riding on the car, or triggers.
struct WheelRays final : btVehicleRaycaster {
    btDiscreteDynamicsWorld* world = nullptr;
    const btCollisionObject* chassis = nullptr;
    const Transform* car = nullptr;
    uint32_t mask = 0xffffffffu;

    struct Closest final : btCollisionWorld::ClosestRayResultCallback {
        const WheelRays* rays;
        Closest(const btVector3& from, const btVector3& to, const WheelRays* r)
            : ClosestRayResultCallback(from, to), rays(r) {}
        // Replaces Bullet's own group and mask test: layers are checked against the car's mask
        // instead, and an object without a Physics link is ignored.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (object == rays->chassis || !object->hasContactResponse()) return false;
            const auto* link = static_cast<const Physics::Link*>(object->getUserPointer());
            if (!link || !(link->layerBits & rays->mask)) return false;
            const Component* owner = link->collider ? static_cast<const Component*>(link->collider)
                                                    : static_cast<const Component*>(link->body);
            return !(owner && owner->transform().isChildOf(*rays->car));
        }
    };

    // Bullet takes null as a wheel in the air. Otherwise it scales the fraction by rest length
    // plus radius: with 0.3 and 0.35 the ray is 0.65 m, so a fraction of 0.8 puts the ground at
    // 0.52 m and leaves 0.17 m of suspension.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        Closest closest(from, to, this);
        world->rayTest(from, to, closest);
        if (!closest.hasHit()) return nullptr;
        result.m_hitPointInWorld = closest.m_hitPointWorld;
        result.m_hitNormalInWorld = closest.m_hitNormalWorld.normalized();
        result.m_distFraction = closest.m_closestHitFraction;
        return const_cast<btCollisionObject*>(closest.m_collisionObject);
    }
};

} // namespace

// Defined here rather than in the header, which only forward-declares the Bullet types that the
// unique_ptr members must be able to delete.
CarController::CarController() = default;

// Copies the settings and the engine flag but not the vehicle, the wheel poses or the current
// speed, throttle and steering; the copy builds its own vehicle on its own body. A new setting
// must be added to this list by hand.
CarController::CarController(const CarController& other)
    : Component(other), maxEngineForce(other.maxEngineForce), maxBrakeForce(other.maxBrakeForce),
      maxSpeed(other.maxSpeed), maxSteerAngle(other.maxSteerAngle), steerSpeed(other.steerSpeed),
      wheelLayout(other.wheelLayout), wheelRadius(other.wheelRadius),
      suspensionRestLength(other.suspensionRestLength), suspensionStiffness(other.suspensionStiffness),
      suspensionDamping(other.suspensionDamping), suspensionCompression(other.suspensionCompression),
      frictionSlip(other.frictionSlip), rollInfluence(other.rollInfluence), groundMask(other.groundMask),
      accelerateButton(other.accelerateButton), brakeButton(other.brakeButton), leftButton(other.leftButton),
      rightButton(other.rightButton), wheelModels(other.wheelModels), isEngineOn(other.isEngineOn) {}

CarController::~CarController() {
    dropVehicle();
}

void CarController::startEngine() {
    isEngineOn = true;
}

// The flag is what cuts the drive; throttle is read from the controls again on the next step.
void CarController::killEngine() {
    isEngineOn = false;
    throttle = 0.0f;
}

Rigidbody* CarController::rigidbody() const {
    return gameObject().getComponent<Rigidbody>();
}

// Returns the pose stored by the last step that ran the vehicle; an index outside 0..3 gives the
// origin.
Vec3 CarController::wheelPosition(int wheel) const {
    return wheel >= 0 && wheel < 4 ? wheels_[size_t(wheel)].position : Vec3(0.0f);
}

Quat CarController::wheelRotation(int wheel) const {
    return wheel >= 0 && wheel < 4 ? wheels_[size_t(wheel)].rotation : math::identity();
}

bool CarController::wheelOnGround(int wheel) const {
    return wheel >= 0 && wheel < 4 && wheels_[size_t(wheel)].grounded;
}

void CarController::onDisable() {
    dropVehicle();
}

// The vehicle goes first because it holds a raw pointer to the raycaster. It was never added to
// the Bullet world as an action, so there is nothing to unregister.
void CarController::dropVehicle() {
    vehicle_.reset();
    raycaster_.reset();
    bodyGeneration_ = 0;
}

// Returns false while the Rigidbody has no Bullet body. The vehicle keeps a raw pointer to the
// chassis, so a changed generation forces a rebuild before that pointer is used again.
bool CarController::ensureVehicle(Rigidbody& body) {
    btRigidBody* chassis = body.bulletBody();
    if (!chassis) {
        dropVehicle();
        return false;
    }
    if (vehicle_ && bodyGeneration_ == body.bodyGeneration()) return true;
    dropVehicle();

    auto rays = std::make_unique<WheelRays>();
    rays->world = &world().system<Physics>().bulletWorld();
    rays->chassis = chassis;
    rays->car = &transform();
    rays->mask = groundMask;
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = suspensionStiffness;
    tuning.m_suspensionDamping = suspensionDamping;
    tuning.m_suspensionCompression = suspensionCompression;
    tuning.m_frictionSlip = frictionSlip;
    auto vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, rays.get());
    vehicle->setCoordinateSystem(0, 1, 2); // x right, y up, z forward
    const btVector3 down(0, -1, 0);
    // With Bullet's wheel frame, this axle makes positive engine force drive along +Z.
    const btVector3 axle(-1, 0, 0);
    const Vec3 l = wheelLayout;
    // Front left, front right, rear left, rear right; the default layout puts the first at (-0.8,
    // 0, 1.3). fixedUpdate relies on this order: indices 0 and 1 steer, 2 and 3 drive.
    const Vec3 points[4] = {{-l.x, l.y, l.z}, {l.x, l.y, l.z}, {-l.x, l.y, -l.z}, {l.x, l.y, -l.z}};
    for (int i = 0; i < 4; ++i) {
        btWheelInfo& wheel =
            vehicle->addWheel(toBt(points[i]), down, axle, suspensionRestLength, wheelRadius, tuning, i < 2);
        wheel.m_rollInfluence = rollInfluence;
        // Lets one wheel carry four times the car's weight, so a heavy car does not sink on hard
        // landings: 1200 kg gives about 47,000 N. The 6000 N floor applies below roughly 153 kg.
        wheel.m_maxSuspensionForce = std::max(6000.0f, 4.0f * body.mass * 9.81f);
    }
    raycaster_ = std::move(rays);
    vehicle_ = std::move(vehicle);
    bodyGeneration_ = body.bodyGeneration();
    return true;
}

// Stick and buttons add up before clamping, so stick 0.5 plus the accelerate button gives 1, and
// both pedals together cancel out. Steering moves at a limited rate: 90 degrees per second at dt
// 0.02 is 1.8 degrees a step, about a third of a second to a 30 degree lock.
void CarController::readControls(float dt) {
    const VirtualControls& controls = world().system<VirtualControls>();
    const Vec2 stick = controls.joystick();
    float wanted = stick.y;
    if (controls.getButton(accelerateButton)) wanted += 1.0f;
    if (controls.getButton(brakeButton)) wanted -= 1.0f;
    throttle = std::clamp(wanted, -1.0f, 1.0f);
    float steer = stick.x;
    if (controls.getButton(rightButton)) steer += 1.0f;
    if (controls.getButton(leftButton)) steer -= 1.0f;
    const float target = std::clamp(steer, -1.0f, 1.0f) * maxSteerAngle;
    steering = math::moveTowards(steering, target, steerSpeed * dt);
}

void CarController::fixedUpdate() {
    Rigidbody* body = rigidbody();
    const float dt = world().time().deltaTime;
    // Written as a negation so that a NaN dt is rejected along with zero and negative ones.
    if (!body || !(dt > 0.0f) || !ensureVehicle(*body)) return;
    speed = glm::dot(body->velocity, transform().forward());
    readControls(dt);
    // Tested after readControls, so throttle and steering still follow the input while the car is
    // parked.
    if (body->isKinematic) {
        speed = 0.0f;
        return; // parked: the body follows its transform only
    }
    btRigidBody& chassis = *body->bulletBody();

    float engine = 0.0f, brake = 0.0f;
    // At 10 m/s with throttle -0.5 the product is -5, so the brake gets 20 of 40; once the car is
    // down to 0.5 m/s the engine branch takes over and it reverses. At maxSpeed or beyond, the
    // engine may only push against the motion.
    if (!isEngineOn) {
        brake = maxBrakeForce; // parked in gear
    } else if (throttle * speed < -0.1f && std::fabs(speed) > 0.5f) {
        brake = maxBrakeForce * std::fabs(throttle); // pressing against the motion brakes first
    } else if (std::fabs(speed) < maxSpeed || throttle * speed < 0.0f) {
        engine = throttle * maxEngineForce;
    }
    if (isEngineOn && throttle == 0.0f) brake = maxBrakeForce * 0.05f; // rolling resistance

    const float steer = steering * math::kDegToRad; // positive turns towards +X, the game's right
    for (int i = 0; i < 4; ++i) {
        vehicle_->setSteeringValue(i < 2 ? steer : 0.0f, i);
        vehicle_->applyEngineForce(i >= 2 ? engine : 0.0f, i);
        vehicle_->setBrake(brake, i);
    }
    // A running engine wakes the chassis every step, since Bullet does not move a sleeping body
    // whatever force the wheels apply.
    if (isEngineOn || !chassis.wantsSleeping() || std::fabs(speed) > 0.05f) chassis.activate(true);
    if (chassis.isActive()) vehicle_->updateVehicle(dt);

    for (int i = 0; i < 4; ++i) {
        WheelPose& wheel = wheels_[size_t(i)];
        // Read before updating the transform: Bullet clears the contact flag there.
        wheel.grounded = vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;
        // False takes the chassis's current physics transform instead of the interpolated one from
        // its motion state.
        vehicle_->updateWheelTransform(i, false);
        const btTransform& pose = vehicle_->getWheelTransformWS(i);
        wheel.position = toVec(pose.getOrigin());
        wheel.rotation = toQuat(pose.getRotation());
        // The list may hold fewer than four models, and an empty reference is skipped.
        if (size_t(i) < wheelModels.size())
            if (Transform* model = wheelModels[size_t(i)].get())
                model->setPositionAndRotation(wheel.position, wheel.rotation);
    }
    // The chassis velocity changed under Bullet's hands; the body reads it back after the step.
}
