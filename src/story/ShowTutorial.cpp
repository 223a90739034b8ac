#include "story/ShowTutorial.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"

void ShowTutorial::start() {
    value = TutorialName.empty() ? 0 : world().system<Prefs>().getInt(TutorialName, 0);
    if (GameObject* panel = Tutorial.get()) panel->setActive(value == 0);
}

void ShowTutorial::TutorialClicked() {
    if (value != 0) return;
    value = 1;
    // Without a key the dismissal lasts only for this scene: nothing is written under an empty name.
    if (TutorialName.empty())
        Log::error("ShowTutorial '" + gameObject().name() + "' has no key to save its dismissal under");
    else
        world().system<Prefs>().setInt(TutorialName, 1);
    if (GameObject* panel = Tutorial.get()) panel->setActive(false);
}
