// BulletMath.h — conversions between the game's vectors and Bullet's. Bullet's maths has no
// handedness of its own, so the game's left-handed space passes through unchanged.
#pragma once
#include "platform/Math.h"

#include <LinearMath/btTransform.h>

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform toBt(Vec3 position, Quat rotation) {
    return btTransform(toBt(rotation), toBt(position));
}
inline Vec3 toVec(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
inline Quat toQuat(const btQuaternion& q) {
    return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}
