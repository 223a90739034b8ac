// CleanDustPart.h — a dirty floor part: used while the broom is carried, it switches the view to
// its own cleaning camera and lays the broom on itself. The broom's completion ends cleaning here
// (the broom's parent is then this part, so the part and its camera are put away with it).
#pragma once
#include "core/IInteractabe.h"

class BroomCleaning;
class MeshRenderer;

class CleanDustPart : public PromptKeptApart<> {
public:
    // Settings (from the scene)
    Ref<GameObject> cleaningCam;      // camera used while cleaning this part
    Ref<BroomCleaning> broomCleaning; // the broom placed on the part
    // State
    Ref<Interactor> interactor; // who started cleaning here
    Vec3 broomStartPos{0.4f, 0.5f,
                       0.013f};     // broom's local position on the part, set when the part first runs
    bool isCleaned = false;         // done; the part no longer offers itself
    Ref<MeshRenderer> meshRenderer; // stored for the scene; nothing reads it

    static constexpr Vec3 kBroomStartPos{0.4f, 0.5f, 0.013f};

    MeshRenderer* MeshRendererOf() const { return meshRenderer.get(); }
    void Interact(Interactor& interactor) override;
    void SetFocus(Interactor& interactor) override;
    void RemoveFocus(Interactor& interactor) override;
    Interactor* GetInteracctor() const { return interactor.get(); }
    void Cleaned(bool cleaned) { isCleaned = cleaned; }

    FIELDS(CleanDustPart, promptText, cleaningCam, broomCleaning, interactor, broomStartPos, isCleaned,
           meshRenderer)
    BINDABLE(CleanDustPart, Cleaned)

protected:
    void start() override { broomStartPos = kBroomStartPos; }
};
