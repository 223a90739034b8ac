/*
 * Gives access to material values by name. The colour and texture accessors send the reserved
 * names to dedicated members; otherwise a value lives in a list of named entries. Setters reach
 * that list through property(), which adds a missing entry, while getters use findProperty(),
 * which leaves the list unchanged and lets them fall back to a default.
 */
#include "platform/render/Material.h"

Material::Material(Color color, std::string name) : name(std::move(name)), color_(color) {}

void Material::setColor(std::string_view property, Color color) {
    if (property == "_Color")
        setColor(color);
    else if (property == "_EmissionColor")
        setEmission(color);
    else
        this->property(property).value = Vec4(color.r, color.g, color.b, color.a);
}

Color Material::getColor(std::string_view property) const {
    if (property == "_Color") return color_;
    if (property == "_EmissionColor") return emission_;
    const Property* p = findProperty(property);
    return p ? Color{p->value.x, p->value.y, p->value.z, p->value.w} : Color::clear();
}

void Material::setFloat(std::string_view property, float value) {
    // The number fills all four components, so getVector on the same name after setting 2 returns
    // (2, 2, 2, 2).
    this->property(property).value = Vec4(value);
}

float Material::getFloat(std::string_view property) const {
    const Property* p = findProperty(property);
    return p ? p->value.x : 0.0f;
}

void Material::setVector(std::string_view property, Vec4 value) {
    this->property(property).value = value;
}

Vec4 Material::getVector(std::string_view property) const {
    const Property* p = findProperty(property);
    return p ? p->value : Vec4(0.0f);
}

void Material::setTexture(std::string_view property, std::shared_ptr<Texture2D> texture) {
    if (property == "_MainTex")
        setMainTexture(std::move(texture));
    else
        this->property(property).texture = std::move(texture);
}

std::shared_ptr<Texture2D> Material::getTexture(std::string_view property) const {
    if (property == "_MainTex") return mainTexture_;
    const Property* p = findProperty(property);
    return p ? p->texture : nullptr;
}

bool Material::hasProperty(std::string_view property) const {
    return property == "_Color" || property == "_MainTex" || property == "_EmissionColor" ||
           findProperty(property) != nullptr;
}

Material::Property* Material::findProperty(std::string_view name) {
    // A linear search is enough to find the single match, since property() adds a name only after
    // this search has failed.
    for (Property& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

const Material::Property* Material::findProperty(std::string_view name) const {
    for (const Property& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

Material::Property& Material::property(std::string_view name) {
    if (Property* p = findProperty(name)) return *p;
    // One entry holds both a vector and a texture, so setting either makes hasProperty true while
    // the other still reads as zero or null.
    properties_.push_back(Property{std::string(name), Vec4(0.0f), nullptr});
    // The reference lasts only until another entry is added, because growing the vector can move
    // its elements.
    return properties_.back();
}
