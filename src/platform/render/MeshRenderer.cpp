/*
 * Registers the component with the Renderer while enabled, and copies a shared material when a
 * private one is first requested.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

// Ownership, cached filter and registry slot start at their defaults, since they belong to the
// original.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), sharedMaterial_(other.sharedMaterial_) {}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    // The new material may have other users, so the next material() call must copy it.
    ownsMaterial_ = false;
}

Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial_ =
            sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *sharedMaterial_;
}

void MeshRenderer::onEnable() {
    world().system<Renderer>().add(*this);
}

void MeshRenderer::onDisable() {
    world().system<Renderer>().remove(*this);
}

MeshFilter* MeshRenderer::filter() {
    if (MeshFilter* f = filter_.get()) return f;
    // A failed search is repeated on the next call, so a filter added later is found.
    MeshFilter* f = gameObject().getComponent<MeshFilter>();
    filter_ = f;
    return f;
}
