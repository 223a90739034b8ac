// FitOnScreen.h — keeps a panel whole on the screen: shrunk (never grown) so that it and its
// margins fit the canvas, whatever the window's shape and the player's UI scale.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

class FitOnScreen : public Component {
public:
    Vec2 margin{16.0f, 60.0f}; // canvas units kept free at each side and above and below (the banner)

    FIELDS(FitOnScreen, margin)

protected:
    void onEnable() override;
    void lateUpdate() override;

private:
    void fit();
};
