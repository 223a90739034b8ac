#include "props/BoxLabel.h"

#include "catalog/Catalog.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// A picture is a few shapes given as signed distances in a unit square (x right, y down; below
// zero inside). Outlined shapes make the silhouette, whose edge is inked once round the whole;
// the others are details painted inside it in order.
enum class Paint { Body, Detail, Ink };

struct Shape {
    enum Kind { RoundBox, Circle, Segment, Polygon, TopArc } kind = RoundBox;
    Vec2 a{0.0f}, b{0.0f}; // centre and half size; centre; ends; -; centre
    float radius = 0.0f;   // corner radius; radius; half thickness; -; radius
    float width = 0.0f;    // arc: half thickness of the band
    std::vector<Vec2> points;
    Paint paint = Paint::Body;
    bool outlined = true;

    float distance(Vec2 p) const;
};

float polygonDistance(const std::vector<Vec2>& v, Vec2 p) {
    // The distance to the nearest edge, negative inside by the crossing rule.
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 nearest = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(nearest, nearest));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

float Shape::distance(Vec2 p) const {
    switch (kind) {
    case RoundBox: {
        const Vec2 q = glm::abs(p - a) - b + radius;
        return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    }
    case Circle:
        return glm::length(p - a) - radius;
    case Segment: {
        const Vec2 pa = p - a, ba = b - a;
        const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
        return glm::length(pa - ba * h) - radius;
    }
    case Polygon:
        return polygonDistance(points, p);
    case TopArc:
        return std::max(std::fabs(glm::length(p - a) - radius) - width, p.y - a.y);
    }
    return 1.0f;
}

Shape box(Vec2 centre, Vec2 half, float corner, Paint paint = Paint::Body, bool outlined = true) {
    Shape s;
    s.kind = Shape::RoundBox, s.a = centre, s.b = half, s.radius = corner, s.paint = paint,
    s.outlined = outlined;
    return s;
}
Shape circle(Vec2 centre, float radius, Paint paint = Paint::Body, bool outlined = true) {
    Shape s;
    s.kind = Shape::Circle, s.a = centre, s.radius = radius, s.paint = paint, s.outlined = outlined;
    return s;
}
Shape stroke(Vec2 from, Vec2 to, float halfWidth, Paint paint) {
    Shape s;
    s.kind = Shape::Segment, s.a = from, s.b = to, s.radius = halfWidth, s.paint = paint, s.outlined = false;
    return s;
}
Shape polygon(std::initializer_list<Vec2> points, Paint paint = Paint::Body, bool outlined = true) {
    Shape s;
    s.kind = Shape::Polygon, s.points = points, s.paint = paint, s.outlined = outlined;
    return s;
}
Shape topArc(Vec2 centre, float radius, float halfWidth) {
    Shape s;
    s.kind = Shape::TopArc, s.a = centre, s.radius = radius, s.width = halfWidth;
    return s;
}
// Details: painted inside the silhouette, not outlined.
Shape detail(Shape s, Paint paint = Paint::Detail) {
    s.paint = paint, s.outlined = false;
    return s;
}

Shape bolt(Vec2 centre, float size) {
    Shape s = polygon(
        {{0.03f, -0.14f}, {-0.08f, 0.04f}, {0.0f, 0.04f}, {-0.03f, 0.14f}, {0.08f, -0.04f}, {0.0f, -0.04f}},
        Paint::Detail, false);
    for (Vec2& p : s.points)
        p = centre + p * size;
    return s;
}

std::vector<Shape> shapesOf(Pictogram picture) {
    using P = Paint;
    switch (picture) {
    case Pictogram::Tv:
        return {box({0.5f, 0.42f}, {0.45f, 0.29f}, 0.04f), box({0.5f, 0.76f}, {0.04f, 0.07f}, 0.0f),
                box({0.5f, 0.84f}, {0.2f, 0.035f}, 0.02f), detail(box({0.5f, 0.42f}, {0.39f, 0.23f}, 0.01f))};
    case Pictogram::Laptop:
        return {box({0.5f, 0.38f}, {0.32f, 0.24f}, 0.03f),
                polygon({{0.1f, 0.66f}, {0.9f, 0.66f}, {0.98f, 0.8f}, {0.02f, 0.8f}}),
                detail(box({0.5f, 0.38f}, {0.26f, 0.18f}, 0.01f)),
                detail(box({0.5f, 0.73f}, {0.1f, 0.02f}, 0.01f), P::Ink)};
    case Pictogram::Tablet:
        return {box({0.5f, 0.5f}, {0.3f, 0.4f}, 0.06f), detail(box({0.5f, 0.47f}, {0.24f, 0.32f}, 0.01f)),
                detail(circle({0.5f, 0.845f}, 0.025f))};
    case Pictogram::Phone:
        return {box({0.5f, 0.5f}, {0.18f, 0.4f}, 0.07f), detail(box({0.5f, 0.51f}, {0.14f, 0.3f}, 0.01f)),
                stroke({0.45f, 0.15f}, {0.55f, 0.15f}, 0.012f, P::Detail)};
    case Pictogram::Headphones:
        return {topArc({0.5f, 0.56f}, 0.31f, 0.045f), box({0.2f, 0.63f}, {0.1f, 0.17f}, 0.07f),
                box({0.8f, 0.63f}, {0.1f, 0.17f}, 0.07f),
                detail(box({0.285f, 0.63f}, {0.025f, 0.13f}, 0.02f)),
                detail(box({0.715f, 0.63f}, {0.025f, 0.13f}, 0.02f))};
    case Pictogram::Speaker:
        return {box({0.5f, 0.5f}, {0.27f, 0.42f}, 0.12f), detail(circle({0.5f, 0.62f}, 0.17f)),
                detail(circle({0.5f, 0.62f}, 0.06f), P::Body), detail(circle({0.5f, 0.26f}, 0.08f))};
    case Pictogram::Charger:
        return {box({0.5f, 0.58f}, {0.24f, 0.26f}, 0.07f), box({0.39f, 0.22f}, {0.04f, 0.11f}, 0.01f),
                box({0.61f, 0.22f}, {0.04f, 0.11f}, 0.01f), bolt({0.5f, 0.54f}, 1.0f),
                detail(box({0.5f, 0.76f}, {0.08f, 0.025f}, 0.025f))};
    case Pictogram::PowerBank:
        return {box({0.5f, 0.5f}, {0.24f, 0.4f}, 0.08f), bolt({0.5f, 0.45f}, 1.6f),
                detail(circle({0.41f, 0.8f}, 0.028f)), detail(circle({0.5f, 0.8f}, 0.028f)),
                detail(circle({0.59f, 0.8f}, 0.028f))};
    case Pictogram::Battery:
        return {box({0.5f, 0.56f}, {0.17f, 0.36f}, 0.04f), box({0.5f, 0.165f}, {0.07f, 0.045f}, 0.015f),
                detail(box({0.5f, 0.76f}, {0.17f, 0.16f}, 0.04f)),
                stroke({0.5f, 0.35f}, {0.5f, 0.49f}, 0.02f, P::Ink),
                stroke({0.43f, 0.42f}, {0.57f, 0.42f}, 0.02f, P::Ink)};
    case Pictogram::TShirt:
        return {polygon({{0.32f, 0.12f},
                         {0.42f, 0.12f},
                         {0.5f, 0.2f},
                         {0.58f, 0.12f},
                         {0.68f, 0.12f},
                         {0.95f, 0.32f},
                         {0.85f, 0.47f},
                         {0.76f, 0.41f},
                         {0.76f, 0.9f},
                         {0.24f, 0.9f},
                         {0.24f, 0.41f},
                         {0.15f, 0.47f},
                         {0.05f, 0.32f}}),
                detail(box({0.5f, 0.58f}, {0.26f, 0.05f}, 0.0f))};
    case Pictogram::Hoodie:
        return {polygon({{0.36f, 0.16f},
                         {0.64f, 0.16f},
                         {0.84f, 0.25f},
                         {0.97f, 0.82f},
                         {0.85f, 0.85f},
                         {0.76f, 0.47f},
                         {0.76f, 0.92f},
                         {0.24f, 0.92f},
                         {0.24f, 0.47f},
                         {0.15f, 0.85f},
                         {0.03f, 0.82f},
                         {0.16f, 0.25f}}),
                circle({0.5f, 0.2f}, 0.15f),
                detail(box({0.5f, 0.21f}, {0.08f, 0.08f}, 0.07f), P::Ink),
                detail(box({0.5f, 0.75f}, {0.17f, 0.07f}, 0.03f)),
                stroke({0.45f, 0.32f}, {0.45f, 0.45f}, 0.013f, P::Detail),
                stroke({0.55f, 0.32f}, {0.55f, 0.45f}, 0.013f, P::Detail)};
    case Pictogram::Sneakers:
        return {polygon({{0.06f, 0.74f},
                         {0.06f, 0.4f},
                         {0.14f, 0.34f},
                         {0.3f, 0.34f},
                         {0.36f, 0.44f},
                         {0.52f, 0.52f},
                         {0.74f, 0.56f},
                         {0.9f, 0.62f},
                         {0.95f, 0.74f}}),
                box({0.5f, 0.78f}, {0.46f, 0.055f}, 0.04f, P::Detail),
                stroke({0.2f, 0.66f}, {0.62f, 0.58f}, 0.03f, P::Detail),
                stroke({0.4f, 0.5f}, {0.46f, 0.44f}, 0.014f, P::Ink),
                stroke({0.48f, 0.54f}, {0.54f, 0.48f}, 0.014f, P::Ink)};
    case Pictogram::Backpack:
        return {box({0.5f, 0.57f}, {0.3f, 0.35f}, 0.13f), topArc({0.5f, 0.24f}, 0.1f, 0.03f),
                detail(box({0.5f, 0.72f}, {0.2f, 0.13f}, 0.05f)),
                stroke({0.32f, 0.42f}, {0.68f, 0.42f}, 0.014f, P::Detail)};
    case Pictogram::ToteBag:
        return {polygon({{0.18f, 0.38f}, {0.82f, 0.38f}, {0.88f, 0.9f}, {0.12f, 0.9f}}),
                topArc({0.5f, 0.38f}, 0.2f, 0.03f), detail(box({0.5f, 0.62f}, {0.33f, 0.05f}, 0.0f))};
    case Pictogram::Parcel:
        break;
    }
    return {box({0.5f, 0.55f}, {0.38f, 0.3f}, 0.02f), detail(box({0.5f, 0.55f}, {0.06f, 0.3f}, 0.0f))};
}

Color32 blend(Color32 under, Color over, float coverage) {
    const Color32 o = Color32::from(over);
    auto mix = [&](uint8_t a, uint8_t b) {
        return uint8_t(std::lround(float(a) + (float(b) - float(a)) * coverage));
    };
    return {mix(under.r, o.r), mix(under.g, o.g), mix(under.b, o.b), under.a};
}

// Every pixel of `area`, with its centre in the area's unit square (y down) and its size there.
template <class Visit> void eachPixel(Texture2D& target, PrintArea area, Visit visit) {
    const float side = float(std::min(area.width, area.height));
    if (side <= 0.0f) return;
    const float left = float(area.x) + (float(area.width) - side) * 0.5f;
    const float top = float(area.y) + (float(area.height) - side) * 0.5f;
    for (int row = area.y; row < area.y + area.height; ++row)
        for (int x = area.x; x < area.x + area.width; ++x) {
            const int y = target.height() - 1 - row; // pixels are stored from the bottom row up
            if (x < 0 || y < 0 || x >= target.width() || y >= target.height()) continue;
            const Vec2 unit{(float(x) + 0.5f - left) / side, (float(row) + 0.5f - top) / side};
            visit(x, y, unit, side);
        }
}

float coverage(float distancePixels) {
    return std::clamp(0.5f - distancePixels, 0.0f, 1.0f);
}

} // namespace

Pictogram pictogramNamed(std::string_view name) {
    struct Named {
        std::string_view name;
        Pictogram picture;
    };
    static constexpr Named kNames[] = {
        {"tv", Pictogram::Tv},
        {"laptop", Pictogram::Laptop},
        {"tablet", Pictogram::Tablet},
        {"phone", Pictogram::Phone},
        {"headphones", Pictogram::Headphones},
        {"speaker", Pictogram::Speaker},
        {"charger", Pictogram::Charger},
        {"powerbank", Pictogram::PowerBank},
        {"battery", Pictogram::Battery},
        {"tshirt", Pictogram::TShirt},
        {"hoodie", Pictogram::Hoodie},
        {"sneakers", Pictogram::Sneakers},
        {"backpack", Pictogram::Backpack},
        {"tote", Pictogram::ToteBag},
        {"parcel", Pictogram::Parcel},
    };
    for (const Named& n : kNames)
        if (n.name == name) return n.picture;
    return Pictogram::Parcel;
}

Pictogram pictogramFor(const CatalogEntry& goods) {
    if (!goods.picture.empty()) return pictogramNamed(goods.picture);
    // The look names the model's shape; most shapes have a picture of the same kind.
    struct ByLook {
        std::string_view look, picture;
    };
    static constexpr ByLook kLooks[] = {
        {"slab", "tablet"},  {"cylinder", "speaker"}, {"small", "charger"},
        {"cloth", "tshirt"}, {"shoe", "sneakers"},    {"bag", "backpack"},
    };
    for (const ByLook& l : kLooks)
        if (l.look == goods.look) return pictogramNamed(l.picture);
    return pictogramNamed(goods.look);
}

void drawPictogram(Texture2D& target, PrintArea area, Pictogram picture, Color body, Color detail,
                   Color outline) {
    const std::vector<Shape> shapes = shapesOf(picture);
    auto paintOf = [&](Paint p) { return p == Paint::Body ? body : (p == Paint::Detail ? detail : outline); };
    const float edge = std::max(2.0f, float(std::min(area.width, area.height)) / 40.0f); // outline, pixels
    eachPixel(target, area, [&](int x, int y, Vec2 unit, float side) {
        Color32 c = target.getPixel(x, y);
        float silhouette = 1e9f;
        for (const Shape& s : shapes)
            if (s.outlined) silhouette = std::min(silhouette, s.distance(unit) * side);
        if (silhouette > edge + 1.0f) return;
        c = blend(c, outline, coverage(silhouette - edge));
        for (const Shape& s : shapes)
            if (s.outlined) c = blend(c, paintOf(s.paint), coverage(s.distance(unit) * side));
        for (const Shape& s : shapes)
            if (!s.outlined) c = blend(c, paintOf(s.paint), coverage(s.distance(unit) * side));
        target.setPixel(x, y, c);
    });
}

std::shared_ptr<Texture2D> printBoxLabel(UiSystem& ui, const CatalogEntry& goods, int count) {
    using namespace boxlabel;
    const Color ground = goods.color();
    const Color ink = inkOn(ground);
    auto label = std::make_shared<Texture2D>(kWidth, kHeight, Color32::from(ground));
    printFrame(*label, ink, 6);

    // The badge: a pale rounded square the picture reads on whatever the goods' colour.
    const PrintArea p = kPictureArea;
    const Shape badge = box({0.5f, 0.5f}, {0.5f, 0.5f}, 0.1f);
    const Color paper = Color::fromHex(0xf7f4ec), pen = Color::fromHex(0x1b1b1b);
    eachPixel(*label, p, [&](int x, int y, Vec2 unit, float side) {
        const float d = badge.distance(unit) * side;
        Color32 c = blend(label->getPixel(x, y), paper, coverage(d));
        // A thin rim in the label's ink keeps the badge apart from a ground as pale as it.
        label->setPixel(x, y, blend(c, ink, coverage(std::fabs(d + 1.5f) - 1.0f)));
    });
    const int inset = p.width / 10;
    drawPictogram(*label, {p.x + inset, p.y + inset, p.width - 2 * inset, p.height - 2 * inset},
                  pictogramFor(goods), ground, goods.accent(), pen);

    const int textLeft = p.x + p.width + 6;
    printLines(ui, *label, {textLeft, 12, kWidth - 14 - textLeft, kHeight - 24}, ink,
               {{goods.itemName, 0.25f, true}, {std::to_string(count) + " inside", 0.16f, false}});
    label->name = goods.itemName + " label";
    label->apply();
    return label;
}
