// Material.h — how a surface looks: colour, main texture, emission and named shader values.
// Shared by every renderer that uses it; MeshRenderer::material() gives a renderer its own copy.
#pragma once
#include "platform/Math.h"
#include "platform/render/Texture2D.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class RenderMode {
    Opaque,      // drawn first, writes depth
    Transparent, // blended over what is behind it, back to front (also used while colour alpha < 1)
};

class Material {
public:
    Material() = default;
    explicit Material(Color color, std::string name = {});
    // A copy shares the texture objects (as a copied material does): give it its own texture to
    // paint on one object only.
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name;
    RenderMode renderMode = RenderMode::Opaque;
    Vec2 mainTextureScale{1.0f}; // texture repeats across the surface
    Vec2 mainTextureOffset{0.0f};

    // Colour multiplied with the main texture (alpha < 1 draws the surface transparent)
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    // Main texture; null draws the flat colour
    const std::shared_ptr<Texture2D>& mainTexture() const { return mainTexture_; }
    void setMainTexture(std::shared_ptr<Texture2D> texture) { mainTexture_ = std::move(texture); }
    // Light the surface gives off on its own (added after lighting; black = none)
    Color emission() const { return emission_; }
    void setEmission(Color emission) { emission_ = emission; }

    bool isTransparent() const { return renderMode == RenderMode::Transparent || color_.a < 0.999f; }

    // Named shader values. "_Color", "_MainTex" and "_EmissionColor" are the fields above; other
    // names are kept for the code that reads them (brushes, painted masks).
    void setColor(std::string_view property, Color color);
    Color getColor(std::string_view property) const;
    void setFloat(std::string_view property, float value);
    float getFloat(std::string_view property) const; // 0 when unset
    void setVector(std::string_view property, Vec4 value);
    Vec4 getVector(std::string_view property) const; // zero when unset
    void setTexture(std::string_view property, std::shared_ptr<Texture2D> texture);
    std::shared_ptr<Texture2D> getTexture(std::string_view property) const; // null when unset
    bool hasProperty(std::string_view property) const;
    // "_PaintTex": the paint a painted surface shows instead of its main texture; null when unset.
    const Texture2D* paintTexture() const {
        if (properties_.empty()) return nullptr;
        const Property* p = findProperty("_PaintTex");
        return p ? p->texture.get() : nullptr;
    }

private:
    struct Property {
        std::string name;
        Vec4 value{0.0f};
        std::shared_ptr<Texture2D> texture;
    };
    Property* findProperty(std::string_view name);
    const Property* findProperty(std::string_view name) const;
    Property& property(std::string_view name);

    Color color_ = Color::white();
    std::shared_ptr<Texture2D> mainTexture_;
    Color emission_ = Color::black();
    std::vector<Property> properties_;
};
