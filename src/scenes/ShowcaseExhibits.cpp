// The showcase's exhibits: components the game's scenes have no place for, each set up working so
// it can be seen and tried. Contents:
//   - the saved day and time (ShowDate), a news list that scrolls once (AutoScroll) and the two
//     loading displays chosen by the network (LoadingScene), in the panel on the right;
//   - the controls lesson (tutorial), its practice buttons at the foot of the screen;
//   - a painting easel (MeshPainter): hold the pointer on it to paint;
//   - a cleaning bench (CleanDustPart): "Pick up the broom", then "Sweep the tile" shows the tile
//     from its own camera with the broom laid on it (without the broom it does nothing); "Back to
//     the room" returns.
#include "cleaning/BroomCleaning.h"
#include "cleaning/CleanDustPart.h"
#include "cleaning/MeshPainter.h"
#include "core/GameLayers.h"
#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "daycycle/ShowDate.h"
#include "flow/LoadingScene.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/Props.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiFactory.h"
#include "scenekit/SceneKit.h"
#include "scenes/PlayHud.h"
#include "scenes/ShowcaseScene.h"
#include "story/tutorial.h"
#include "uifx/AutoScroll.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

RectTransform& rect(GameObject& o) {
    return *o.getComponent<RectTransform>();
}

Label& line(Transform& parent, const std::string& name, const std::string& words, float size, Vec2 box,
            Vec2 anchor, Vec2 position) {
    Label& label = ui::createLabel(parent, name, words, size, TextAnchor::MiddleLeft, box);
    rect(label.gameObject()).place(anchor, box, position);
    label.tint = Color::white();
    return label;
}

Image& panel(Transform& parent, const std::string& name, Vec2 size, Vec2 anchor, Vec2 position) {
    Image& image = ui::createImage(parent, name, Color{0.06f, 0.08f, 0.11f, 0.82f}, size);
    ui::roundCorners(image, 12.0f);
    rect(image.gameObject()).place(anchor, size, position);
    return image;
}

// Day and time as the save holds them, shown once.
void dateExhibit(Transform& column) {
    Image& card = panel(column, "DatePanel", {360.0f, 84.0f}, {1.0f, 1.0f}, {-24.0f, -20.0f});
    rect(card.gameObject()).pivot = {1.0f, 1.0f};
    Label& day = line(card.transform(), "DayText", "", 22.0f, {320.0f, 28.0f}, {0.0f, 1.0f}, {20.0f, -10.0f});
    Label& time =
        line(card.transform(), "TimeText", "", 30.0f, {320.0f, 36.0f}, {0.0f, 1.0f}, {20.0f, -38.0f});
    time.bold = true;
    ShowDate& date = card.gameObject().addComponent<ShowDate>();
    date.dayText = day;
    date.timeText = time;
}

// A list of news that scrolls to its end and back once.
void newsExhibit(Transform& column) {
    Image& card = panel(column, "NewsPanel", {360.0f, 220.0f}, {1.0f, 1.0f}, {-24.0f, -116.0f});
    rect(card.gameObject()).pivot = {1.0f, 1.0f};
    line(card.transform(), "Title", "What's new", 22.0f, {320.0f, 30.0f}, {0.0f, 1.0f}, {20.0f, -10.0f});
    ScrollRect& list = ui::createScrollList(card.transform(), "NewsList", true, {330.0f, 160.0f}, 6.0f);
    rect(list.gameObject()).place({0.5f, 0.0f}, {330.0f, 160.0f}, {0.0f, 12.0f});
    const char* news[] = {"Hoodies are back in stock",    "The depot hires drivers",  "Lake Road reopens",
                          "Phones: new models this week", "Bins go out on Thursdays", "The park fair is on",
                          "Birch Row gets new lamps",     "Half price on cables"};
    Transform& content = list.content.get()->transform();
    for (int i = 0; i < 8; ++i) {
        Label& row = ui::createLabel(content, "Row" + std::to_string(i), news[i], 20.0f,
                                     TextAnchor::MiddleLeft, {320.0f, 30.0f});
        row.tint = Color{0.85f, 0.9f, 1.0f, 1.0f};
    }
    AutoScroll& scroll = list.gameObject().addComponent<AutoScroll>();
    scroll.scrollRect = list;
    scroll.scrollSpeed = 0.25f; // four seconds to the end, four back
}

// The two loading displays: with a network, the one that says an advert may follow.
void loadingExhibit(Transform& column) {
    Image& card = panel(column, "LoadingPanel", {360.0f, 64.0f}, {1.0f, 1.0f}, {-24.0f, -348.0f});
    rect(card.gameObject()).pivot = {1.0f, 1.0f};
    Label& plain =
        line(card.transform(), "Loading", "Loading...", 22.0f, {320.0f, 40.0f}, {0.0f, 0.5f}, {20.0f, 0.0f});
    Label& withAd = line(card.transform(), "LoadingAd", "Loading... an advert may follow", 22.0f,
                         {320.0f, 40.0f}, {0.0f, 0.5f}, {20.0f, 0.0f});
    LoadingScene& loading = card.gameObject().addComponent<LoadingScene>();
    loading.loading = plain.gameObject();
    loading.loadingAd = withAd.gameObject();
}

// The controls lesson: four practice buttons in turn, each with its words, then the last one.
void lessonExhibit(World& world, Transform& root) {
    GameObject& done = world.createObject("PracticeOver", &root);
    done.addComponent<RectTransform>().place({0.5f, 0.0f}, {400.0f, 40.0f}, {0.0f, 110.0f});
    GameObject& lesson = world.createObject("ControlsLesson", &root);
    lesson.addComponent<RectTransform>().place({0.5f, 0.0f}, {720.0f, 150.0f}, {0.0f, 100.0f});
    tutorial& teacher = lesson.addComponent<tutorial>();
    teacher.origControls = done;
    teacher.tutControls = lesson;
    const char* captions[] = {"Walk", "Look", "Use", "Throw", "Done"};
    const char* words[] = {"Press Walk: the stick moves you.", "Press Look: drag to look around.",
                           "Press Use: it uses what you look at.", "Press Throw: it drops what you carry.",
                           "Well done: every control is yours."};
    for (int i = 0; i < 5; ++i) {
        Button& b = ui::createButton(lesson.transform(), std::string(captions[i]) + "Button", captions[i],
                                     {120.0f, 54.0f});
        rect(b.gameObject()).place({0.5f, 0.0f}, {120.0f, 54.0f}, {-260.0f + float(i) * 130.0f, 0.0f});
        if (i < tutorial::kTaughtButtons) {
            Ref<tutorial> self(teacher);
            b.gameObject().addComponent<PressEvent>().onPress.addListener([self, i] {
                if (tutorial* t = self.get()) t->buttonPressed(i);
            });
        }
        teacher.buttons.emplace_back(b.gameObject());
        Label& text = ui::createLabel(lesson.transform(), std::string("Text") + std::to_string(i), words[i],
                                      22.0f, TextAnchor::MiddleCenter, {680.0f, 34.0f});
        rect(text.gameObject()).place({0.5f, 0.0f}, {680.0f, 34.0f}, {0.0f, 80.0f});
        text.tint = Color::white();
        text.gameObject().setActive(false);
        teacher.texts.emplace_back(text.gameObject());
    }
}

// An easel whose board takes paint where the pointer is held on it.
void easelExhibit(World& world, Transform& room, Camera& camera) {
    GameObject& easel = world.createObject("Easel", &room);
    easel.transform().setLocalPosition({-2.2f, 0.0f, -1.6f});
    easel.transform().setLocalEulerAngles({0.0f, 20.0f, 0.0f});
    props::block(world, "Stand", {0.0f, 0.6f, 0.06f}, {0.06f, 1.2f, 0.06f}, Color::fromHex(0x6d4c41),
                 &easel.transform());
    GameObject& board = world.createObject("Board", &easel.transform());
    board.transform().setLocalPosition({0.0f, 1.25f, 0.0f});
    board.transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f}); // the plane stands up, facing the room
    const MeshData plane = primitives::plane(Vec2(0.9f, 0.7f));
    board.addComponent<MeshFilter>().sharedMesh = std::make_shared<Mesh>(plane);
    board.addComponent<MeshRenderer>(std::make_shared<Material>(Color::white(), "Easel"));
    board.addComponent<MeshCollider>().setMesh(plane);
    MeshPainter& painter = board.addComponent<MeshPainter>();
    painter.mainCamera = camera;
    painter.paintTexture = std::make_shared<RenderTexture>(256, 200, false);
    painter.paintTexture->fill({250, 248, 240, 255});
    painter.paintMaterial = std::make_shared<Material>(Color::white(), "Brush");
    auto brush = std::make_shared<Texture2D>(16, 16, Color32{255, 255, 255, 0});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float dx = (float(x) - 7.5f) / 7.5f, dy = (float(y) - 7.5f) / 7.5f;
            if (dx * dx + dy * dy <= 1.0f) brush->setPixel(x, y, {255, 255, 255, 255});
        }
    brush->apply();
    painter.brushTexture = brush;
    painter.paintColor = Color::fromHex(0x2f5d9c);
    painter.brushSize = 0.05f;
}

// A plinth with a dirty tile and a broom beside it; a visitor at the room's camera uses them.
void cleaningExhibit(World& world, Transform& room, Camera& camera, Transform& ui) {
    using storescene::setLayerTree;
    GameObject& bench = world.createObject("CleaningBench", &room);
    bench.transform().setLocalPosition({0.9f, 0.0f, -1.9f});
    props::block(world, "Plinth", {0.0f, 0.25f, 0.0f}, {0.9f, 0.5f, 0.9f}, Color::fromHex(0x8d99a6),
                 &bench.transform());
    // The part itself unscaled: the broom laid on it keeps its own size.
    GameObject& tile = world.createObject("DirtyTile", &bench.transform());
    tile.transform().setLocalPosition({0.0f, 0.52f, 0.0f});
    props::block(world, "Dirt", Vec3(0.0f), {0.8f, 0.04f, 0.8f}, Color::fromHex(0x7a6248), &tile.transform());
    setLayerTree(tile, GameLayers::Interactable);
    tile.addComponent<BoxCollider>().size = {0.8f, 0.06f, 0.8f};
    CleanDustPart& part = tile.addComponent<CleanDustPart>();
    part.promptText = "Clean Floor";
    GameObject& eye = world.createObject("CleaningCamera", &bench.transform());
    eye.transform().setLocalPosition({0.0f, 1.6f, -0.7f});
    eye.transform().lookAt(tile.transform().position());
    Camera& sweepView = eye.addComponent<Camera>();
    sweepView.depth = 5.0f;
    sweepView.fieldOfView = 55.0f;
    eye.setActive(false);
    part.cleaningCam = eye;

    GameObject& holder = world.createObject("BroomStand", &room);
    holder.transform().setLocalPosition({1.6f, 0.0f, -2.2f});
    GameObject& broomObject = world.createObject("Broom", &holder.transform());
    props::block(world, "Stick", {0.0f, 0.6f, 0.0f}, {0.04f, 1.1f, 0.04f}, Color::fromHex(0xc8a165),
                 &broomObject.transform());
    props::block(world, "Bristles", {0.0f, 0.06f, 0.0f}, {0.36f, 0.12f, 0.12f}, Color::fromHex(0x2e7d32),
                 &broomObject.transform());
    setLayerTree(broomObject, GameLayers::Interactable);
    BoxCollider& grip = broomObject.addComponent<BoxCollider>();
    grip.center = {0.0f, 0.6f, 0.0f};
    grip.size = {0.45f, 1.25f, 0.35f};
    BroomCleaning& broom = broomObject.addComponent<BroomCleaning>();
    broom.promptText = "Pick Up Broom";
    part.broomCleaning = broom;

    GameObject& visitor = world.createObject("Visitor");
    GameObject& hands = world.createObject("Hands", &camera.transform());
    hands.transform().setLocalPosition({0.3f, -0.45f, 0.7f});
    Interactor& interactor = visitor.addComponent<Interactor>();
    interactor.cam = camera;
    interactor.pickUpPoint = hands.transform();
    interactor.layerToInteract = GameLayers::interactMask(world.layers());
    interactor.promptUI = buildPromptUi(world, ui);

    // The room's camera stands still, so the visitor's hands are these buttons: each does what Use
    // on the thing would.
    Ref<Interactor> visitorHands(interactor);
    Ref<BroomCleaning> broomRef(broom);
    Ref<CleanDustPart> partRef(part);
    Ref<GameObject> view = eye, who = visitor;
    auto button = [&ui](const char* name, const char* caption, float y, std::function<void()> onClick) {
        Button& b = ui::createButton(ui, name, caption, {240.0f, 50.0f});
        rect(b.gameObject()).place({1.0f, 0.0f}, {240.0f, 50.0f}, {-24.0f, y});
        rect(b.gameObject()).pivot = {1.0f, 0.0f};
        b.onClick.addListener(std::move(onClick));
    };
    button("PickUpBroom", "Pick up the broom", 136.0f, [visitorHands, broomRef] {
        if (visitorHands && broomRef) broomRef->Interact(*visitorHands.get());
    });
    button("SweepTile", "Sweep the tile", 80.0f, [visitorHands, partRef] {
        if (visitorHands && partRef) partRef->Interact(*visitorHands.get());
    });
    button("BackToRoom", "Back to the room", 24.0f, [view, who] {
        if (GameObject* v = view.get()) v->setActive(false);
        if (GameObject* w = who.get()) w->setActive(true);
    });
}

} // namespace

void addShowcaseExhibits(World& world) {
    GameLayers::define(world.layers());
    GameObject* roomObject = world.find("Room");
    GameObject* eye = world.find("MainCamera");
    GameObject* uiObject = world.find("ShowcaseUi");
    if (!roomObject || !eye || !uiObject) return;
    Camera& camera = *eye->getComponent<Camera>();
    Transform& ui = uiObject->transform();
    dateExhibit(ui);
    newsExhibit(ui);
    loadingExhibit(ui);
    lessonExhibit(world, ui);
    easelExhibit(world, roomObject->transform(), camera);
    cleaningExhibit(world, roomObject->transform(), camera, ui);
}
