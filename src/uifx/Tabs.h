// Tabs.h — a tab strip: pressing a tab shows its content, hides the others' and leaves the pressed
// tab looking pushed in.
#pragma once
#include "platform/Component.h"

#include <vector>

class Tabs : public Component {
public:
    // Settings (from the scene): index-matched
    std::vector<Ref<GameObject>> tabButtons;
    std::vector<Ref<GameObject>> contentTabs;

    void TabButtonPressed(int no); // bound to each tab button with its own index

    FIELDS(Tabs, tabButtons, contentTabs)
    BINDABLE(Tabs, TabButtonPressed)
};
