// BroomCleaning.h — the broom: picked up, it rides at the player's pick-up point; while the on-screen
// "Clean" button is held, the stain its short ray hits loses alpha around the hit point. A stain
// is clean at 70 % fully transparent pixels; ten differently named clean stains finish the task,
// show the congratulations panel and put the broom away.
#pragma once
#include "cleaning/StainCanvas.h"
#include "core/IInteractabe.h"
#include "platform/physics/Physics.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Animator;
class AudioSource;
class MeshFilter;
class MeshRenderer;
class Texture2D;

class BroomCleaning : public PromptKeptApart<> {
public:
    // Settings (from the scene)
    Ref<Transform> rayOrigin;       // origin of the cleaning ray, which runs along its forward axis
    float radius = 0.1f;            // brush radius as a fraction of the stain texture's width
    float rayDistance = 10.0f;      // length of the cleaning ray, world units
    uint32_t layerMask = 0;         // layers the cleaning ray can hit (the stains)
    float alphaDecreaseRate = 0.1f; // alpha (0..1) taken from a scrubbed pixel per second
    float edgeSoftness = 0.1f; // fraction of the width; no effect: only pixels inside the radius are erased
    Ref<GameObject> congratsPanel; // shown when cleaning is complete
    Ref<GameObject> button;        // the on-screen "Clean" button
    Ref<GameObject> broomArrow;    // guidance arrow over the broom, hidden once it is picked up
    // State
    std::shared_ptr<Texture2D> runtimeTexture; // writable copy of the current stain's texture
    Vec2 hitTextureCoord{0.0f};                // texture coordinate (0..1) of the last stain hit
    Ref<MeshRenderer> currentMeshRenderer;     // renderer of the collider last hit
    Ref<MeshFilter> currentMeshFilter;         // mesh filter of the collider last hit
    std::vector<std::string> names;            // object names of the stains counted clean, no repeats
    Ref<Animator> anim;                        // scrubbing animation; enabled exactly while scrubbing
    Ref<Interactor> interactor;                // who holds the broom
    RaycastHit hit;                            // the last hit of the cleaning ray
    Ref<AudioSource> cleaningSound;            // scrubbing sound on the broom

    static constexpr float kCleanPercent = 70.0f; // a stain is clean at this share of clear pixels
    static constexpr int kStainsToClean = 10;     // differently named clean stains that finish
    static constexpr float kPickSeconds = 0.25f;  // move into the hands
    static constexpr float kStopSeconds = 0.1f;   // move back to rest when scrubbing stops
    static constexpr float kRestLocalZ = 0.5f;    // the broom's local z at rest
    static constexpr const char* kCleanButton = "Clean";

    void Interact(Interactor& interactor) override;
    void SetFocus(Interactor& interactor) override;
    void RemoveFocus(Interactor& interactor) override;
    void Exit();

    // Steps of the frame update
    void DetectCollisionAndSetupTexture();
    void SetupRuntimeTexture();
    void HandleButtonInput();
    void EnableAnimation();
    void DisableAnimation();
    void Clean();
    void CheckCleaningCompletion();

    // Erases around `uv` on one of this broom's copies (other textures are left alone).
    void ModifyUVAlpha(Texture2D* texture, Vec2 uv, float radius);
    // Percent of fully transparent pixels of one of this broom's copies; 0 for any other texture.
    float ComputeProgress(const Texture2D* texture) const;
    // The copy behind a runtime texture, or null.
    const StainCanvas* canvasOf(const Texture2D* texture) const;

    // Moves an object and its descendants to a layer by name; an unknown name logs "Layer not found: ".
    static void ChangeLayer(Transform& object, std::string_view layerName);

    FIELDS(BroomCleaning, rayOrigin, radius, rayDistance, layerMask, alphaDecreaseRate, edgeSoftness,
           congratsPanel, button, promptText, broomArrow, hitTextureCoord, currentMeshRenderer,
           currentMeshFilter, names, anim, interactor, cleaningSound)
    BINDABLE(BroomCleaning, Exit)

protected:
    void start() override;
    void update() override;

private:
    StainCanvas* canvasOf(const Texture2D* texture);

    // Every stain copy this broom made, so erased pixels persist from stain to stain and back.
    std::vector<std::shared_ptr<StainCanvas>> copies_;
};
