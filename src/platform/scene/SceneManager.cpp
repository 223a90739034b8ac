/*
 * Queues scene loads and swaps scenes at a controlled moment. Every load call goes through one
 * request step that either fails at once or appends an operation to a first-in, first-out queue.
 * Applying the queue builds a scene ahead if asked to, waits for permission to activate, then
 * unloads the old scene and announces the new one. The caller and the queue share each operation,
 * so its progress can be watched from outside.
 */
#include "platform/scene/SceneManager.h"

#include "platform/Log.h"
#include "platform/World.h"

#include <algorithm>

SceneManager::SceneManager(World& world) : world_(world) {}

bool SceneManager::addScene(std::string name, int buildIndex, Builder builder) {
    if (name.empty() || buildIndex < 0 || !builder) {
        Log::error("A scene needs a name, a build index of 0 or more and a builder");
        return false;
    }
    // Both keys must be unique, since lookups return the first match and queued loads find their
    // scene again by index.
    if (findByName(name) || findByIndex(buildIndex)) {
        Log::error("Scene " + name + " (build index " + std::to_string(buildIndex) +
                   ") is already registered under that name or index");
        return false;
    }
    scenes_.push_back({std::move(name), buildIndex, std::move(builder)});
    return true;
}

std::vector<std::string> SceneManager::sceneNames() const {
    // Pointers are sorted rather than entries, so scenes_ keeps its registration order and no
    // builder is copied.
    std::vector<const Entry*> sorted;
    for (const Entry& e : scenes_)
        sorted.push_back(&e);
    std::sort(sorted.begin(), sorted.end(),
              [](const Entry* a, const Entry* b) { return a->buildIndex < b->buildIndex; });
    std::vector<std::string> names;
    for (const Entry* e : sorted)
        names.push_back(e->name);
    return names;
}

std::string SceneManager::sceneNameAt(int buildIndex) const {
    const Entry* entry = findByIndex(buildIndex);
    return entry ? entry->name : std::string();
}

// True means the load was queued, not that the scene is running yet.
bool SceneManager::load(std::string_view name) {
    return !request(findByName(name), name, false)->failed();
}

bool SceneManager::load(int buildIndex) {
    return !request(findByIndex(buildIndex), std::to_string(buildIndex), false)->failed();
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadAsync(std::string_view name) {
    return request(findByName(name), name, true);
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadAsync(int buildIndex) {
    return request(findByIndex(buildIndex), std::to_string(buildIndex), true);
}

std::shared_ptr<SceneLoadOperation> SceneManager::request(const Entry* entry, std::string_view asked,
                                                          bool async) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->async_ = async;
    // A failed operation is finished at once and never queued, so it cannot hold up later loads;
    // its build index stays -1.
    if (!entry) {
        Log::error("Scene not found: " + std::string(asked));
        op->name_ = std::string(asked);
        op->failed_ = true;
        op->done_ = true;
        return op;
    }
    op->name_ = entry->name;
    op->buildIndex_ = entry->buildIndex;
    pending_.push_back(op);
    return op;
}

void SceneManager::applyPendingLoads() {
    // A call made from inside a builder or a sceneLoaded handler returns here, leaving the queue
    // to the outer call.
    if (applying_ || pending_.empty()) return;
    applying_ = true;
    // Loads asked for while these run (by a builder, awake or onDestroy) wait for the next call,
    // so a scene that loads itself cannot spin here.
    const size_t count = pending_.size();
    // If one load is queued and its builder asks for another, count stays 1 and the second waits
    // for the next call.
    for (size_t n = 0; n < count && !pending_.empty(); ++n) {
        std::shared_ptr<SceneLoadOperation> op = pending_.front();
        const Entry entry = *findByIndex(op->buildIndex_); // a builder may register more scenes
        if (op->async_ && !op->built_) buildHeld(*op, entry);
        // The operation stays at the front, so later loads wait behind it. built_ keeps the next
        // call from building it twice.
        if (!op->allowSceneActivation) break;
        pending_.pop_front();
        activate(*op, entry);
    }
    applying_ = false;
}

void SceneManager::buildHeld(SceneLoadOperation& op, const Entry& entry) {
    // Read before beginScene, because the builder fills the scene that becomes active there and
    // the running one must be restored afterwards.
    const int running = world_.activeScene();
    const int fresh = world_.beginScene();
    world_.holdScene(fresh);
    entry.builder(world_);
    // Until the switch, objects the running scene creates belong to it and go with it.
    world_.setActiveScene(running);
    op.scene_ = fresh;
    op.built_ = true;
    op.progress_ = 0.9f;
}

void SceneManager::activate(SceneLoadOperation& op, const Entry& entry) {
    // The old scene goes first, so its onDestroy never undoes what the new scene's awake set up.
    world_.unloadScene(world_.activeScene());
    // A scene built ahead is only made active and released from its hold; otherwise the builder
    // runs now, after the old scene has gone.
    if (op.built_) {
        world_.setActiveScene(op.scene_);
        world_.releaseScene(op.scene_);
    } else {
        op.scene_ = world_.beginScene();
        entry.builder(world_);
    }
    activeName_ = entry.name;
    activeIndex_ = entry.buildIndex;
    op.progress_ = 1.0f;
    op.done_ = true;
    // Raised last, so handlers already see the new active scene and a finished operation.
    sceneLoaded.raise(activeName_, activeIndex_);
}

const SceneManager::Entry* SceneManager::findByName(std::string_view name) const {
    for (const Entry& e : scenes_)
        if (e.name == name) return &e;
    return nullptr;
}

const SceneManager::Entry* SceneManager::findByIndex(int buildIndex) const {
    for (const Entry& e : scenes_)
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}
