// TextTexture.h — words printed into a texture for a surface of the world (a shop sign, a label
// on a box): centred lines of text in the UI's fonts on a plain ground, made once when a scene is
// built.
#pragma once
#include "platform/Math.h"
#include "platform/render/Texture2D.h"

#include <memory>
#include <string>
#include <vector>

class UiSystem;

struct PrintedLine {
    std::string text;
    float height = 0.3f; // share of the texture's height the line's letters take, 0..1
    bool bold = true;
};

// A rectangle of a texture's pixels, counted from its top-left corner.
struct PrintArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// A width x height texture of `ground` with the lines in `ink`, stacked and centred; a line too
// wide is shrunk to fit inside a margin of a twentieth of the width on each side. With
// `borderWidth` above 0, an ink frame that many pixels wide runs that far inside the edge.
std::shared_ptr<Texture2D> printText(UiSystem& ui, int width, int height, Color ground, Color ink,
                                     const std::vector<PrintedLine>& lines, int borderWidth = 0);

// The same lines printed over what `target` holds, stacked and centred in `area` (its heights are
// shares of the area's height, its margins a twentieth of the area's width). Call apply after.
void printLines(UiSystem& ui, Texture2D& target, PrintArea area, Color ink,
                const std::vector<PrintedLine>& lines);

// Ink that reads on `ground`: near-black on a light colour, white on a dark one.
Color inkOn(Color ground);

// An ink frame `width` pixels wide running that far inside the texture's edge.
void printFrame(Texture2D& target, Color ink, int width);
