#include "core/TutorialArrow.h"

#include "core/GamePrefs.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

RegisteredRef<TutorialArrow> TutorialArrow::instance;

void TutorialArrow::start() {
    instance = *this;
    if (_GamePrefs::GetTutorial(0) == 0) ShowNextTask(0);
}

GameObject* TutorialArrow::arrow(int step) const {
    if (step < 0 || size_t(step) >= Arrows.size()) {
        Log::error("No guidance arrow for step " + std::to_string(step));
        return nullptr;
    }
    return Arrows[size_t(step)].get();
}

// The step is saved as done even when arrow() finds no object for it.
void TutorialArrow::TaskComp(int taskNo) {
    if (GameObject* a = arrow(taskNo)) a->setActive(false);
    _GamePrefs::SetTutorial(taskNo);
}

void TutorialArrow::ShowNextTask(int taskToShow) {
    if (_GamePrefs::GetTutorial(taskToShow) != 0) return;
    if (GameObject* a = arrow(taskToShow)) a->setActive(true);
}
