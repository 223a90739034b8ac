#include "market/StatsApp.h"

#include "market/FiguresChart.h"
#include "platform/GameObject.h"

void StatsApp::Open() {
    if (GameObject* shown = panel.get()) shown->setActive(true);
    ShowDays(days);
}

void StatsApp::Close() {
    if (GameObject* shown = panel.get()) shown->setActive(false);
}

void StatsApp::ShowDays(int32_t count) {
    days = count;
    for (const Ref<FiguresChart>& ref : charts)
        if (FiguresChart* chart = ref.get()) chart->showDays(count);
}
