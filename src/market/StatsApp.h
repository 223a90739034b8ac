// StatsApp.h — the laptop's "Stats" app: the store's figures of the last 7 or 30 days as charts
// (profit, revenue, customers served and lost to prices, rating).
#pragma once
#include "platform/Component.h"

#include <vector>

class FiguresChart;

class StatsApp : public Component {
public:
    Ref<GameObject> panel; // the app's panel, hidden until opened
    std::vector<Ref<FiguresChart>> charts;
    int32_t days = 7; // days the charts show

    void Open();
    void Close();
    void ShowDays(int32_t count); // bound to the "7 Days" and "30 Days" buttons

    FIELDS(StatsApp, panel, charts, days)
    BINDABLE(StatsApp, Open, Close, ShowDays)
};
