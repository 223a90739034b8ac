// Arrow3D.h — marks an object as a 3D pointer arrow (the guidance arrows over what to use next).
// It has no behaviour of its own: the guidance shows, hides and bobs it.
#pragma once
#include "platform/Component.h"

class Arrow3D : public Component {
public:
    FIELDS(Arrow3D)
};
