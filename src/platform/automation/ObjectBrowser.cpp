#include "platform/automation/ObjectBrowser.h"

#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/automation/ObjectAddress.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualControls.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Collects a component's fields as display lines.
class FieldLines final : public FieldSink {
public:
    // Holds a reference to the caller's vector, which must outlive the sink. buildFieldLines()
    // pushes component headings into the same vector between reflect() calls, so each heading
    // stands directly above its fields.
    explicit FieldLines(std::vector<std::string>& out) : out_(out) {}
    void field(const FieldInfo& info) override {
        std::string value = info.get(info.address).dump(-1, ' ', false, Json::error_handler_t::replace);
        if (value.size() > ObjectBrowser::kMaxValueLength)
            value = value.substr(0, ObjectBrowser::kMaxValueLength) + "...";
        // The four leading spaces are how draw() tells a field line from a component heading.
        out_.push_back(std::string("    ") + info.name + " = " + value);
    }

private:
    std::vector<std::string>& out_;
};

std::string sceneHeading(int scene) {
    return scene < 0 ? "[kept across loads]" : "[scene " + std::to_string(scene) + "]";
}

} // namespace

ObjectBrowser::ObjectBrowser(World& world) : world_(world) {}

void ObjectBrowser::setVisible(bool visible) {
    visible_ = visible;
    if (visible_) refresh();
}

GameObject* ObjectBrowser::selectedObject() const {
    return selectedObject_.get();
}

void ObjectBrowser::select(int row) {
    if (rows_.empty()) {
        selected_ = -1;
        selectedObject_.reset();
        fieldLines_.clear();
        return;
    }
    const int direction = row < selected_ ? -1 : 1;
    row = std::clamp(row, 0, int(rows_.size()) - 1);
    while (row >= 0 && row < int(rows_.size()) && !rows_[size_t(row)].object)
        row += direction;
    if (row < 0 || row >= int(rows_.size())) {
        // Only headings that way: walk back the other way from the end we hit.
        row = std::clamp(row, 0, int(rows_.size()) - 1);
        while (row >= 0 && row < int(rows_.size()) && !rows_[size_t(row)].object)
            row -= direction;
        if (row < 0 || row >= int(rows_.size())) return;
    }
    selected_ = row;
    selectedObject_ = rows_[size_t(row)].object;
    buildFieldLines();
}

void ObjectBrowser::moveSelection(int rows) {
    select(selected_ + rows);
}

bool ObjectBrowser::selectAddress(std::string_view address) {
    GameObject* o = automation::findAddressed(world_, address);
    if (!o) return false;
    selectedObject_ = *o;
    refresh(); // finds the object's row
    return selectedObject_ == o;
}

void ObjectBrowser::refresh() {
    buildRows();
    buildFieldLines();
    framesToRefresh_ = kRefreshFrames;
}

void ObjectBrowser::buildRows() {
    const int previousRow = selected_;
    rows_.clear();
    selected_ = -1;
    int scene = 0;
    bool first = true;
    // How many of each name a sibling list has had so far: the roots are one such list.
    using NameCounts = std::unordered_map<std::string_view, size_t>;
    NameCounts rootNames;
    for (GameObject* root : world_.roots()) {
        if (first || root->scene() != scene) {
            scene = root->scene();
            rows_.push_back(Row{sceneHeading(scene), nullptr, 0, true});
            first = false;
        }
        auto visit = [&](auto& self, GameObject& o, int depth, NameCounts& siblings) -> void {
            if (selectedObject_ == &o) selected_ = int(rows_.size());
            rows_.push_back(Row{automation::addressSegment(o.name(), ++siblings[o.name()]),
                                Ref<GameObject>(o), depth + 1, o.activeInHierarchy()});
            NameCounts children;
            for (Transform* child : o.transform().children())
                self(self, child->gameObject(), depth + 1, children);
        };
        visit(visit, *root, 0, rootNames);
    }
    // The selected object is gone (or none was chosen): take the object now in its place.
    if (selected_ < 0) {
        selectedObject_.reset();
        const int previous = std::max(previousRow, 0);
        selected_ = previous - 1; // select() walks down from here
        select(previous);
    }
}

void ObjectBrowser::buildFieldLines() {
    fieldLines_.clear();
    GameObject* o = selectedObject_.get();
    if (!o) return;
    fieldLines_.push_back(automation::addressOf(world_, *o) + (o->activeInHierarchy() ? "" : "  (inactive)") +
                          "  layer " + world_.layers().layerToName(o->layer()) + "  tag " + o->tag());
    FieldLines sink(fieldLines_);
    for (const auto& c : o->components()) {
        fieldLines_.push_back(std::string(c->typeName()) + (c->enabled() ? "" : "  (disabled)"));
        c->reflect(sink);
    }
}

void ObjectBrowser::onInput() {
    const Input& input = world_.system<Input>();
    if (world_.system<VirtualControls>().actionDown(Action::Inspector)) toggle();
    if (!visible_) return;
    if (input.getKeyDown(Key::Up)) moveSelection(-1);
    if (input.getKeyDown(Key::Down)) moveSelection(1);
    if (input.pointerPressed())
        if (const int row = rowAtPixel(input.pointerPosition()); row >= 0) select(row);
    if (--framesToRefresh_ <= 0) refresh();
}

void ObjectBrowser::onRender() {
    if (visible_) draw();
}

// ---- Drawing ----------------------------------------------------------------------------------
// Drawn with the UI toolkit's font into the frame's UI draw list, after the canvases, so it sits
// over everything the scene shows.

namespace {
constexpr int kTextPixels = 14;
constexpr float kMargin = 8.0f;  // pixels around and between the panels
constexpr float kPadding = 6.0f; // pixels inside a panel
constexpr float kIndent = 14.0f; // pixels per tree level
const Color kPanel{0.05f, 0.06f, 0.08f, 0.86f};
const Color kText{0.92f, 0.93f, 0.95f, 1.0f};
const Color kDim{0.55f, 0.57f, 0.62f, 1.0f};
const Color kHeading{0.98f, 0.80f, 0.35f, 1.0f};
const Color kSelection{0.22f, 0.38f, 0.62f, 0.95f};

// `r` is left, top, width and height, with y growing downwards; the corners run clockwise from the
// top left.
void fillRect(UiPainter& painter, Vec4 r, Color color) {
    const Vec2 points[4] = {{r.x, r.y}, {r.x + r.z, r.y}, {r.x + r.z, r.y + r.w}, {r.x, r.y + r.w}};
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    painter.quad(points, uvs, color, nullptr, false);
}

// One line of text from `pen` (left end of the baseline), cut at `maxX`.
void drawText(UiPainter& painter, Font& font, std::string_view text, Vec2 pen, float maxX, Color color) {
    size_t at = 0;
    uint32_t previous = 0;
    while (at < text.size()) {
        const uint32_t cp = Font::nextCodepoint(text, at);
        // `previous` is 0 before the first character, which has nothing to be kerned against.
        if (previous) pen.x += font.kerning(previous, cp, kTextPixels);
        previous = cp;
        const Glyph* found = font.glyph(cp, kTextPixels);
        if (!found) return;
        const Glyph g = *found; // the pointer lasts only until the next glyph is baked
        // Cuts between whole glyphs: with the pen at 350, an advance of 8 and maxX at 354, the
        // line ends here.
        if (pen.x + g.advance > maxX) return;
        // A glyph without a page draws nothing but still moves the pen.
        if (g.page) {
            const Vec2 tl = pen + g.offset;
            const Vec2 points[4] = {tl, {tl.x + g.size.x, tl.y}, tl + g.size, {tl.x, tl.y + g.size.y}};
            const Vec2 uvs[4] = {{g.uv.x, g.uv.w}, {g.uv.z, g.uv.w}, {g.uv.z, g.uv.y}, {g.uv.x, g.uv.y}};
            painter.quad(points, uvs, color, g.page, true);
        }
        pen.x += g.advance;
    }
}
} // namespace

int ObjectBrowser::rowAtPixel(Vec2 pixel) const {
    const Vec4& r = treeRect_;
    if (lineHeight_ <= 0.0f || pixel.x < r.x || pixel.x > r.x + r.z || pixel.y < r.y + kPadding) return -1;
    const int row = firstRow_ + int((pixel.y - r.y - kPadding) / lineHeight_);
    return row >= 0 && row < int(rows_.size()) && row < firstRow_ + visibleRows_ ? row : -1;
}

void ObjectBrowser::draw() {
    UiSystem& ui = world_.system<UiSystem>();
    Font& font = ui.font();
    if (!font.loaded()) return;
    UiPainter painter(world_.system<UiOverlay>().list);
    const Vec2 screen = world_.system<Screen>().size();
    const FontMetrics metrics = font.metrics(kTextPixels);
    // At least 1, because the row counts and click positions are divided by it.
    lineHeight_ = std::max(metrics.lineHeight, 1.0f);

    const float height = screen.y - 2.0f * kMargin;
    // 35% of the screen up to 360 pixels: a width of 1280 gives 360, a width of 800 gives 280.
    const float treeWidth = std::min(360.0f, screen.x * 0.35f);
    treeRect_ = Vec4(kMargin, kMargin, treeWidth, height);
    const Vec4 fieldsRect(2.0f * kMargin + treeWidth, kMargin,
                          std::min(620.0f, screen.x - 3.0f * kMargin - treeWidth), height);

    // The tree, scrolled so the selection stays in view
    fillRect(painter, treeRect_, kPanel);
    visibleRows_ = std::max(1, int((height - 2.0f * kPadding) / lineHeight_));
    // Centres the selection where the list allows it. With 100 rows, 34 visible and row 50
    // selected, drawing starts at row 33; with row 95 selected, 78 is clamped to 66 so the last
    // page stays full. The inner max keeps the upper bound from going below 0 for a short list,
    // which std::clamp does not permit.
    firstRow_ = std::clamp(selected_ - visibleRows_ / 2, 0, std::max(0, int(rows_.size()) - visibleRows_));
    for (int i = firstRow_; i < int(rows_.size()) && i < firstRow_ + visibleRows_; ++i) {
        const Row& row = rows_[size_t(i)];
        const float top = treeRect_.y + kPadding + float(i - firstRow_) * lineHeight_;
        // Painted before the row's text, so that the text lies on top of the bar.
        if (i == selected_) fillRect(painter, Vec4(treeRect_.x, top, treeRect_.z, lineHeight_), kSelection);
        const Color color = !row.object ? kHeading : (row.active ? kText : kDim);
        drawText(painter, font, row.text,
                 Vec2(treeRect_.x + kPadding + kIndent * float(row.depth), top + metrics.ascent),
                 treeRect_.x + treeRect_.z - kPadding, color);
    }

    // The fields of the selection
    if (fieldsRect.z <= 2.0f * kPadding) return;
    fillRect(painter, fieldsRect, kPanel);
    const int fieldRows = std::max(1, int((height - 2.0f * kPadding) / lineHeight_));
    for (int i = 0; i < int(fieldLines_.size()) && i < fieldRows; ++i) {
        const std::string& line = fieldLines_[size_t(i)];
        const bool heading = i == 0 || line.rfind("    ", 0) != 0;
        drawText(
            painter, font, line,
            Vec2(fieldsRect.x + kPadding, fieldsRect.y + kPadding + float(i) * lineHeight_ + metrics.ascent),
            fieldsRect.x + fieldsRect.z - kPadding, heading ? kHeading : kText);
    }
}
