// The label printed on a stock box: a picture of the goods beside their name and count.
#include "props/BoxLabel.h"
#include "catalog/Catalog.h"
#include "platform/World.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The pixels of `area` (from the top-left) of a texture.
std::vector<Color32> pixelsIn(const Texture2D& t, PrintArea area) {
    std::vector<Color32> pixels;
    for (int row = area.y; row < area.y + area.height; ++row)
        for (int x = area.x; x < area.x + area.width; ++x)
            pixels.push_back(t.getPixel(x, t.height() - 1 - row));
    return pixels;
}

int differing(const std::vector<Color32>& a, const std::vector<Color32>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += !(a[i] == b[i]);
    return n;
}

CatalogEntry goods(const char* name) {
    for (const CatalogEntry& e : Catalog::builtIn().goods)
        if (e.itemName == name) return e;
    ADD_FAILURE() << name << " is not in the catalog";
    return {};
}

// Each kind of goods the store stocks, as the catalog lists it.
const char* const kKinds[] = {"Smart TV",      "Laptop",    "Tablet",     "Mobile Phone", "Headphones",
                              "Phone Charger", "T-Shirt",   "Hoodie",     "Sneakers",     "Backpack",
                              "Speaker",       "Batteries", "Power Bank", "Tote Bag"};

TEST(BoxLabel, eachKindOfGoodsHasAPictureOfItsOwnShape) {
    // Drawn in one set of colours, so only the shapes can tell two pictures apart.
    const PrintArea area{0, 0, 96, 96};
    std::vector<std::vector<Color32>> drawn;
    std::set<Pictogram> pictures;
    for (const char* name : kKinds) {
        const Pictogram picture = pictogramFor(goods(name));
        EXPECT_TRUE(pictures.insert(picture).second) << name << " shares its picture";
        EXPECT_NE(picture, Pictogram::Parcel) << name << " has no picture of its own";
        Texture2D t(96, 96, {255, 255, 255, 255});
        drawPictogram(t, area, picture, Color::fromHex(0x808080), Color::fromHex(0xff0000), Color::black());
        drawn.push_back(pixelsIn(t, area));
    }
    for (size_t i = 0; i < drawn.size(); ++i)
        for (size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_GT(differing(drawn[i], drawn[j]), 96 * 96 / 20)
                << kKinds[i] << " and " << kKinds[j] << " look alike";
}

TEST(BoxLabel, theLabelCarriesThePictureInTheGoodsColoursAndIsTheSameEachTime) {
    World world;
    UiSystem& ui = world.system<UiSystem>();
    const CatalogEntry tv = goods("Smart TV"), shirt = goods("T-Shirt");
    const auto first = printBoxLabel(ui, shirt, 4), again = printBoxLabel(ui, shirt, 4);
    EXPECT_EQ(first->getPixels(), again->getPixels()) << "the same goods print the same label";

    const PrintArea picture = boxlabel::kPictureArea;
    const auto other = printBoxLabel(ui, tv, 4);
    EXPECT_GT(differing(pixelsIn(*first, picture), pixelsIn(*other, picture)),
              picture.width * picture.height / 10);

    // The shirt's blue and its white stripe are both in the picture.
    int body = 0, stripe = 0;
    const Color32 blue = Color32::from(shirt.color());
    for (const Color32& p : pixelsIn(*first, picture)) {
        body += p == blue;
        stripe += p.r > 250 && p.g > 250 && p.b > 250;
    }
    EXPECT_GT(body, picture.width * picture.height / 10);
    EXPECT_GT(stripe, picture.width * picture.height / 50);

    if (!ui.font(true).loaded()) GTEST_SKIP() << "no font installed";
    // The name is still printed, beside the picture: white ink on the shirt's blue.
    const PrintArea text{picture.x + picture.width + 8, 12, boxlabel::kWidth - picture.x - picture.width - 22,
                         boxlabel::kHeight - 24};
    int ink = 0;
    for (const Color32& p : pixelsIn(*first, text))
        ink += p.r > 200 && p.g > 200 && p.b > 200;
    EXPECT_GT(ink, 200);
    EXPECT_NE(differing(pixelsIn(*first, text), pixelsIn(*printBoxLabel(ui, shirt, 3), text)), 0)
        << "the count is printed";
}

} // namespace
