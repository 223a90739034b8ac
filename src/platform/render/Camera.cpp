#include "platform/render/Camera.h"

#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/render/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

Camera* Camera::main(World& world) {
    return world.system<Renderer>().mainCamera();
}

void Camera::onEnable() {
    world().system<Renderer>().add(*this);
}

void Camera::onDisable() {
    world().system<Renderer>().remove(*this);
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    if (viewPose_ == t.poseVersion() && viewOf_ == t.handle()) return view_;
    const Mat4 pose = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    view_ = glm::inverse(pose);
    viewOf_ = t.handle();
    viewPose_ = t.poseVersion();
    return view_;
}

Mat4 Camera::projectionMatrix(float aspect) const {
    // LH keeps +Z forward, and NO maps depth to -1..1, the clip range OpenGL uses by default. GLM
    // wants the angle in radians.
    return glm::perspectiveLH_NO(fieldOfView * math::kDegToRad, aspect, nearClipPlane, farClipPlane);
}

Ray Camera::screenPointToRay(Vec2 pixel, Vec2 size) const {
    // At least one pixel each way, so an empty viewport does not divide by zero.
    const float w = std::max(size.x, 1.0f), h = std::max(size.y, 1.0f);
    const float x = 2.0f * pixel.x / w - 1.0f;
    // Pixels count downwards while view space points up, hence the flip: in a 600 pixel high view,
    // row 0 gives 1 and row 600 gives -1.
    const float y = 1.0f - 2.0f * pixel.y / h;
    const float tanHalf = std::tan(fieldOfView * 0.5f * math::kDegToRad);
    // A point on the plane one unit ahead. At 60 degrees tanHalf is about 0.577, so the middle of
    // the right edge of an 800x600 view gives (0.770, 0, 1) before normalizing.
    const Vec3 local = glm::normalize(Vec3(x * tanHalf * (w / h), y * tanHalf, 1.0f));
    const Transform& t = transform();
    const Vec3 direction = glm::normalize(t.rotation() * local);
    // The origin lies nearClipPlane units along the ray, not at the camera's own position.
    return {t.position() + direction * nearClipPlane, direction};
}

Ray Camera::screenPointToRay(Vec2 pixel) const {
    return screenPointToRay(pixel, world().system<Screen>().size());
}

Vec3 Camera::worldToScreenPoint(Vec3 world, Vec2 size) const {
    const Vec4 view = viewMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = projectionMatrix(size.x / std::max(size.y, 1.0f)) * view;
    // Here w equals the depth along the view, so a point level with the camera has no pixel and
    // the divide is skipped. Points behind still get a pixel position, so callers must check that
    // z is positive.
    if (std::fabs(clip.w) < 1e-6f) return {0.0f, 0.0f, view.z};
    const Vec3 ndc = Vec3(clip) / clip.w;
    // Maps -1..1 to pixels with y flipped back: a point straight ahead in an 800x600 view lands on
    // (400, 300). The z returned is view depth, not the clip-space value.
    return {(ndc.x + 1.0f) * 0.5f * size.x, (1.0f - ndc.y) * 0.5f * size.y, view.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    return worldToScreenPoint(world, this->world().system<Screen>().size());
}
