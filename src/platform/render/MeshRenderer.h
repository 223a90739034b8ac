// MeshRenderer.h — draws its object's MeshFilter mesh with a material. Objects that share a mesh
// and texture are drawn together in one instanced batch, whatever their colours.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/RegistrySlot.h"

#include <memory>

class MeshFilter;

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material) : sharedMaterial_(std::move(material)) {}
    // A copy (a cloned object) shares the material, even one the original made its own.
    MeshRenderer(const MeshRenderer& other);

    // The material this renderer draws with, possibly shared with other renderers.
    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    void setSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: on first use a copy of the shared one (or a default white
    // material) replaces it, so changing colour or texture here changes only this object.
    Material& material();
    bool hasOwnMaterial() const { return ownsMaterial_; }
    // Whether it darkens what lies behind it in the sun's shadow map.
    bool castShadows = true;
    // Drawn at low quality only: a stand-in for what high quality draws by itself (the soft blob
    // under a moving thing for the shadow the sun's map gives it at high).
    bool lowQualityOnly = false;

    FIELDS(MeshRenderer)

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Renderer;
    MeshFilter* filter(); // the object's filter, looked up once and kept as a weak reference

    std::shared_ptr<Material> sharedMaterial_;
    bool ownsMaterial_ = false;
    Ref<MeshFilter> filter_;
    RegistrySlot registryIndex_; // slot in the renderer's list while enabled
};
