// SceneManager.h — the game's scenes: builders registered by name and build index, loaded by
// name or index, at once or ahead of time with an activation switch.
//
// Loading replaces the running scene: its objects are destroyed (those kept with
// World::dontDestroyOnLoad survive, their routines stopped with the rest) and the builder of the
// new one runs in a fresh World scene. Loads asked for during a frame are carried out at the end
// of that frame (onEndOfFrame, after the end-of-frame routines and destroys, before the preference
// commit), so no update loop ever sees half a scene; the new scene's components get awake and
// onEnable there and start before their first update in the next frame.
#pragma once
#include "platform/Event.h"
#include "platform/WorldSystem.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class World;

// The state of one requested load, shared by the scene manager and whoever asked for it.
class SceneLoadOperation {
public:
    // 0 when asked for, 0.9 once the scene is built and waits for its activation, 1 when done.
    float progress() const { return progress_; }
    // The scene replaces the running one only while this is true (true by default). An
    // operation waiting for it holds back every load asked for after it.
    bool allowSceneActivation = true;
    // True when the operation is over: the scene replaced the running one, or the request failed.
    bool isDone() const { return done_; }
    // The name or index was not registered; nothing was loaded.
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return name_; }
    int buildIndex() const { return buildIndex_; }

private:
    friend class SceneManager;
    std::string name_;
    int buildIndex_ = -1;
    float progress_ = 0.0f;
    bool async_ = false;
    bool built_ = false; // held, waiting for activation
    int scene_ = -1;     // World scene the builder filled
    bool done_ = false;
    bool failed_ = false;
};

class SceneManager : public WorldSystem {
public:
    using Builder = std::function<void(World&)>;

    explicit SceneManager(World& world);

    // Registers a builder. A name or index already taken is refused with a logged error.
    bool addScene(std::string name, int buildIndex, Builder builder);
    int sceneCount() const { return int(scenes_.size()); }
    bool hasScene(std::string_view name) const { return findByName(name) != nullptr; }
    // The registered names in build-index order.
    std::vector<std::string> sceneNames() const;
    // Name of the scene registered at a build index; empty when there is none.
    std::string sceneNameAt(int buildIndex) const;

    // Asks for a load at the end of the frame. An unknown name or index logs
    // "Scene not found: <name or index>", changes nothing and returns false.
    bool load(std::string_view name);
    bool load(int buildIndex);
    // Asks for a load whose scene is built ahead and replaces the running one once the operation
    // allows its activation. Never null: an unknown scene gives a failed, done operation.
    std::shared_ptr<SceneLoadOperation> loadAsync(std::string_view name);
    std::shared_ptr<SceneLoadOperation> loadAsync(int buildIndex);

    // Carries out the loads asked for so far. The frame does it by itself; the program calls it
    // between frames to build its first scene before the first frame runs.
    void applyPendingLoads();

    // The scene running now; empty and -1 before the first load.
    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneIndex() const { return activeIndex_; }
    // Raised once the new scene has replaced the old one: its name and build index.
    Event<void(const std::string&, int)> sceneLoaded;

    // WorldSystem
    void onEndOfFrame() override { applyPendingLoads(); }
    // Before the preference store, so what the scene change writes is in the frame's commit.
    int frameOrder() const override { return 900; }

private:
    struct Entry {
        std::string name;
        int buildIndex;
        Builder builder;
    };
    const Entry* findByName(std::string_view name) const;
    const Entry* findByIndex(int buildIndex) const;
    std::shared_ptr<SceneLoadOperation> request(const Entry* entry, std::string_view asked, bool async);
    void buildHeld(SceneLoadOperation& op, const Entry& entry);
    void activate(SceneLoadOperation& op, const Entry& entry);

    World& world_;
    std::vector<Entry> scenes_;
    std::deque<std::shared_ptr<SceneLoadOperation>> pending_;
    std::string activeName_;
    int activeIndex_ = -1;
    bool applying_ = false;
};
