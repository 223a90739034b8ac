#include "market/FiguresChart.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
const Color kCaption = Color::fromHex(0x9fb3c8);
const Color kGain = Color::fromHex(0x4cc27a);
const Color kLoss = Color::fromHex(0xe05a4a);
const Color kLine = Color::fromHex(0x6bb7ff);
const Color kStars = Color::fromHex(0xf2c230);

RectTransform& rectOf(Component& c) {
    return *c.gameObject().getComponent<RectTransform>();
}

void between(RectTransform& r, Vec2 min, Vec2 max) {
    r.setAnchors(min, max);
    r.sizeDelta = Vec2(0.0f);
    r.anchoredPosition = Vec2(0.0f);
    r.pivot = Vec2(0.5f);
}

bool isMoney(FiguresChart::Figure f) {
    return f == FiguresChart::Figure::Profit || f == FiguresChart::Figure::Revenue;
}
} // namespace

double FiguresChart::valueOf(const DayFigures& day, Figure f) {
    switch (f) {
    case Figure::Profit:
        return double(day.profitCents()) / 100.0;
    case Figure::Revenue:
        return double(day.revenueCents) / 100.0;
    case Figure::Customers:
        return day.customersServed;
    case Figure::LostToPrice:
        return day.lostToPrice;
    case Figure::Rating:
        return day.rating;
    }
    return 0.0;
}

std::string FiguresChart::axisText(double value, Figure f) {
    char text[32];
    if (f == Figure::Rating) {
        std::snprintf(text, sizeof text, "%.1f", value);
    } else if (isMoney(f)) {
        const double size = std::fabs(value);
        const char* sign = value < 0.0 ? "-" : "";
        if (size >= 1000.0)
            std::snprintf(text, sizeof text, "%s$%.1fk", sign, size / 1000.0);
        else
            std::snprintf(text, sizeof text, "%s$%.0f", sign, size);
    } else {
        std::snprintf(text, sizeof text, "%.0f", value);
    }
    return text;
}

FiguresChart& FiguresChart::build(Transform& parent, const std::string& name, const std::string& caption,
                                  Figure figure, int32_t days, bool line) {
    Image& back = ui::createImage(parent, name, Color{0.13f, 0.16f, 0.21f, 1.0f});
    ui::roundCorners(back, 10.0f);
    rectOf(back).stretch();
    FiguresChart& chart = back.gameObject().addComponent<FiguresChart>();
    chart.figure = figure;
    chart.line = line;
    chart.days = std::clamp(days, 1, int32_t(DayHistory::kKeptDays));
    Transform& t = back.transform();
    Label& heading = ui::createLabel(t, "Title", caption, 18.0f, TextAnchor::UpperLeft);
    heading.bold = true;
    heading.wrap = false;
    RectTransform& h = rectOf(heading);
    h.setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    h.pivot = {0.0f, 1.0f};
    h.sizeDelta = {-20.0f, 24.0f};
    h.anchoredPosition = {10.0f, -6.0f};
    chart.title = heading;
    // The plot: room on the left for the axis, at the top for the title, at the foot for the days.
    RectTransform& plot = ui::createElement(t, "Plot");
    plot.setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    plot.pivot = {0.0f, 0.0f};
    plot.anchoredPosition = {58.0f, 24.0f};
    plot.sizeDelta = {-70.0f, -58.0f};
    chart.plot = plot;
    Image& zero = ui::createImage(plot.transform(), "Zero", kCaption, {1.0f, 1.0f});
    chart.zeroLine = zero;
    auto axis = [&](const char* label, float y) -> Label& {
        Label& a =
            ui::createLabel(plot.transform(), label, "", 14.0f, TextAnchor::MiddleRight, {52.0f, 18.0f});
        a.wrap = false;
        a.setColor(kCaption);
        RectTransform& r = rectOf(a);
        r.setAnchors({0.0f, y}, {0.0f, y});
        r.pivot = {1.0f, 0.5f};
        r.anchoredPosition = {-4.0f, 0.0f};
        return a;
    };
    chart.highText = axis("High", 1.0f);
    chart.lowText = axis("Low", 0.0f);
    for (int32_t i = 0; i < chart.days; ++i) {
        Image& mark =
            ui::createImage(plot.transform(), "Day" + std::to_string(i), line ? kLine : kGain, {8.0f, 8.0f});
        if (line) ui::roundCorners(mark, 4.0f);
        mark.raycastTarget = false;
        chart.marks.emplace_back(mark);
        if (line && i + 1 < chart.days) {
            Image& link = ui::createImage(plot.transform(), "Link" + std::to_string(i), kLine, {1.0f, 2.0f});
            link.raycastTarget = false;
            chart.links.emplace_back(link);
        }
        Label& day = ui::createLabel(plot.transform(), "DayText" + std::to_string(i), "", 13.0f,
                                     TextAnchor::UpperCenter, {40.0f, 18.0f});
        day.wrap = false;
        day.setColor(kCaption);
        chart.dayTexts.emplace_back(day);
    }
    chart.redraw(); // it was enabled before it had its pieces
    return chart;
}

void FiguresChart::showDays(int32_t count) {
    days = std::clamp(count, 1, int32_t(marks.size()));
    redraw();
}

void FiguresChart::onEnable() {
    redraw();
}

void FiguresChart::lateUpdate() {
    sinceDrawn_ += world().time().unscaledDeltaTime;
    if (sinceDrawn_ >= 1.0f) redraw();
}

void FiguresChart::redraw() {
    sinceDrawn_ = 0.0f;
    RectTransform* area = plot.get();
    if (!area) return;
    const int32_t shown = std::clamp(days, 1, int32_t(marks.size()));
    const std::vector<DayFigures> figures = DayHistory::last(size_t(shown), withToday);
    // Days are drawn right-aligned: the latest at the right edge, missing early days left empty.
    const size_t first = size_t(shown) - figures.size();
    double high = figure == Figure::Rating ? 5.0 : 0.0, low = 0.0;
    for (const DayFigures& day : figures) {
        high = std::max(high, valueOf(day, figure));
        low = std::min(low, valueOf(day, figure));
    }
    if (high - low < 1e-9) high = low + 1.0;
    const float zero = float(-low / (high - low));
    if (Label* l = highText.get()) l->text = axisText(high, figure);
    if (Label* l = lowText.get()) l->text = axisText(low, figure);
    if (Image* z = zeroLine.get()) {
        between(rectOf(*z), {0.0f, zero}, {1.0f, zero});
        rectOf(*z).sizeDelta = {0.0f, 1.0f};
    }
    const Vec2 size = area->rect().size;
    const float slot = 1.0f / float(shown);
    const int labelEvery = shown > 10 ? 5 : 1;
    Vec2 previous{-1.0f};
    for (const Ref<Image>& ref : links)
        if (Image* link = ref.get(); link && link->gameObject().activeSelf())
            link->gameObject().setActive(false);
    for (size_t i = 0; i < marks.size(); ++i) {
        Image* mark = marks[i].get();
        Label* dayText = i < dayTexts.size() ? dayTexts[i].get() : nullptr;
        const bool used = i >= first && i < size_t(shown);
        if (mark && mark->gameObject().activeSelf() != used) mark->gameObject().setActive(used);
        if (dayText && dayText->gameObject().activeSelf() != used) dayText->gameObject().setActive(used);
        if (!used || !mark) continue;
        const DayFigures& day = figures[i - first];
        const double value = valueOf(day, figure);
        const float y = float((value - low) / (high - low));
        const float x0 = float(i) * slot, x1 = x0 + slot;
        RectTransform& r = rectOf(*mark);
        if (line) {
            r.setAnchors({(x0 + x1) * 0.5f, y}, {(x0 + x1) * 0.5f, y});
            r.sizeDelta = {8.0f, 8.0f};
            r.anchoredPosition = Vec2(0.0f);
            r.pivot = Vec2(0.5f);
            mark->setColor(figure == Figure::Rating ? kStars : kLine);
            const Vec2 at{(x0 + x1) * 0.5f * size.x, y * size.y};
            if (previous.x >= 0.0f && i > 0 && i - 1 < links.size()) {
                if (Image* link = links[i - 1].get()) {
                    const Vec2 d = at - previous;
                    RectTransform& l = rectOf(*link);
                    l.setAnchors(Vec2(0.0f), Vec2(0.0f));
                    l.pivot = {0.0f, 0.5f};
                    l.anchoredPosition = previous;
                    l.sizeDelta = {glm::length(d), 2.0f};
                    link->transform().setLocalEulerAngles(
                        {0.0f, 0.0f, std::atan2(d.y, d.x) * math::kRadToDeg});
                    link->setColor(figure == Figure::Rating ? kStars : kLine);
                    link->gameObject().setActive(true);
                }
            }
            previous = at;
        } else {
            const float gap = slot * 0.18f;
            const float top = std::max(y, zero), bottom = std::min(y, zero);
            between(r, {x0 + gap, bottom}, {x1 - gap, std::max(top, bottom + 0.004f)});
            mark->setColor(value < 0.0 ? kLoss : kGain);
        }
        if (dayText) {
            RectTransform& d = rectOf(*dayText);
            d.setAnchors({(x0 + x1) * 0.5f, 0.0f}, {(x0 + x1) * 0.5f, 0.0f});
            d.pivot = {0.5f, 1.0f};
            d.anchoredPosition = {0.0f, -3.0f};
            const bool labelled = (int(i) - int(first)) % labelEvery == 0 || i + 1 == size_t(shown);
            dayText->text =
                labelled ? (i + 1 == size_t(shown) && withToday ? "Today" : std::to_string(day.day + 1))
                         : std::string();
        }
    }
}
