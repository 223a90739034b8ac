// BoxLabel.h — the printed label on a stock box: a small picture of the goods in the catalog's
// colours, on a pale badge beside their name and how many are inside. Drawn in code, the same
// goods always give the same pixels.
#pragma once
#include "platform/Math.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/TextTexture.h"

#include <memory>
#include <string_view>

struct CatalogEntry;
class UiSystem;

enum class Pictogram {
    Parcel, // goods with no picture of their own
    Tv,
    Laptop,
    Tablet,
    Phone,
    Headphones,
    Speaker,
    Charger,
    PowerBank,
    Battery,
    TShirt,
    Hoodie,
    Sneakers,
    Backpack,
    ToteBag,
};

// The picture the catalog names for the goods ("picture"), else the one their look suggests.
Pictogram pictogramFor(const CatalogEntry& goods);
// By name as the catalog writes it ("tv", "hoodie", ...); Parcel for a name it does not know.
Pictogram pictogramNamed(std::string_view name);

// Paints the pictogram into `area` of `target`: its body in `body` with an `outline` edge, its
// details (screen, sole, pocket) in `detail`. The area's ground is left as it was.
void drawPictogram(Texture2D& target, PrintArea area, Pictogram picture, Color body, Color detail,
                   Color outline);

namespace boxlabel {
inline constexpr int kWidth = 384, kHeight = 160; // pixels: about the shape of a box's label
// Where the picture sits: a square on the left, inside the frame.
inline constexpr PrintArea kPictureArea{22, 22, 116, 116};
} // namespace boxlabel

// The whole label: the frame and name in ink that reads on the goods' colour, the picture on its
// badge, `count` items inside.
std::shared_ptr<Texture2D> printBoxLabel(UiSystem& ui, const CatalogEntry& goods, int count);
