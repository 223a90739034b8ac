// CarCamera.h — the driving camera: follows a car from behind and above and turns with it, with a
// little lag so bumps and turns read smoothly. Sits on the camera's object next to its Camera.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class CarCamera final : public Component {
public:
    Ref<Transform> target;        // the car
    float distance = 6.0f;        // behind the car, m
    float height = 2.5f;          // above the car's origin, m
    float lookHeight = 1.0f;      // the point looked at, above the car's origin, m
    float followSharpness = 6.0f; // 1/s: how fast the camera closes the gap; 0 snaps every frame

    // Jumps straight to the follow pose (on activation, after a teleport).
    void snap();

    FIELDS(CarCamera, target, distance, height, lookHeight, followSharpness)
    BINDABLE(CarCamera, snap)

protected:
    void onEnable() override;
    void lateUpdate() override;

private:
    Vec3 desiredPosition() const;
};
