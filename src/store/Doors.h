// Doors.h — the store's double entrance: the player opens it, swinging away from where they
// stand; only the day cycle closes it again.
#pragma once
#include "stock/StoreAccess.h"

class Doors : public PromptKeptApart<StoreDoors> {
public:
    Doors() { promptText = "Open"; }
    Ref<Transform> leftDoor, rightDoor; // the leaves, rotated about their local vertical axis
    Vec3 doorCenter{0.0f};              // world position of the doors, recorded when they first run
    bool isDoorOpen = false;

    static constexpr float kSwingSeconds = 1.0f;

    void Interact(Interactor& interactor) override;
    void SetFocus(Interactor& interactor) override;
    void RemoveFocus(Interactor& interactor) override;
    void CloseDoor() override;
    // Opens the doors away from someone standing at `position` (the player, a customer).
    void OpenFrom(Vec3 position);
    // True when the player stands behind the doors (against their forward direction).
    bool DoorToOpenWhichSide(const Transform& player) const;

    FIELDS(Doors, promptText, leftDoor, rightDoor, doorCenter, isDoorOpen)
    BINDABLE(Doors, CloseDoor)

protected:
    void start() override;
};

// A single hinged door the player opens and closes at will; it rests closed at 90 degrees.
class Door : public PromptKeptApart<> {
public:
    Door() { promptText = "Open"; }
    Ref<Transform> door; // the leaf
    Vec3 doorCenter{0.0f};
    bool isDoorOpen = false;

    void Interact(Interactor& interactor) override;
    void SetFocus(Interactor& interactor) override;
    void RemoveFocus(Interactor& interactor) override;
    bool DoorToOpenWhichSide(const Transform& player) const;
    // Opens the door away from someone standing at `position` (a customer); an open door stays.
    void OpenFrom(Vec3 position);

    FIELDS(Door, promptText, door, doorCenter, isDoorOpen)

protected:
    void start() override;
};
