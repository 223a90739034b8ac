// ShowcaseScene.h — a small lit store room that shows what the engine draws: furniture, goods
// boxes, ceiling lamps (L switches them), a textured floor with a stain and a monitor showing a
// second camera. Opened until the game's own scenes exist.
#pragma once

class World;

void buildShowcaseScene(World& world);

// The showcase's UI: a label, a button that counts clicks and a slider. Empty until the UI
// toolkit is on main; then it builds them on a Canvas here.
void addShowcaseUi(World& world);
