// LaptopPages.h — the laptop's pages, one tab each on its panel's tab strip, in the strip's order.
// A page is built by a function of its own into a page object that fills the panel under the
// strip; a new page is one more row in kLaptopPages and a file beside these.
#pragma once

class OnlineStoreManager;
class Transform;
struct StoreContext;

struct LaptopPageContext {
    StoreContext& store;
    OnlineStoreManager& laptop;
    Transform& canvas; // the laptop's canvas, for row templates kept out of sight
    Transform& page;   // the page's own object: shown while its tab is chosen
};

void buildLaptopGoodsPage(LaptopPageContext& ctx);    // the goods and the cart (LaptopGoodsPage.cpp)
void buildLaptopShelvesPage(LaptopPageContext& ctx);  // shelf units for sale (LaptopShelvesPage.cpp)
void buildLaptopStorePage(LaptopPageContext& ctx);    // the store's expansions (LaptopStorePage.cpp)
void buildLaptopStaffPage(LaptopPageContext& ctx);    // hiring and letting go (LaptopStaffPage.cpp)
void buildLaptopLicencesPage(LaptopPageContext& ctx); // licences for new goods (LaptopLicencesPage.cpp)

struct LaptopPage {
    const char* name;    // the page object's name under the panel ("Goods": StorePanel/Goods)
    const char* caption; // its tab's caption; the tab is named name + "Tab"
    void (*build)(LaptopPageContext& ctx);
};

// The first page is the one the laptop opens on.
inline constexpr LaptopPage kLaptopPages[] = {
    {"Goods", "Goods", &buildLaptopGoodsPage},          {"Shelves", "Shelves", &buildLaptopShelvesPage},
    {"Expansions", "Store", &buildLaptopStorePage},     {"Staff", "Staff", &buildLaptopStaffPage},
    {"Licences", "Licences", &buildLaptopLicencesPage},
};
