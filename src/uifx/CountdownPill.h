// CountdownPill.h — shows a countdown's pill only while its label has something to say.
#pragma once
#include "platform/Component.h"

class Label;

class CountdownPill : public Component {
public:
    Ref<Label> label;     // the countdown's text
    Ref<GameObject> pill; // the shape behind it

    FIELDS(CountdownPill, label, pill)

protected:
    void lateUpdate() override;
};
