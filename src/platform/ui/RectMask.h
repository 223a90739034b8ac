// RectMask.h — clips everything below its object to its rectangle (the viewport of a scrolling
// list), for drawing and for the pointer alike.
#pragma once
#include "platform/ui/UiBehaviour.h"

class RectMask : public UiBehaviour {
public:
    Role uiRole() const override { return Role::Mask; }

    FIELDS(RectMask)
};
