#include "platform/World.h"

#include "platform/Log.h"

#include <atomic>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace {
// The worlds alive, oldest first, and those inside a frame or a lifecycle callback, innermost last.
std::vector<World*> g_live;
std::vector<World*> g_running;

// While alive, `world` is the one its own code reaches through World::current().
class Running {
public:
    explicit Running(World& world) { g_running.push_back(&world); }
    ~Running() { g_running.pop_back(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};
} // namespace

// ---- Layers -----------------------------------------------------------------------------------

Layers::Layers() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

int Layers::nameToLayer(std::string_view name) const {
    // Unused layers hold empty names, so an empty query would otherwise match the first free slot.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (names_[i] == name) return i;
    return -1;
}

const std::string& Layers::layerToName(int layer) const {
    // Static, so the returned reference stays valid after the call for an index outside 0 to 31.
    static const std::string none;
    return layer >= 0 && layer < 32 ? names_[layer] : none;
}

// A known name returns its present index, whatever index was asked for. A negative index picks the
// first unnamed layer from 8 to 31, so the first automatic name gets 8; with none left the result
// is -1. An explicit index replaces the name stored there.
int Layers::define(std::string_view name, int index) {
    if (int existing = nameToLayer(name); existing >= 0) return existing;
    if (index < 0)
        for (int i = 8; i < 32 && index < 0; ++i)
            if (names_[i].empty()) index = i;
    if (index < 0 || index >= 32) return -1;
    names_[index] = std::string(name);
    return index;
}

uint32_t Layers::getMask(std::initializer_list<std::string_view> names) const {
    uint32_t m = 0;
    for (std::string_view n : names)
        m |= mask(nameToLayer(n));
    return m;
}

// ---- World ------------------------------------------------------------------------------------

World::World() : World(Config{}) {}

World::World(Config config)
    : config_(config), random_(config.seed), routines_(std::make_unique<RoutineScheduler>(time_)) {
    time_.fixedFrameTime = config.fixedFrameTime;
    g_live.push_back(this);
}

World::~World() {
    // Components get onDisable and onDestroy, so they detach from static events and registries.
    Running running(*this);
    std::vector<GameObject*> roots = rootOrder_;
    destroyRoots(roots);
    objects_.clear();
    rootOrder_.clear();
    systemOrder_.clear();
    pendingSystems_.clear();
    while (!systems_.empty()) { // last created goes first, no longer found while it goes
        systemsBySlot_[systems_.back().slot] = nullptr;
        systems_.pop_back();
    }
    routines_.reset();
    std::erase(g_live, this);
}

World* World::current() {
    if (!g_running.empty()) return g_running.back();
    return g_live.empty() ? nullptr : g_live.back();
}

// Takes ownership and records the slot in objectIndex_, which lets destroyNow remove the object
// without a search. The object itself stays put when objects_ grows, so references to it hold.
GameObject& World::adopt(std::unique_ptr<GameObject> object) {
    object->objectIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    return *objects_.back();
}

GameObject& World::createObject(std::string name, Transform* parent) {
    GameObject& o = adopt(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    o.scene_ = parent ? parent->gameObject().scene_ : activeScene_;
    o.prototype_ = parent ? parent->gameObject().prototype_ : false;
    if (parent) {
        o.transform_->parent_ = parent;
        parent->children_.push_back(o.transform_);
        parent->seen();
        o.transform_->poseChanged();
    } else {
        rootOrder_.push_back(&o);
    }
    hierarchyEdited();
    const bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : rootRuns(o);
    if (parentActive) activateTree(o);
    return o;
}

GameObject& World::createPrototype(std::string name) {
    GameObject& o = adopt(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    o.scene_ = activeScene_;
    o.prototype_ = true;
    rootOrder_.push_back(&o);
    hierarchyEdited();
    return o;
}

namespace {
class CloneMap final : public RefRemap {
public:
    std::unordered_map<uint64_t, ObjectHandle> map_;
    // Index in the high half, generation in the low half: index 3 with generation 2 gives
    // 12884901890. A reused index with a new generation is thus a different key.
    static uint64_t key(ObjectHandle h) { return (uint64_t(h.index) << 32) | h.generation; }
    void add(const Object& original, const Object& copy) { map_[key(original.handle())] = copy.handle(); }
    ObjectHandle map(ObjectHandle original) const override {
        auto it = map_.find(key(original));
        // A handle from outside the copied tree is returned unchanged, so the copy goes on
        // referring to the same outside object.
        return it == map_.end() ? original : it->second;
    }
};

class RemapSink final : public FieldSink {
public:
    explicit RemapSink(const RefRemap& map) : map_(map) {}
    void field(const FieldInfo& info) override { info.remap(info.address, map_); }

private:
    const RefRemap& map_;
};
} // namespace

GameObject& World::instantiate(GameObject& original, Transform* parent) {
    CloneMap map;
    std::vector<Component*> copies;

    // Copy the tree without running anything; it is activated as a whole at the end.
    auto copyTree = [&](auto& self, GameObject& source, Transform* copyParent) -> GameObject& {
        GameObject& o = adopt(std::unique_ptr<GameObject>(new GameObject(*this, source.name_)));
        o.tag_ = source.tag_;
        o.layer_ = source.layer_;
        o.activeSelf_ = source.activeSelf_;
        o.prototype_ = copyParent ? copyParent->gameObject().prototype_ : false;
        o.scene_ = copyParent ? copyParent->gameObject().scene_ : activeScene_;
        o.transform_->localPosition_ = source.transform_->localPosition_;
        o.transform_->localRotation_ = source.transform_->localRotation_;
        o.transform_->localScale_ = source.transform_->localScale_;
        if (copyParent) {
            o.transform_->parent_ = copyParent;
            copyParent->children_.push_back(o.transform_);
            copyParent->seen();
        } else {
            rootOrder_.push_back(&o);
        }
        map.add(source, o);
        map.add(*source.transform_, *o.transform_);
        for (size_t i = 1; i < source.components_.size(); ++i) {
            const Component& c = *source.components_[i];
            if (c.destroying_) continue;
            Component* copy = c.cloneComponent();
            if (!copy) {
                Log::error(std::string("Cannot clone component ") + c.typeName() + " of '" + source.name_ +
                           "'");
                continue;
            }
            copy->owner_ = &o;
            o.components_.emplace_back(copy);
            registerComponent(*copy);
            map.add(c, *copy);
            copies.push_back(copy);
        }
        for (Transform* child : source.transform_->children_)
            self(self, child->gameObject(), o.transform_);
        return o;
    };
    GameObject& root = copyTree(copyTree, original, parent);
    hierarchyEdited();

    RemapSink sink(map);
    for (Component* c : copies)
        c->reflect(sink);
    root.transform_->poseChanged();

    const bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : rootRuns(root);
    if (root.activeSelf_ && parentActive && !root.prototype_) activateTree(root);
    return root;
}

GameObject& World::instantiate(GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    // Placed before it runs, so awake already sees the requested pose.
    const bool wasActive = original.activeSelf_;
    // With the flag off, the copy's root starts inactive and the inner instantiate skips
    // activation. The pose is then set in world space, and setActive restores the flag and
    // triggers awake if the original was active.
    original.activeSelf_ = false;
    GameObject& copy = instantiate(original, parent);
    original.activeSelf_ = wasActive;
    copy.transform().setPositionAndRotation(position, rotation);
    copy.setActive(wasActive);
    return copy;
}

// Only marks and queues: the object keeps running until processDestroys later in the frame. The
// flag keeps it from being queued twice and makes activateTree refuse it.
void World::destroy(GameObject& object) {
    if (object.destroying_) return;
    object.destroying_ = true;
    destroyObjects_.emplace_back(object);
}

void World::destroy(Component& component) {
    if (&component == component.owner_->transform_) {
        Log::error("A Transform cannot be destroyed; destroy its game object instead");
        return;
    }
    if (component.destroying_) return;
    component.destroying_ = true;
    destroyComponents_.emplace_back(component);
}

// Skips the queue: onDestroy runs and the memory is freed before this returns, so pointers into
// the tree must not be used afterwards.
void World::destroyImmediate(GameObject& object) {
    destroyNow(object);
}

void World::dontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.transform().root().gameObject();
    // The flag goes on the root because unloadScene looks at roots alone; keeping a child
    // therefore keeps its whole tree.
    root.dontDestroyOnLoad_ = true;
    root.forEachInTree(true, [](GameObject& o) { o.scene_ = -1; });
}

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    out.reserve(rootOrder_.size());
    for (GameObject* o : rootOrder_)
        if (!o->prototype_) out.push_back(o);
    return out;
}

GameObject* World::find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* o : rootOrder_) {
        if (o->prototype_ || o->name_ != rootName) continue;
        if (slash == std::string_view::npos) return o;
        // Roots may share a name, so a failed match moves on: for "A/B", a second root A is tried
        // when the first has no B.
        if (Transform* t = o->transform_->find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

std::vector<GameObject*> World::allObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (GameObject* root : rootOrder_)
        if (!root->prototype_) root->forEachInTree(true, [&](GameObject& o) { out.push_back(&o); });
    return out;
}

int World::beginScene() {
    activeScene_ = nextScene_++;
    return activeScene_;
}

void World::unloadScene(int scene) {
    // Collected first, because destroying roots changes rootOrder_ during the walk.
    std::vector<GameObject*> doomed;
    for (GameObject* root : rootOrder_)
        if (root->scene_ == scene && !root->dontDestroyOnLoad_) doomed.push_back(root);
    destroyRoots(doomed);
}

void World::destroyRoots(const std::vector<GameObject*>& doomed) {
    // The roots leave the root list in one pass first instead of one search each.
    std::unordered_set<const GameObject*> leaving;
    for (GameObject* root : doomed)
        if (!root->transform_->parent_) {
            root->detachedInBatch_ = true;
            leaving.insert(root);
        }
    std::erase_if(rootOrder_, [&](GameObject* o) { return leaving.count(o) != 0; });
    hierarchyEdited();
    for (GameObject* root : doomed)
        destroyNow(*root);
}

void World::releaseScene(int scene) {
    if (!sceneHeld(scene)) return;
    // Cleared before anything is activated. The value -2 stays apart from -1, which marks objects
    // kept by dontDestroyOnLoad.
    heldScene_ = -2;
    // Objects the builder kept with dontDestroyOnLoad left the held scene but waited with it.
    std::vector<GameObject*> waiting;
    // Gathered before activation, because awake may add roots and invalidate this iteration.
    for (GameObject* root : rootOrder_)
        if ((root->scene_ == scene || root->scene_ == -1) && root->activeSelf_ && !root->activeInHierarchy_ &&
            !root->prototype_ && !root->destroying_)
            waiting.push_back(root);
    for (GameObject* root : waiting)
        activateTree(*root);
}

void World::moveToScene(GameObject& object, int scene) {
    object.transform().root().gameObject().forEachInTree(true, [scene](GameObject& o) { o.scene_ = scene; });
}

float World::randomRange(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(random_);
}

int World::randomRange(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The library's upper bound is inclusive, hence the minus one: randomRange(0, 3) gives 0, 1 or
    // 2. The check above keeps the range from being empty, which the distribution does not allow.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(random_);
}

// ---- Components by kind -----------------------------------------------------------------------

bool GameObject::isKind(const Component& c, size_t querySlot, ComponentTypeTest test) const {
    if (c.kind_ < 0) return test(&c);
    auto& table = world_->kindIsA_;
    if (querySlot >= table.size()) table.resize(querySlot + 1);
    std::vector<uint8_t>& row = table[querySlot];
    const size_t kind = size_t(c.kind_);
    if (kind >= row.size()) row.resize(kind + 1, 0);
    if (row[kind] == 0) row[kind] = test(&c) ? 1 : 2;
    return row[kind] == 1;
}

void World::registerComponent(Component& c) {
    const auto [it, added] = kindOfType_.try_emplace(std::type_index(typeid(c)), uint32_t(kinds_.size()));
    if (added) kinds_.emplace_back();
    std::vector<Component*>& members = kinds_[it->second].members;
    c.kind_ = int32_t(it->second);
    c.kindIndex_ = int32_t(members.size());
    members.push_back(&c);
}

void World::unregisterComponent(Component& c) {
    if (c.kind_ < 0) return;
    std::vector<Component*>& members = kinds_[size_t(c.kind_)].members;
    Component* last = members.back();
    members[size_t(c.kindIndex_)] = last;
    last->kindIndex_ = c.kindIndex_;
    members.pop_back();
    c.kind_ = c.kindIndex_ = -1;
}

void World::numberSceneOrder() const {
    if (numberedAt_ == hierarchyEdits_) return;
    numberedAt_ = hierarchyEdits_;
    uint32_t next = 0;
    for (GameObject* root : rootOrder_)
        if (!root->prototype_) root->forEachInTree(true, [&](GameObject& o) { o.sceneOrder_ = next++; });
}

std::vector<Component*>& World::ofKind(size_t querySlot, KindTest test, bool includeInactive,
                                       bool firstOnly) const {
    if (querySlot >= kindQueries_.size()) kindQueries_.resize(querySlot + 1);
    KindQuery& query = kindQueries_[querySlot];
    // Whether a kind is of the one asked for is tested on one of its components; a kind with
    // none at the moment waits for one.
    auto decided = [&](uint32_t kind) {
        const std::vector<Component*>& members = kinds_[kind].members;
        if (members.empty()) return false;
        if (test(members.front())) query.matching.push_back(kind);
        return true;
    };
    std::erase_if(query.undecided, decided);
    for (; query.checked < kinds_.size(); ++query.checked)
        if (!decided(uint32_t(query.checked))) query.undecided.push_back(uint32_t(query.checked));

    // As a walk of the scenes' objects would: not prototypes, not the trees on their way out of
    // the root list, and inactive ones only when asked.
    found_.clear();
    for (uint32_t kind : query.matching)
        for (Component* c : kinds_[kind].members) {
            const GameObject& o = *c->owner_;
            if (c->destroying_ || o.prototype_ || (!includeInactive && !o.activeInHierarchy_)) continue;
            const Transform* top = o.transform_;
            while (top->parent_)
                top = top->parent_;
            if (top->gameObject().detachedInBatch_) continue;
            found_.push_back(c);
        }
    if (found_.size() < 2) return found_;

    numberSceneOrder();
    auto before = [](const Component* a, const Component* b) {
        const GameObject& oa = *a->owner_;
        const GameObject& ob = *b->owner_;
        if (&oa != &ob) return oa.sceneOrder_ < ob.sceneOrder_;
        for (const auto& c : oa.components_) { // the object's own order
            if (c.get() == a) return true;
            if (c.get() == b) return false;
        }
        return false;
    };
    if (firstOnly) {
        Component* first = *std::min_element(found_.begin(), found_.end(), before);
        found_.assign(1, first);
    } else {
        std::sort(found_.begin(), found_.end(), before);
    }
    return found_;
}

// ---- Lifecycle --------------------------------------------------------------------------------

void World::componentAttached(Component& c) {
    GameObject& o = *c.owner_;
    if (!o.activeInHierarchy_) return; // awake waits for the first activation
    Running running(*this);
    c.awoken_ = true;
    c.awake();
    if (c.enabled_ && !c.live_ && !c.destroying_ && o.activeInHierarchy_) componentBecameLive(c);
}

void World::activateTree(GameObject& root) {
    if (root.destroying_) return;
    Running running(*this);
    root.activeInHierarchy_ = true;
    for (size_t i = 1; i < root.components_.size(); ++i) {
        if (!root.activeInHierarchy_) return; // a hook deactivated it again
        Component& c = *root.components_[i];
        if (c.destroying_) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            c.awake();
        }
        if (c.enabled_ && !c.live_ && root.activeInHierarchy_) componentBecameLive(c);
    }
    for (size_t i = 0; i < root.transform_->children_.size(); ++i) {
        GameObject& child = root.transform_->children_[i]->gameObject();
        if (child.activeSelf_ && !child.activeInHierarchy_ && root.activeInHierarchy_) activateTree(child);
    }
}

void World::deactivateTree(GameObject& root) {
    Running running(*this);
    root.activeInHierarchy_ = false;
    for (size_t i = 1; i < root.components_.size(); ++i) {
        Component& c = *root.components_[i];
        if (c.live_) componentLeftLive(c);
        if (c.ranRoutines_) routines_->stopAllOf(c);
    }
    for (size_t i = 0; i < root.transform_->children_.size(); ++i) {
        GameObject& child = root.transform_->children_[i]->gameObject();
        if (child.activeInHierarchy_) deactivateTree(child);
    }
}

void World::componentBecameLive(Component& c) {
    c.live_ = true;
    c.liveIndex_ = int32_t(live_.size());
    live_.push_back(&c);
    for (int p = 0; p < Component::kPhases; ++p)
        if (!(c.skippedPhases_ & (1u << p))) {
            c.phaseIndex_[p] = int32_t(phases_[p].size());
            phases_[p].push_back({&c, c.phaseRun_, c.started_});
        }
    if (!c.started_) pendingStart_.emplace_back(c);
    c.onEnable();
}

void World::componentLeftLive(Component& c) {
    c.live_ = false;
    if (c.liveIndex_ >= 0) {
        // Nulled instead of erased: a loop may be walking the list, and erasing would shift the
        // entries it has yet to visit.
        live_[size_t(c.liveIndex_)] = nullptr;
        liveHoles_ = true;
    }
    c.liveIndex_ = -1;
    for (int p = 0; p < Component::kPhases; ++p)
        leavePhase(c, p, false);
    c.onDisable();
}

void World::leavePhase(Component& c, int phase, bool forGood) {
    if (forGood) c.skippedPhases_ |= uint8_t(1u << phase);
    const int32_t slot = c.phaseIndex_[phase];
    if (slot < 0) return;
    phases_[phase][size_t(slot)].component = nullptr;
    phaseHoles_[phase] = true;
    c.phaseIndex_[phase] = -1;
}

// Index loop: a hook may make other components live, which appends to the list being walked.
void World::runPhase(int phase) {
    std::vector<PhaseSlot>& list = phases_[phase];
    for (size_t i = 0; i < list.size();)
        i = list[i].run(phase, list, i);
}

void World::runPendingStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStart_);
        for (const Ref<Component>& ref : batch) {
            Component* c = ref.get();
            if (c && c->live_ && !c->started_) {
                c->started_ = true;
                for (int p = 0; p < Component::kPhases; ++p)
                    if (c->phaseIndex_[p] >= 0) phases_[p][size_t(c->phaseIndex_[p])].started = true;
                c->start();
            }
        }
    }
}

void World::destroyNow(GameObject& object) {
    Running running(*this);
    object.destroying_ = true;
    if (object.activeInHierarchy_) deactivateTree(object);

    // Children go first, so a parent's onDestroy still finds nothing half-destroyed above it.
    std::vector<GameObject*> tree;
    object.forEachInTree(true, [&](GameObject& o) { tree.push_back(&o); });
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject& o = **it;
        o.destroying_ = true;
        for (size_t i = 1; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (c.ranRoutines_) routines_->stopAllOf(c);
            if (c.awoken_) {
                c.awoken_ = false;
                c.onDestroy();
            }
        }
    }
    object.transform_->detachFromParent();
    hierarchyEdited();
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = *it;
        o->transform_->children_.clear();
        o->transform_->parent_ = nullptr;
        const size_t index = o->objectIndex_;
        if (index < objects_.size() && objects_[index].get() == o) {
            if (index + 1 != objects_.size()) {
                objects_[index] = std::move(objects_.back());
                objects_[index]->objectIndex_ = index;
            }
            objects_.pop_back();
        }
    }
}

void World::destroyComponentNow(Component& c) {
    Running running(*this);
    c.destroying_ = true;
    if (c.live_) componentLeftLive(c);
    if (c.ranRoutines_) routines_->stopAllOf(c);
    if (c.awoken_) {
        c.awoken_ = false;
        c.onDestroy();
    }
    unregisterComponent(c);
    auto& list = c.owner_->components_;
    for (size_t i = 1; i < list.size(); ++i)
        if (list[i].get() == &c) {
            list.erase(list.begin() + std::ptrdiff_t(i));
            break;
        }
}

void World::processDestroys() {
    // Repeats because onDestroy may queue more. The references are looked up one at a time, since
    // an entry may already have gone along with its owner or parent.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(destroyComponents_);
        for (const Ref<Component>& ref : components)
            if (Component* c = ref.get()) destroyComponentNow(*c);
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyObjects_);
        for (const Ref<GameObject>& ref : objects)
            if (GameObject* o = ref.get()) destroyNow(*o);
    }
}

void World::compactLive() {
    if (liveHoles_) {
        size_t out = 0;
        for (Component* c : live_)
            if (c) {
                c->liveIndex_ = int32_t(out);
                live_[out++] = c;
            }
        live_.resize(out);
        liveHoles_ = false;
    }
    for (int p = 0; p < Component::kPhases; ++p) {
        if (!phaseHoles_[p]) continue;
        std::vector<PhaseSlot>& list = phases_[p];
        size_t out = 0;
        for (const PhaseSlot& slot : list)
            if (slot.component) {
                slot.component->phaseIndex_[p] = int32_t(out);
                list[out++] = slot;
            }
        list.resize(out);
        phaseHoles_[p] = false;
    }
}

// ---- The frame --------------------------------------------------------------------------------

size_t World::nextSystemSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void World::addSystem(size_t slot, std::unique_ptr<WorldSystem> system) {
    if (slot < systemsBySlot_.size() && systemsBySlot_[slot]) {
        Log::error("An engine system of this kind already exists in the world");
        return;
    }
    WorldSystem* raw = system.get();
    if (slot >= systemsBySlot_.size()) systemsBySlot_.resize(slot + 1, nullptr);
    systemsBySlot_[slot] = raw;
    systems_.push_back({slot, std::move(system)});
    pendingSystems_.push_back(raw);
    if (iteratingSystems_ == 0) joinPendingSystems();
}

void World::joinPendingSystems() {
    systemOrder_.insert(systemOrder_.end(), pendingSystems_.begin(), pendingSystems_.end());
    pendingSystems_.clear();
    // Stable, so systems with equal frameOrder keep their order of arrival: adding a 10 to [10,
    // 20] puts it between the two.
    std::stable_sort(
        systemOrder_.begin(), systemOrder_.end(),
        [](const WorldSystem* a, const WorldSystem* b) { return a->frameOrder() < b->frameOrder(); });
}

void World::advanceClock() {
    const auto now = std::chrono::steady_clock::now();
    float dt;
    if (time_.fixedFrameTime > 0.0f) {
        dt = time_.fixedFrameTime;
        rawFrameTime_ = dt;
        time_.realtimeSinceStartup += dt;
    } else {
        if (suppliedFrameTime_ >= 0.0f) {
            dt = suppliedFrameTime_;
        } else if (firstFrame_) {
            lastFrame_ = now;
            dt = 1.0f / 60.0f;
        } else {
            dt = std::chrono::duration<float>(now - lastFrame_).count();
        }
        lastFrame_ = now;
        rawFrameTime_ = dt;
        time_.realtimeSinceStartup += dt;
        dt = std::min(dt, time_.maximumDeltaTime);
    }
    firstFrame_ = false;
    suppliedFrameTime_ = -1.0f;
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * std::max(time_.timeScale, 0.0f);
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;
}

void World::step() {
    Running running(*this);
    advanceClock();
    forSystems([](WorldSystem& s) { s.onInput(); });
    runPendingStarts();

    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    const double fixedDt = std::max(time_.fixedDeltaTime, 1e-4f);
    while (fixedAccumulator_ + 1e-7 >= fixedDt) {
        if (steps == time_.maxFixedStepsPerFrame) {
            fixedAccumulator_ = 0.0; // too far behind: drop the rest rather than spiral
            break;
        }
        const float frameDelta = time_.deltaTime;
        time_.inFixedStep = true;
        time_.deltaTime = float(fixedDt);
        time_.fixedTime += fixedDt;
        forSystems([&](WorldSystem& s) { s.onPhysicsStep(float(fixedDt)); });
        runPhase(Component::kFixed);
        forSystems([](WorldSystem& s) { s.onContacts(); });
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
        fixedAccumulator_ -= fixedDt;
        ++steps;
        runPendingStarts();
    }

    runPhase(Component::kUpdate);
    forSystems([](WorldSystem& s) { s.onUpdate(); });
    routines_->resumeDue();
    forSystems([](WorldSystem& s) { s.onTweens(); });
    runPhase(Component::kLate);
    forSystems([](WorldSystem& s) { s.onLateUpdate(); });
    processDestroys();
    compactLive();
    forSystems([](WorldSystem& s) { s.onRender(); });
    routines_->resumeEndOfFrame();
    processDestroys();
    compactLive();
    forSystems([](WorldSystem& s) { s.onEndOfFrame(); });
    ++time_.frameCount;
}

void World::step(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i)
        step();
}

void World::runFor(float seconds) {
    // Counts unscaled time, so it also ends while timeScale is 0. The margin absorbs rounding: 0.1
    // s with fixed frames of 0.02 takes 5 steps, not a sixth for a sum that falls just short.
    const double end = time_.unscaledTime + double(seconds) - 1e-6;
    while (time_.unscaledTime < end && !quitRequested_)
        step();
}

void World::applicationPause(bool paused) {
    Running running(*this);
    for (size_t i = 0; i < live_.size(); ++i)
        if (Component* c = live_[i]) c->onApplicationPause(paused);
    forSystems([paused](WorldSystem& s) { s.onApplicationPause(paused); });
}

void World::applicationQuit() {
    if (quitCallbacksRan_) return;
    Running running(*this);
    quitCallbacksRan_ = true;
    for (size_t i = 0; i < live_.size(); ++i)
        if (Component* c = live_[i]) c->onApplicationQuit();
    forSystems([](WorldSystem& s) { s.onApplicationQuit(); });
}
