#include "growth/ShelfGhost.h"

#include "core/Interactor.h"
#include "core/Notification.h"
#include "growth/PlacedShelves.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualControls.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>

void ShelfGhost::Begin(std::string type) {
    if (type.empty() || !placed) return;
    shelfType = std::move(type);
    turns = 0;
    handBack_ = -1;
    placed->refreshFloor();
    if (Interactor* who = interactor.get()) who->setEnabled(false);
    if (GameObject* g = ghost.get()) g->setActive(true);
    follow();
}

void ShelfGhost::Turn() {
    if (!placing()) return;
    turns = (turns + 1) % 4;
    follow();
}

void ShelfGhost::Cancel() {
    if (placing()) end();
}

bool ShelfGhost::PlaceHere() {
    if (!placing() || !placed) return false;
    follow();
    if (!pose.allowed()) {
        Notification::ShowNotification("Cannot Place Here");
        return false;
    }
    Shelf* shelf = placed->Place(shelfType, pose.centre, pose.turns);
    if (!shelf) return false;
    end();
    unitPlaced.in(world()).raise(*shelf);
    return true;
}

bool ShelfGhost::AimAt(float x, float z) {
    const Camera* eye = camera.get();
    if (!placing() || !eye || !std::isfinite(x) || !std::isfinite(z)) return false;
    pinned_ = true;
    pinnedAim_ = {x, z};
    pinnedForward_ = eye->transform().forward();
    follow();
    return pose.allowed();
}

void ShelfGhost::update() {
    if (handBack_ >= 0 && world().time().frameCount > handBack_) {
        handBack_ = -1;
        if (Interactor* who = interactor.get()) who->setEnabled(true);
    }
    if (!placing()) return;
    VirtualControls& controls = world().system<VirtualControls>();
    if (controls.actionDown(Action::Turn)) Turn();
    if (controls.actionDown(Action::Throw) || controls.getButtonDown("Throw")) {
        Cancel();
        return;
    }
    if (controls.actionDown(Action::Use) || controls.getButtonDown("Interact")) {
        PlaceHere();
        return;
    }
    follow();
}

// The aim meets the floor where the eye's forward ray crosses it within reach; looking level or
// up, the point at reach straight ahead is taken instead.
void ShelfGhost::follow() {
    const Camera* eye = camera.get();
    if (!eye || !placed) return;
    const Vec3 from = eye->transform().position();
    const Vec3 ahead = eye->transform().forward();
    Vec3 hit = from + ahead * reach;
    if (ahead.y < -1e-3f) {
        const float distance = from.y / -ahead.y;
        if (distance <= reach) hit = from + ahead * distance;
    }
    // A turn of the view (more than about a degree) ends a pinned aim.
    if (pinned_ && glm::dot(ahead, pinnedForward_) < 0.9998f) pinned_ = false;
    if (pinned_) hit = {pinnedAim_.x, 0.0f, pinnedAim_.y};
    pose = placed->preview({hit.x, hit.z}, turns);
    if (GameObject* g = ghost.get()) {
        g->transform().setPosition({pose.centre.x, 0.0f, pose.centre.y});
        g->transform().setEulerAngles({0.0f, pose.yawDegrees, 0.0f});
    }
    if (MeshRenderer* r = body.get()) r->material().setColor(pose.allowed() ? allowedColour : refusedColour);
}

void ShelfGhost::end() {
    shelfType.clear();
    pinned_ = false;
    if (GameObject* g = ghost.get()) g->setActive(false);
    // The hands come back on the next frame: the press that placed the unit uses nothing else.
    handBack_ = world().time().frameCount;
}
