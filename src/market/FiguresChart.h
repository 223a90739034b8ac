// FiguresChart.h — one of the store's figures over its last days, drawn with the UI toolkit: bars
// (profit, customers) or a line (revenue, rating) over a plot with its zero line, the highest and
// lowest value on the left axis and the days along the bottom. Today's figures as they stand are
// the last day. Redrawn when shown and once a second while shown; build() makes its pieces.
#pragma once
#include "market/DayHistory.h"
#include "platform/Component.h"

#include <string>
#include <vector>

class Image;
class Label;
class RectTransform;

class FiguresChart : public Component {
public:
    enum class Figure { Profit, Revenue, Customers, LostToPrice, Rating };

    // Settings
    Figure figure = Figure::Profit;
    int32_t days = 7;      // days drawn, today last (1..DayHistory::kKeptDays)
    bool line = false;     // a line through the days instead of bars
    bool withToday = true; // today's figures as the last day

    // Pieces (made by build)
    Ref<Label> title;
    Ref<RectTransform> plot; // the area the days are drawn in
    Ref<Image> zeroLine;
    Ref<Label> highText, lowText;  // the axis: the highest and lowest value drawn
    std::vector<Ref<Image>> marks; // a bar or a dot per day
    std::vector<Ref<Image>> links; // line charts: the segment from each dot to the next
    std::vector<Ref<Label>> dayTexts;

    // The chart's pieces under `parent`, filling it; `caption` is its title.
    static FiguresChart& build(Transform& parent, const std::string& name, const std::string& caption,
                               Figure figure, int32_t days, bool line);
    // The value of one day's figure: dollars for money, a count, or stars.
    static double valueOf(const DayFigures& day, Figure figure);
    // The axis text of a value: "$1.2k", "-$40", "12", "4.5".
    static std::string axisText(double value, Figure figure);

    void redraw();
    void showDays(int32_t count); // bound to the 7- and 30-day buttons

    FIELDS(FiguresChart, days, line, withToday, title, plot, zeroLine, highText, lowText, marks, links,
           dayTexts)
    BINDABLE(FiguresChart, redraw, showDays)

protected:
    void onEnable() override;
    void lateUpdate() override;

private:
    float sinceDrawn_ = 0.0f; // unscaled seconds since the last redraw
};
