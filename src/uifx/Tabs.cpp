/*
 * Switches tabs by index, easing button scales between 1 and 0.9 and activating one content
 * object.
 */
#include "uifx/Tabs.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/tween/Tweens.h"

#include <string>

void Tabs::TabButtonPressed(int no) {
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (no < 0 || size_t(no) >= tabButtons.size() || size_t(no) >= contentTabs.size()) {
        Log::error("Tabs on " + gameObject().name() + ": no tab " + std::to_string(no));
        return;
    }
    Tweens& tweens = world().system<Tweens>();
    for (size_t i = 0; i < tabButtons.size(); ++i)
        if (GameObject* tab = tabButtons[i].get(); tab && i != size_t(no)) {
            // Ends any tween still running, so quick presses don't leave two fighting over one
            // scale.
            tweens.kill(tab->transform());
            tweens.scale(tab->transform(), Vec3(1.0f), 0.15f);
        }
    for (const Ref<GameObject>& content : contentTabs)
        if (GameObject* c = content.get()) c->setActive(false);
    if (GameObject* c = contentTabs[size_t(no)].get()) c->setActive(true);
    if (GameObject* tab = tabButtons[size_t(no)].get()) {
        tweens.kill(tab->transform());
        tweens.scale(tab->transform(), Vec3(0.9f), 0.15f);
    }
}
