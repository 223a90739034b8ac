// GuideLine.h — keeps the instruction line on the player's next step. It holds the steps of a
// scene in order, each a line and the condition under which it is the next step; a few times a
// second, and whenever another part wrote the line, the first step whose condition holds writes
// its line and shows the line's panel. So the line is never empty, never hidden outside the
// moments that hide the whole HUD, and never goes back to a step the player has done.
#pragma once
#include "platform/Component.h"

#include <functional>
#include <string>
#include <vector>

class PromptTextUI;

class GuideLine : public Component {
public:
    struct Step {
        std::string name;            // what the step is, for the inspector and the tests
        std::string line;            // the instruction shown while it is the next step
        std::function<bool()> holds; // whether it is the next step now
    };

    // Settings (from the scene)
    Ref<PromptTextUI> promptUI;  // whose instruction line is kept
    float checkInterval = 0.25f; // seconds of real time between two checks
    std::vector<Step> steps;     // in order: the first that holds is shown

    // State
    std::string currentStep; // name of the step shown, empty before the first check

    // The first step whose condition holds now, or null.
    const Step* nextStep() const;
    void Refresh(); // checks at once (the start of a day, a panel closed)

    FIELDS(GuideLine, promptUI, checkInterval, currentStep)
    BINDABLE(GuideLine, Refresh)

protected:
    void lateUpdate() override;

private:
    float sinceCheck_ = 0.0f;
    std::string written_; // the line this guide last wrote
};
