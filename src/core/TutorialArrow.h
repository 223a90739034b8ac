// TutorialArrow.h — the row of guidance arrows of the first day, one per step. A step's arrow
// shows until the step is done; a done step is saved and its arrow never shows again.
#pragma once
#include "platform/Component.h"
#include "platform/Registered.h"

#include <vector>

class TutorialArrow : public Component {
public:
    static RegisteredRef<TutorialArrow> instance; // the scene's arrow row, once it has run

    std::vector<Ref<GameObject>> Arrows; // one arrow object per guidance step, by step number

    // Hides the step's arrow and saves the step as done.
    void TaskComp(int taskNo);
    // Shows the step's arrow unless the step is already done.
    void ShowNextTask(int taskToShow);

    FIELDS(TutorialArrow, Arrows)
    BINDABLE(TutorialArrow, TaskComp, ShowNextTask)

protected:
    void start() override;

private:
    GameObject* arrow(int step) const;
};
