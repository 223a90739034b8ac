// ObjectBrowser.h — the in-game inspector of the windowed build: F1 shows the object tree of the loaded
// scenes beside the listed fields of the selected object's components, read-only, over the game.
// Up/Down (or a click on a row) choose the object. Objects are named as the automation protocol
// addresses them ("Shelf#2" for the second sibling called "Shelf", ObjectAddress.h), and an
// address selects its object. Nothing of it is a scene object, so it never shows up in the tree,
// in automation paths or in a scene's lifetime.
#pragma once
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/WorldSystem.h"

#include <string>
#include <string_view>
#include <vector>

class World;

class ObjectBrowser final : public WorldSystem {
public:
    // One line of the tree: a scene heading (no object) or an object indented by its depth, named
    // by the last part of its address.
    struct Row {
        std::string text;
        Ref<GameObject> object; // none for a scene heading
        int depth = 0;
        bool active = true; // activeInHierarchy
    };

    explicit ObjectBrowser(World& world);

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    void toggle() { setVisible(!visible_); }

    // The tree as last built, the selected row and what it lists.
    const std::vector<Row>& rows() const { return rows_; }
    int selectedRow() const { return selected_; }
    GameObject* selectedObject() const;
    // Selects the row, skipping scene headings in the direction of travel; clamps at both ends.
    void select(int row);
    void moveSelection(int rows);
    // Selects the object at an automation address ("Store/Shelf#2"); false, with the selection
    // kept, when no object is there.
    bool selectAddress(std::string_view address);
    // Component headings and "name = value" lines of the selected object.
    const std::vector<std::string>& fieldLines() const { return fieldLines_; }

    // Rebuilds the tree and the field lines now (they are also rebuilt on their own a few times a
    // second while shown, so values and new objects appear).
    void refresh();

    static constexpr int kRefreshFrames = 15;      // frames between rebuilds while shown
    static constexpr size_t kMaxValueLength = 120; // longer field values are cut, bytes

    // WorldSystem
    void onInput() override;
    void onRender() override;
    // After the UI has filled the frame's draw list, before the renderer draws it.
    int frameOrder() const override { return 50; }

private:
    void buildRows();
    void buildFieldLines();
    int rowAtPixel(Vec2 pixel) const;
    void draw();

    World& world_;
    bool visible_ = false;
    std::vector<Row> rows_;
    int selected_ = -1;
    Ref<GameObject> selectedObject_; // kept across rebuilds, so the selection follows the object
    std::vector<std::string> fieldLines_;
    int framesToRefresh_ = 0;

    // Layout of the last drawing, for clicks on the tree (pixels)
    Vec4 treeRect_{0.0f};
    float lineHeight_ = 0.0f;
    int firstRow_ = 0;
    int visibleRows_ = 0;
};
