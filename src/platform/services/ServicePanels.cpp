#include "platform/services/ServicePanels.h"

#include <algorithm>

const PanelButton* ServicePanel::button(std::string_view label) const {
    for (const PanelButton& b : buttons)
        if (b.label == label) return &b;
    return nullptr;
}

ServicePanels::ServicePanels(World&) {}

int ServicePanels::open(ServicePanel panel) {
    // Ids count up from 1 and are not reused after close(), so a late call with an old id cannot
    // reach a newer panel.
    panel.id = ++lastId_;
    panels_.push_back(std::move(panel));
    if (view_) view_->panelOpened(panels_.back());
    return lastId_;
}

ServicePanel* ServicePanels::find(int id) {
    for (ServicePanel& p : panels_)
        if (p.id == id) return &p;
    return nullptr;
}

const ServicePanel* ServicePanels::get(int id) const {
    for (const ServicePanel& p : panels_)
        if (p.id == id) return &p;
    return nullptr;
}

void ServicePanels::setText(int id, std::string text) {
    ServicePanel* p = find(id);
    if (!p || p->text == text) return;
    p->text = std::move(text);
    if (view_) view_->panelChanged(*p);
}

void ServicePanels::setEnabled(int id, std::string_view label, bool enabled) {
    ServicePanel* p = find(id);
    if (!p) return;
    // Several buttons may share a label: all of them are switched, and the view hears only of
    // those that really change.
    for (PanelButton& b : p->buttons)
        if (b.label == label && b.enabled != enabled) {
            b.enabled = enabled;
            if (view_) view_->panelChanged(*p);
        }
}

void ServicePanels::close(int id) {
    const auto removed = std::erase_if(panels_, [id](const ServicePanel& p) { return p.id == id; });
    if (removed && view_) view_->panelClosed(id);
}

const ServicePanel* ServicePanels::top(PanelKind kind) const {
    for (auto it = panels_.rbegin(); it != panels_.rend(); ++it)
        if (it->kind == kind) return &*it;
    return nullptr;
}

float ServicePanels::bottomBannerHeight() const {
    float tallest = 0.0f;
    for (const ServicePanel& p : panels_) {
        const bool atTheFoot = p.position == 1 || p.position == 4 || p.position == 5;
        if (p.kind == PanelKind::Banner && atTheFoot) tallest = std::max(tallest, float(p.height));
    }
    return tallest;
}

bool ServicePanels::press(int id, std::string_view label) {
    const ServicePanel* p = get(id);
    if (!p) return false;
    const PanelButton* b = p->button(label);
    if (!b || !b->enabled || !b->onPress) return false;
    // The handler usually closes this very panel, so it runs from a copy.
    std::function<void()> handler = b->onPress;
    handler();
    return true;
}

bool ServicePanels::press(PanelKind kind, std::string_view label) {
    const ServicePanel* p = top(kind);
    return p && press(p->id, label);
}

// A view set late is told of the panels already open, bottom first, so it can stack them in the
// same order.
void ServicePanels::setView(std::unique_ptr<ServicePanelView> view) {
    view_ = std::move(view);
    if (view_)
        for (const ServicePanel& p : panels_)
            view_->panelOpened(p);
}
