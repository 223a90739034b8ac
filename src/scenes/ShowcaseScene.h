// ShowcaseScene.h — a small lit store room that shows what the engine draws: furniture, goods
// boxes, ceiling lamps (L switches them), a textured floor with a stain and a monitor showing a
// second camera; and, to be seen and tried, the components no game scene has a place for
// (`--scene Showcase`).
#pragma once

class World;

void buildShowcaseScene(World& world);

// The showcase's UI: a label, a button that counts clicks and a slider. Empty until the UI
// toolkit is on main; then it builds them on a Canvas here.
void addShowcaseUi(World& world);

// The components no game scene has a place for, each working: the saved date, a list that scrolls
// once, the loading displays, the controls lesson, a painting easel and a cleaning bench.
void addShowcaseExhibits(World& world);
