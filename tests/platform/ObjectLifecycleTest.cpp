#include "platform/Log.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

// Records every hook it receives into a shared journal.
class Recorder : public Component {
public:
    // Null until a test sets it, and note() then records nothing. Tests use this to leave the
    // early hooks out of the journal.
    std::vector<std::string>* journal = nullptr;
    std::string label = "r";

    FIELDS(Recorder, label)

protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

private:
    void note(const char* what) {
        if (journal) journal->push_back(label + "." + what);
    }
};

World::Config fixedConfig() {
    return World::Config{1.0f / 60.0f, 7};
}

// Start comes in the first step and not when the component is added, followed by update and
// lateUpdate in the same frame.
TEST(ObjectLifecycle, hooksRunInEngineOrder) {
    std::vector<std::string> journal; // outlives the world, which still reports onDestroy
    World world(fixedConfig());
    GameObject& o = world.createObject("A");
    auto& r = o.addComponent<Recorder>();
    r.journal = &journal;
    // awake and onEnable ran inside addComponent before the journal was wired.
    world.step();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.start", "r.update", "r.lateUpdate"}));
}

// Overrides one per-frame hook only; the world stops calling it for the others.
class LateOnly : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label = "late";
    FIELDS(LateOnly, label)

protected:
    void lateUpdate() override {
        if (journal) journal->push_back(label + ".lateUpdate");
    }
};

// The live order is first a, b, c. Switching a off and on moves it behind c, and the clone of b
// comes last: b, c, a, b2. Updates for all objects run before the first lateUpdate, and a gets no
// second start.
TEST(ObjectLifecycle, eachHookKeepsTheOrderComponentsBecameLiveInWhateverTheyOverride) {
    std::vector<std::string> journal;
    World world(fixedConfig());
    // The tag carries the component type into the lambda as a value. The auto& return type
    // matters: plain auto would return a copy, and changes to it would not reach the component in
    // the world.
    auto add = [&](auto tag, const char* label) -> auto& {
        auto& c = world.createObject(label).addComponent<typename decltype(tag)::type>();
        c.journal = &journal;
        c.label = label;
        return c;
    };
    auto& a = add(std::type_identity<Recorder>{}, "a");
    add(std::type_identity<LateOnly>{}, "b");
    add(std::type_identity<Recorder>{}, "c");
    world.step();
    // Drops the hooks of the first frame, start among them, so the comparison below covers just
    // the second one.
    journal.clear();

    a.setEnabled(false); // back at the end of every list it takes part in
    a.setEnabled(true);
    GameObject& copy = world.instantiate(*world.find("b"));
    // Only the label is changed. The clone already writes to the same journal, as its entry in the
    // expected list shows.
    copy.getComponent<LateOnly>()->label = "b2";
    world.step();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.onDisable", "a.onEnable", "c.update", "a.update", "b.lateUpdate",
                                        "c.lateUpdate", "a.lateUpdate", "b2.lateUpdate"}));
}

// Extends a recorded kind without listing fields of its own.
class Heir : public Recorder {
protected:
    void update() override {
        if (journal) journal->push_back(label + ".heir");
    }
};

// Switches another component off from its update.
class Switcher : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label = "s";
    Component* target = nullptr;
    FIELDS(Switcher, label)

protected:
    void update() override {
        journal->push_back(label + ".update");
        if (target) target->setEnabled(false);
    }
};

TEST(ObjectLifecycle, componentsOfOneKindInARowAreCalledByTheirOwnOverrideAndSkipWhatLeftTheRow) {
    std::vector<std::string> journal;
    World world(fixedConfig());
    auto& heir = world.createObject("h").addComponent<Heir>();
    heir.journal = &journal;
    heir.label = "h";
    std::vector<Switcher*> row;
    for (const char* label : {"s1", "s2", "s3"}) {
        row.push_back(&world.createObject(label).addComponent<Switcher>());
        row.back()->journal = &journal;
        row.back()->label = label;
    }
    row[0]->target = row[1]; // the next one in the row
    world.step();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"h.start", "h.heir", "s1.update", "s3.update", "h.lateUpdate"}));
}

// The child is switched on itself but its parent is not, so nothing runs, not even awake.
// Activating the parent delivers awake and onEnable inside the call, before any step.
TEST(ObjectLifecycle, componentOnInactiveObjectAwakesAtFirstActivation) {
    std::vector<std::string> journal; // outlives the world, which still reports onDestroy
    World world(fixedConfig());
    GameObject& parent = world.createObject("Parent");
    parent.setActive(false);
    GameObject& child = world.createObject("Child", &parent.transform());
    auto& r = child.addComponent<Recorder>();
    r.journal = &journal;
    world.step();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());

    parent.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.awake", "r.onEnable"}));
    world.step();
    EXPECT_EQ(journal.back(), "r.lateUpdate");
    // Index 2 follows awake and onEnable, so start ran once, in the first frame after the
    // activation.
    EXPECT_EQ(journal[2], "r.start");

    journal.clear();
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.onDisable", "r.onEnable"})); // awake only once
}

// onEnable already ran when the component was added, with no journal yet, so onDisable is the
// first entry. Start is put off, not lost: it comes in the first frame in which the component is
// enabled.
TEST(ObjectLifecycle, disabledComponentGetsNoStartOrUpdate) {
    std::vector<std::string> journal; // outlives the world, which still reports onDestroy
    World world(fixedConfig());
    GameObject& o = world.createObject("A");
    auto& r = o.addComponent<Recorder>();
    r.journal = &journal;
    r.setEnabled(false);
    world.step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.onDisable"}));
    r.setEnabled(true);
    world.step();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"r.onDisable", "r.onEnable", "r.start", "r.update", "r.lateUpdate"}));
}

// The journal is wired after a first step, which keeps start out of it. The doomed object still
// gets its update and lateUpdate in that frame, then onDisable and onDestroy.
TEST(ObjectLifecycle, destroyIsDeferredToEndOfFrameAndRefsBecomeNone) {
    std::vector<std::string> journal; // outlives the world, which still reports onDestroy
    World world(fixedConfig());
    GameObject& o = world.createObject("A");
    auto& r = o.addComponent<Recorder>();
    world.step();
    r.journal = &journal;
    // A Ref turns false once its target is gone. The plain references o and r would dangle after
    // the step, so the checks after it go through these.
    Ref<GameObject> objectRef(o);
    Ref<Recorder> componentRef(r);
    world.destroy(o);
    EXPECT_TRUE(objectRef); // still there until the frame ends
    world.step();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.update", "r.lateUpdate", "r.onDisable", "r.onDestroy"}));
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(world.find("A"), nullptr);
}

// Only the parent is passed to destroy(), and the child goes in the same frame.
TEST(ObjectLifecycle, destroyingParentDestroysChildren) {
    World world(fixedConfig());
    GameObject& parent = world.createObject("P");
    GameObject& child = world.createObject("C", &parent.transform());
    Ref<GameObject> childRef(child);
    world.destroy(parent);
    world.step();
    EXPECT_FALSE(childRef);
}

// A box template whose list of its own inside objects must point at the clone's children.
class BoxTemplate : public Component {
public:
    // The references are listed in FIELDS, which is how cloning gets to see and redirect them.
    std::vector<Ref<GameObject>> insideObjects;
    Ref<GameObject> outside;
    int count = 0;
    FIELDS(BoxTemplate, insideObjects, outside, count)
};

// Cloning has to tell two kinds of reference apart: the items are children of the prototype and
// must become the copy's children, while the shelf is no part of the tree and must stay the same
// object.
TEST(Cloning, referencesInsideTheTreeAreRemappedToTheCopy) {
    World world(fixedConfig());
    GameObject& outside = world.createObject("Shelf");
    GameObject& proto = world.createPrototype("Box");
    auto& box = proto.addComponent<BoxTemplate>();
    GameObject& item0 = world.createObject("Item0", &proto.transform());
    GameObject& item1 = world.createObject("Item1", &proto.transform());
    box.insideObjects = {Ref<GameObject>(item0), Ref<GameObject>(item1)};
    box.outside = outside;
    box.count = 3;
    EXPECT_FALSE(proto.activeInHierarchy());

    GameObject& copy = world.instantiate(proto);
    auto* copied = copy.getComponent<BoxTemplate>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->count, 3);
    ASSERT_EQ(copied->insideObjects.size(), 2u);
    // The order is kept: entry 0 points to the copy's child 0 and entry 1 to its child 1, not to
    // the prototype's items.
    EXPECT_EQ(copied->insideObjects[0].get(), &copy.transform().child(0)->gameObject());
    EXPECT_EQ(copied->insideObjects[1].get(), &copy.transform().child(1)->gameObject());
    EXPECT_EQ(copied->outside.get(), &outside); // points outside the tree: kept
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(world.find("Box"), &copy); // the prototype is not part of the scene
}

TEST(Transforms, eulerConventionAndReparenting) {
    World world(fixedConfig());
    GameObject& a = world.createObject("A");
    a.transform().setEulerAngles({0, 90, 0});
    // A yaw of 90 degrees turns forward from +z to +x.
    const Vec3 f = a.transform().forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    EXPECT_NEAR(f.z, 0.0f, 1e-5f);
    const Vec3 e = math::toEuler(math::fromEuler({30, 45, 60}));
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 60, 1e-3);

    GameObject& b = world.createObject("B");
    b.transform().setPosition({1, 2, 3});
    a.transform().setPosition({10, 0, 0});
    // With true the world position is kept, so b stays at (1, 2, 3) although its new parent is
    // turned and sits at x = 10.
    b.transform().setParent(&a.transform(), true);
    EXPECT_NEAR(glm::length(b.transform().position() - Vec3(1, 2, 3)), 0.0f, 1e-5f);
    b.transform().setParent(nullptr, true);
    // With false the local numbers are kept and the world position changes: under a parent at x =
    // 10 with a yaw of 90, local (1, 2, 3) lands at world (13, 2, -1). Detaching with true just
    // before made the local position (1, 2, 3) again.
    b.transform().setParent(&a.transform(), false);
    EXPECT_NEAR(glm::length(b.transform().localPosition() - Vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_EQ(world.find("A/B"), &b);
}

} // namespace

TEST(Transforms, aLevelLookIsTheFullLookWithTheSameSign) {
    // Every quadrant, both axes and the ties between them: a flipped sign would still turn the
    // same way but make a rotateTowards from the old facing take the long way round.
    const Vec3 directions[] = {{0, 0, 1},     {1, 0, 0},       {0, 0, -1},  {-1, 0, 0},    {1, 0, 1},
                               {-1, 0, 1},    {1, 0, -1},      {-1, 0, -1}, {0.3f, 0, -2}, {-0.3f, 0, -2},
                               {2, 0, 0.01f}, {-2, 0, -0.01f}, {5, 0.7f, 3}};
    for (const Vec3& d : directions) {
        const Quat full = math::lookRotation({d.x, 0.0f, d.z});
        const Quat level = math::levelLookRotation(d);
        EXPECT_NEAR(level.w, full.w, 1e-6f) << d.x << ", " << d.z;
        EXPECT_NEAR(level.x, full.x, 1e-6f) << d.x << ", " << d.z;
        EXPECT_NEAR(level.y, full.y, 1e-6f) << d.x << ", " << d.z;
        EXPECT_NEAR(level.z, full.z, 1e-6f) << d.x << ", " << d.z;
    }
    EXPECT_EQ(math::levelLookRotation({0, 1, 0}), math::identity()); // no level direction: no turn
}

namespace {
// FIELDS_DERIVED names the base class too, so the inherited references take part in cloning along
// with the new flag.
class DerivedBox : public BoxTemplate {
public:
    bool flag = false;
    FIELDS_DERIVED(DerivedBox, BoxTemplate, flag)
};

// insideObjects is declared in the base. If cloning visited just the fields of DerivedBox, the
// copy would still point to the prototype's item.
TEST(Cloning, aDerivedComponentRemapsItsBaseFieldsToo) {
    World world(World::Config{1.0f / 60.0f, 7});
    GameObject& proto = world.createPrototype("Box");
    auto& box = proto.addComponent<DerivedBox>();
    GameObject& item = world.createObject("Item", &proto.transform());
    box.insideObjects = {Ref<GameObject>(item)};
    GameObject& copy = world.instantiate(proto);
    auto* copied = copy.getComponent<DerivedBox>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->insideObjects[0].get(), &copy.transform().child(0)->gameObject());
    EXPECT_STREQ(copied->typeName(), "DerivedBox");
}
} // namespace
