// GameTestWorld.h — a fresh world for game tests: fixed frame time, the game's layers, an
// in-memory preference store, no leftovers of earlier tests in the shared static flags, and a
// player with a camera, an interactor and a prompt panel, built on demand.
#pragma once
#include "core/GameLayers.h"
#include "core/GlobalFlags.h"
#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Label.h"

#include <cmath>
#include <string>

// Two rotations are the same turn (a quaternion and its negation included).
inline bool sameRotation(Quat q, Vec3 eulerDegrees) {
    return std::abs(glm::dot(q, math::fromEuler(eulerDegrees))) > 1.0f - 1e-6f;
}

struct GameTestWorld {
    World world{World::Config{1.0f / 60.0f, 1}};

    GameTestWorld() {
        resetGlobalFlags();
        GameLayers::define(world.layers());
        Log::clear();
    }

    GameObject& object(const std::string& name, Transform* parent = nullptr, Vec3 position = Vec3(0.0f)) {
        GameObject& o = world.createObject(name, parent);
        o.transform().setPosition(position);
        return o;
    }

    // An object built switched off (a panel, a button, an effect shown later).
    GameObject& hidden(const std::string& name, Transform* parent = nullptr) {
        GameObject& o = object(name, parent);
        o.setActive(false);
        return o;
    }

    // A usable thing with a box collider on the "Interactable" layer.
    template <class T> T& interactable(const std::string& name, Vec3 position, Vec3 size = Vec3(0.5f)) {
        GameObject& o = object(name, nullptr, position);
        o.setLayer(world.layers().nameToLayer(GameLayers::Interactable));
        o.addComponent<BoxCollider>().size = size;
        return o.addComponent<T>();
    }

    // The player at the origin looking along +Z, with a prompt panel and a throw button.
    Interactor& player() {
        if (interactor_) return *interactor_;
        GameObject& ui = object("PromptUI");
        GameObject& panel = object("PromptPanel", &ui.transform());
        Label& prompt = object("PromptText", &panel.transform()).addComponent<Label>();
        GameObject& instPanel = object("InstructionPanel", &ui.transform());
        Label& inst = object("InstructionText", &instPanel.transform()).addComponent<Label>();
        promptUi = &ui.addComponent<PromptTextUI>();
        promptUi->textParent = panel;
        promptUi->promptText = prompt;
        promptUi->instText = inst;

        GameObject& body = object("Player");
        GameObject& eye = object("PlayerCamera", &body.transform(), Vec3(0.0f, 0.0f, 0.0f));
        Camera& camera = eye.addComponent<Camera>();
        GameObject& hands = object("PickUpPoint", &eye.transform());
        hands.transform().setLocalPosition({0.0f, -0.3f, 0.8f});
        throwButton = &object("ThrowButton");
        throwButton->setActive(false);
        controls = &object("PlayerControls");
        Interactor& i = body.addComponent<Interactor>();
        i.cam = camera;
        i.radius = 3.0f;
        i.pickUpPoint = hands.transform();
        i.layerToInteract = GameLayers::interactMask(world.layers());
        i.promptUI = *promptUi;
        i.throwButton = *throwButton;
        i.playerController = *controls;
        i.tapButton = "Tap";
        interactor_ = &i;
        return i;
    }

    bool promptShown() const {
        return promptUi && promptUi->textParent && promptUi->textParent->activeSelf();
    }
    std::string promptText() const { return promptUi ? promptUi->promptText->text : std::string(); }
    std::string instruction() const { return promptUi ? promptUi->instText->text : std::string(); }

    void step(int frames = 1) { world.step(frames); }
    void run(float seconds) { world.runFor(seconds); }

    PromptTextUI* promptUi = nullptr;
    GameObject* throwButton = nullptr;
    GameObject* controls = nullptr;

private:
    Interactor* interactor_ = nullptr;
};
