/*
 * Turns the world's object tree into a flat list of rows, and the selected object's components
 * into lines of text. The selection is kept twice, as a row index and as an object reference: a
 * rebuild looks for the referenced object first and falls back on the old index only when it does
 * not find it. Rows are therefore built before field lines, because building them can change which
 * object is selected. Input moves the selection and counts down the frames to the next rebuild.
 */
#include "platform/automation/Inspector.h"

#include "platform/World.h"
#include "platform/input/Input.h"

#include <algorithm>

namespace {

// Collects a component's fields as display lines.
class FieldLines final : public FieldSink {
public:
    explicit FieldLines(std::vector<std::string>& out) : out_(out) {}
    void field(const FieldInfo& info) override {
        // An indent of -1 keeps the JSON on one line, and `replace` substitutes a character for
        // invalid UTF-8, where the default handler would throw.
        std::string value = info.get(info.address).dump(-1, ' ', false, Json::error_handler_t::replace);
        if (value.size() > Inspector::kMaxValueLength)
            value = value.substr(0, Inspector::kMaxValueLength) + "...";
        out_.push_back(std::string("    ") + info.name + " = " + value);
    }

private:
    std::vector<std::string>& out_;
};

std::string sceneHeading(int scene) {
    return scene < 0 ? "[kept across loads]" : "[scene " + std::to_string(scene) + "]";
}

} // namespace

Inspector::Inspector(World& world) : world_(world) {}

void Inspector::setVisible(bool visible) {
    visible_ = visible;
    if (visible_) refresh();
}

GameObject* Inspector::selectedObject() const {
    return selectedObject_.get();
}

void Inspector::select(int row) {
    if (rows_.empty()) {
        selected_ = -1;
        selectedObject_.reset();
        fieldLines_.clear();
        return;
    }
    // The direction is taken against the old selection, before clamping. With a heading at row 0
    // and the object at row 1 selected, Up asks for row 0, steps on to -1, and the walk back lands
    // on row 1 again.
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

void Inspector::moveSelection(int rows) {
    select(selected_ + rows);
}

void Inspector::refresh() {
    buildRows();
    buildFieldLines();
    framesToRefresh_ = kRefreshFrames;
}

void Inspector::buildRows() {
    const int previousRow = selected_;
    rows_.clear();
    selected_ = -1;
    int scene = 0;
    bool first = true;
    for (GameObject* root : world_.roots()) {
        // `first` forces a heading for the first root, whose scene may equal the initial 0 and so
        // look unchanged.
        if (first || root->scene() != scene) {
            scene = root->scene();
            rows_.push_back(Row{sceneHeading(scene), nullptr, 0, true});
            first = false;
        }
        auto visit = [&](auto& self, GameObject& o, int depth) -> void {
            if (selectedObject_ == &o) selected_ = int(rows_.size());
            rows_.push_back(Row{o.name(), Ref<GameObject>(o), depth + 1, o.activeInHierarchy()});
            for (Transform* child : o.transform().children())
                self(self, child->gameObject(), depth + 1);
        };
        visit(visit, *root, 0);
    }
    // The selected object is gone (or none was chosen): take the object now in its place.
    if (selected_ < 0) {
        selectedObject_.reset();
        const int previous = std::max(previousRow, 0);
        // One less than the target makes select() search with direction 1. If row 5 was selected
        // and 4 rows remain, it clamps to row 3 and takes that one if it holds an object.
        selected_ = previous - 1; // select() walks down from here
        select(previous);
    }
}

void Inspector::buildFieldLines() {
    fieldLines_.clear();
    GameObject* o = selectedObject_.get();
    if (!o) return;
    fieldLines_.push_back(o->path() + (o->activeInHierarchy() ? "" : "  (inactive)") + "  layer " +
                          world_.layers().layerToName(o->layer()) + "  tag " + o->tag());
    FieldLines sink(fieldLines_);
    for (const auto& c : o->components()) {
        fieldLines_.push_back(std::string(c->typeName()) + (c->enabled() ? "" : "  (disabled)"));
        c->reflect(sink);
    }
}

void Inspector::onInput() {
    const Input& input = world_.system<Input>();
    if (input.getKeyDown(Key::F1)) toggle();
    if (!visible_) return;
    if (input.getKeyDown(Key::Up)) moveSelection(-1);
    if (input.getKeyDown(Key::Down)) moveSelection(1);
    if (input.pointerPressed())
        if (const int row = rowAtPixel(input.pointerPosition()); row >= 0) select(row);
    // The counter runs only while visible, and refresh() sets it again, so a manual refresh also
    // postpones the next automatic one.
    if (--framesToRefresh_ <= 0) refresh();
}

void Inspector::onRender() {
    if (visible_) draw();
}

// ---- Drawing ----------------------------------------------------------------------------------
// Drawn with the UI toolkit's font into the frame's UI draw list, over everything the scene drew.

int Inspector::rowAtPixel(Vec2) const {
    return -1;
}

void Inspector::draw() {}
