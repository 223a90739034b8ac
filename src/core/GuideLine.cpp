#include "core/GuideLine.h"

#include "core/PromptTextUI.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Label.h"

const GuideLine::Step* GuideLine::nextStep() const {
    for (const Step& step : steps)
        if (!step.holds || step.holds()) return &step;
    return nullptr;
}

void GuideLine::Refresh() {
    PromptTextUI* ui = promptUI.get();
    Label* label = ui ? ui->instText.get() : nullptr;
    if (!label) return;
    sinceCheck_ = 0.0f;
    const Step* step = nextStep();
    if (!step) return;
    currentStep = step->name;
    if (label->text != step->line) ui->SetInstText(step->line);
    written_ = step->line;
    if (Transform* panel = label->transform().parent())
        if (!panel->gameObject().activeSelf()) panel->gameObject().setActive(true);
}

void GuideLine::lateUpdate() {
    const PromptTextUI* ui = promptUI.get();
    const Label* label = ui ? ui->instText.get() : nullptr;
    if (!label) return;
    sinceCheck_ += world().time().unscaledDeltaTime;
    const Transform* panel = label->transform().parent();
    const bool overwritten = label->text != written_ || (panel && !panel->gameObject().activeSelf());
    if (overwritten || sinceCheck_ >= checkInterval) Refresh();
}
