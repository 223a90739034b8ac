#include "story/Level.h"

#include "core/GamePlayReferences.h"
#include "flow/GamePlayManager.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

RegisteredRef<Level> Level::instance;

namespace {
GameObject* at(const std::vector<Ref<GameObject>>& list, int32_t i) {
    // An index outside the list and a dead reference both give null, which setActive ignores, so
    // cutScenes may be shorter than tasks.
    return i >= 0 && size_t(i) < list.size() ? list[size_t(i)].get() : nullptr;
}
void setActive(GameObject* object, bool active) {
    if (object) object->setActive(active);
}
void enable(const Ref<Canvas>& canvas, bool enabled) {
    if (Canvas* c = canvas.get()) c->setEnabled(enabled);
}
} // namespace

void Level::awake() {
    instance = *this;
    // All tasks are switched off here so that each one waits for DelayActivePlayer to bring it in.
    for (const Ref<GameObject>& task : tasks)
        setActive(task.get(), false);
}

void Level::start() {
    levelComplete = false;
    GamePlayReferences* refs = GamePlayReferences::Instance.get();
    if (!refs || !refs->currentController) return;
    enable(refs->currentController, false);
    enable(refs->miniMap, false);
    if (Label* text = refs->taskText.get())
        if (!taskTexts.empty()) text->text = taskTexts[0];
    setActive(refs->storyPanel.get(), true);
}

Routine Level::FadeScreen() {
    GamePlayReferences* refs = GamePlayReferences::Instance.get();
    Image* fade = refs ? refs->fadeImage.get() : nullptr;
    if (!fade) co_return;
    Ref<GameObject> fadeObject(fade->gameObject());
    fadeObject->setActive(true);
    // Counted in real time, so the image still goes away if the game's time scale is slowed or
    // zero.
    co_await waitRealtime(kFadeSeconds);
    setActive(fadeObject.get(), false);
}

void Level::ActivePlayer() {
    startRoutine(FadeScreen());
    startRoutine(DelayActivePlayer());
}

Routine Level::DelayActivePlayer() {
    co_await wait(kSwitchSeconds);
    GamePlayReferences* refs = GamePlayReferences::Instance.get();
    if (refs) setActive(refs->storyPanel.get(), false);
    if (size_t(taskCount) < tasks.size()) setActive(at(tasks, taskCount), true);
    if (!refs) co_return;
    setActive(refs->Player.get(), true);
    enable(refs->currentController, true);
    // The timer runs only while the player has control; taskComplete stops it again before the
    // cut-scene.
    TimerShared::timerIsRunning = true;
    enable(refs->miniMap, true);
}

void Level::taskComplete() {
    setActive(at(tasks, taskCount), false);
    TimerShared::timerIsRunning = false;
    startRoutine(delay());
}

Routine Level::delay() {
    GamePlayReferences* refs = GamePlayReferences::Instance.get();
    if (refs) {
        enable(refs->currentController, false);
        enable(refs->miniMap, false);
    }
    TimerShared::timerIsRunning = false;
    startRoutine(FadeScreen());
    co_await wait(kSwitchSeconds);
    setActive(at(cutScenes, taskCount), true);
    // A task without an entry gets zero seconds. With an entry of 3, the next ActivePlayer call
    // comes 0.5 + 3 + 0.5 = 4 scaled seconds after completion.
    co_await wait(size_t(taskCount) < cutSceneTime.size() ? cutSceneTime[size_t(taskCount)] : 0.0f);
    startRoutine(FadeScreen());
    co_await wait(kSwitchSeconds);
    setActive(at(cutScenes, taskCount), false);
    setActive(at(tasks, taskCount), false);
    // Advanced only after the finished task and its cut-scene are hidden, since both are looked up
    // by the old index.
    ++taskCount;
    if (size_t(taskCount) < tasks.size()) {
        ActivePlayer();
    } else if (GamePlayManager* manager = GamePlayManager::instance.get()) {
        manager->LevelComplete();
    }
}
