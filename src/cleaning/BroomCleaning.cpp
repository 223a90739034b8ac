/*
 * Turns a held button into erased floor stains. Each frame a ray picks the current stain and swaps
 * its texture for a writable copy, then the button state decides whether that copy loses alpha at
 * the hit point. Stains that get clear enough are remembered by name, and enough names end the
 * task through Exit, which gives control back to the player. The copies live as long as the broom,
 * so progress on a stain survives moving to another one.
 */
#include "cleaning/BroomCleaning.h"

#include "core/GameLayers.h"
#include "core/Instruction.h"
#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/VirtualControls.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "stock/Collectable.h"

#include <algorithm>

void BroomCleaning::start() {
    anim = gameObject().getComponent<Animator>();
    cleaningSound = gameObject().getComponent<AudioSource>();
    names.clear();
}

void BroomCleaning::update() {
    // The ray goes first so that scrubbing works on the spot hit in this same frame.
    DetectCollisionAndSetupTexture();
    HandleButtonInput();
}

void BroomCleaning::DetectCollisionAndSetupTexture() {
    Transform* origin = rayOrigin.get();
    if (!origin) return;
    std::optional<RaycastHit> found =
        world().system<Physics>().raycast(origin->position(), origin->forward(), rayDistance, layerMask);
    if (!found) return; // the last stain and point stay current
    hit = *found;
    if (GameObject* b = button.get()) b->setActive(true);
    GameObject* stain = hit.gameObject.get();
    currentMeshRenderer =
        stain ? Ref<MeshRenderer>(stain->getComponent<MeshRenderer>()) : Ref<MeshRenderer>();
    currentMeshFilter = stain ? Ref<MeshFilter>(stain->getComponent<MeshFilter>()) : Ref<MeshFilter>();
    if (!currentMeshRenderer || !currentMeshFilter) return;
    SetupRuntimeTexture();
    hitTextureCoord = hit.textureCoord;
}

void BroomCleaning::SetupRuntimeTexture() {
    MeshRenderer* stain = currentMeshRenderer.get();
    if (!stain) return;
    Material& material = stain->material();
    const std::shared_ptr<Texture2D>& main = material.mainTexture();
    if (!main || main->isRenderTexture()) return; // only a plain 2D texture can be copied
    // The material already shows one of this broom's copies, so it is reused. Copying it again
    // would add a new canvas on every frame the ray rests on the stain.
    if (canvasOf(main.get())) {
        runtimeTexture = main;
        return;
    }
    copies_.push_back(std::make_shared<StainCanvas>(*main));
    // Installing the copy in the material makes the erasing visible and lets the lookup above
    // recognise it next time.
    runtimeTexture = copies_.back()->texture();
    material.setMainTexture(runtimeTexture);
}

void BroomCleaning::HandleButtonInput() {
    if (world().system<VirtualControls>().getButton(kCleanButton)) {
        EnableAnimation();
        Clean();
    } else {
        DisableAnimation();
    }
}

void BroomCleaning::EnableAnimation() {
    Animator* a = anim.get();
    // The animator's enabled flag doubles as the scrubbing state, so the sound starts once when
    // scrubbing begins and not on every frame the button is held.
    if (!a || a->enabled()) return;
    if (AudioSource* sound = cleaningSound.get()) sound->play();
    a->setEnabled(true);
}

void BroomCleaning::DisableAnimation() {
    Animator* a = anim.get();
    // Only the change from scrubbing to idle passes, so the return move is not restarted on each
    // idle frame. The sound is stopped when that move ends.
    if (!a || !a->enabled()) return;
    Vec3 rest = transform().localPosition();
    rest.z = kRestLocalZ;
    Ref<AudioSource> sound = cleaningSound;
    world().system<Tweens>().localMove(transform(), rest, kStopSeconds).onComplete([sound] {
        if (AudioSource* s = sound.get()) s->stop();
    });
    a->setEnabled(false);
}

void BroomCleaning::Clean() {
    if (!runtimeTexture || !currentMeshRenderer) return;
    ModifyUVAlpha(runtimeTexture.get(), hitTextureCoord, radius);
    // Progress is a percentage: 6,999 clear pixels out of 10,000 give 69.99 and return here, while
    // 7,000 give 70 and count.
    if (ComputeProgress(runtimeTexture.get()) < kCleanPercent) return;
    const std::string& stainName = currentMeshRenderer->gameObject().name();
    // A finished stain under the ray reaches this point again on later frames, and the name check
    // keeps it from counting twice. Stains that share a name therefore count as one.
    if (std::find(names.begin(), names.end(), stainName) != names.end()) return;
    names.push_back(stainName);
    CheckCleaningCompletion();
}

void BroomCleaning::ModifyUVAlpha(Texture2D* texture, Vec2 uv, float brushRadius) {
    MeshFilter* filter = currentMeshFilter.get();
    if (!texture || !filter || !filter->sharedMesh) return;
    // Scaling by the frame time makes the fade independent of frame rate: a rate of 0.1 over a
    // 0.02 s frame takes 0.002 of alpha.
    if (StainCanvas* canvas = canvasOf(texture))
        canvas->erase(uv, brushRadius, alphaDecreaseRate * world().time().deltaTime);
}

float BroomCleaning::ComputeProgress(const Texture2D* texture) const {
    const StainCanvas* canvas = canvasOf(texture);
    return canvas ? canvas->progress() : 0.0f;
}

const StainCanvas* BroomCleaning::canvasOf(const Texture2D* texture) const {
    if (!texture) return nullptr;
    for (const auto& copy : copies_)
        if (copy->texture().get() == texture) return copy.get();
    return nullptr;
}

StainCanvas* BroomCleaning::canvasOf(const Texture2D* texture) {
    // Reuses the const search; the cast is valid because this overload runs only on a non-const
    // broom, whose list holds non-const canvases.
    return const_cast<StainCanvas*>(std::as_const(*this).canvasOf(texture));
}

void BroomCleaning::CheckCleaningCompletion() {
    // The count must exceed nine: ten differently named stains finish the task.
    if (int(names.size()) < kStainsToClean) return;
    if (GameObject* panel = congratsPanel.get()) panel->setActive(true);
    Instruction::ShowInst("Go To Checkout Counter And Open Laptop.");
    // The parent is the broom's holder after pick-up, or the floor part once CleanDustPart has
    // laid the broom on itself.
    if (Transform* holder = transform().parent()) holder->gameObject().setActive(false);
    Exit();
}

void BroomCleaning::Exit() {
    if (GameObject* b = button.get()) b->setActive(false);
    Interactor* who = interactor.get();
    if (who) {
        // CleanDustPart::Interact switches both of these objects off, so they have to be
        // reactivated here for the player to move and interact again.
        who->gameObject().setActive(true);
        if (GameObject* controller = who->playerController.get()) controller->setActive(true);
    }
    gameObject().setActive(false);
    if (who) {
        if (GameObject* reticle = who->targetImage.get()) reticle->setActive(true);
        who->isPicked = false;
    }
}

void BroomCleaning::Interact(Interactor& who) {
    if (who.isPicked) return;
    interactor = who;
    if (GameObject* b = button.get()) b->setActive(true);
    if (GameObject* arrow = broomArrow.get()) arrow->setActive(false);
    if (GameObject* reticle = who.targetImage.get()) reticle->setActive(false);
    who.broomCleaning = *this;
    who.isPicked = true;

    Transform* point = who.pickUpPoint.get();
    // The holder is moved, not the broom, so the broom keeps its own local pose beneath it.
    if (Transform* holder = transform().parent(); holder && point) {
        holder->setParent(point, true);
        holder->setLocalEulerAngles({-64.0f, 0.0f, 0.0f});
        Ref<Transform> held = *holder;
        world().system<Tweens>().localMove(*holder, point->localPosition(), kPickSeconds).onComplete([held] {
            if (Transform* t = held.get()) t->setLocalPosition(Vec3(0.0f));
        });
    }
    ChangeLayer(transform(), GameLayers::PickedObject);
    Instruction::ShowInst("Clean All The Stains From The Floor.");
}

void BroomCleaning::SetFocus(Interactor& who) {
    if (who.isPicked) return;
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->ShowText(promptText);
}

void BroomCleaning::RemoveFocus(Interactor& who) {
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->HideText();
}

void BroomCleaning::ChangeLayer(Transform& object, std::string_view layerName) {
    Collectable::ChangeLayerOfObject(object, layerName);
}
