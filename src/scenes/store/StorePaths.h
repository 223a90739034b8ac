// StorePaths.h — the paths of the store scene's objects that the bot, the tests and the automation
// protocol's users reach by name. The store's builders create each object under the last part of
// its path; renaming one here renames it for all of them. The texts are the protocol's, kept as
// they are.
#pragma once

namespace storepath {

// In the store and out on the street
constexpr const char* kCounter = "Store/CheckoutCounter";
constexpr const char* kLaptop = "Store/Laptop";
constexpr const char* kDustBin = "Store/DustBin";
constexpr const char* kEntrance = "Store/Entrance";
constexpr const char* kDelivery = "Outside/Delivery";
constexpr const char* kDropOff = "Outside/Delivery/DropOff";
constexpr const char* kStoreSign = "Outside/StoreSign";
constexpr const char* kTownEdge = "Outside/TownEdge";
constexpr const char* kKerb = "Outside/TownEdge/Kerb";
constexpr const char* kDealer = "Outside/Dealer";
// Under each shelf: its price tag
constexpr const char* kShelfPriceTag = "PriceTag";

// The laptop's panel: its tab strip ("GoodsTab", "ShelvesTab", ...) and one page per tab
constexpr const char* kLaptopCanvas = "LaptopCanvas";
constexpr const char* kShopPanel = "LaptopCanvas/StorePanel";
constexpr const char* kShopClose = "LaptopCanvas/StorePanel/Close";
constexpr const char* kLaptopTabs = "LaptopCanvas/StorePanel/Tabs";
constexpr const char* kGoodsTab = "LaptopCanvas/StorePanel/Tabs/GoodsTab";
constexpr const char* kShelvesTab = "LaptopCanvas/StorePanel/Tabs/ShelvesTab";
constexpr const char* kExpansionsTab = "LaptopCanvas/StorePanel/Tabs/ExpansionsTab";
constexpr const char* kLicencesTab = "LaptopCanvas/StorePanel/Tabs/LicencesTab";
// The goods page: the shop's two lists and the cart
constexpr const char* kGoodsPage = "LaptopCanvas/StorePanel/Goods";
constexpr const char* kShopBuy = "LaptopCanvas/StorePanel/Goods/Buy";
constexpr const char* kShopClear = "LaptopCanvas/StorePanel/Goods/Clear";
constexpr const char* kCartTotal = "LaptopCanvas/StorePanel/Goods/CartTotal";
constexpr const char* kCartContents = "LaptopCanvas/StorePanel/Goods/CartContents";
constexpr const char* kElectronicsList = "LaptopCanvas/StorePanel/Goods/ElectronicsList";
constexpr const char* kEverydayList = "LaptopCanvas/StorePanel/Goods/EverydayList";
// The lists' rows, one per box template, named after the goods ("Smart TV Row")
constexpr const char* kElectronicsRows = "LaptopCanvas/StorePanel/Goods/ElectronicsList/Viewport/Content";
constexpr const char* kEverydayRows = "LaptopCanvas/StorePanel/Goods/EverydayList/Viewport/Content";
// The shelves page: a row per type of shelf unit for sale
constexpr const char* kShelvesPage = "LaptopCanvas/StorePanel/Shelves";
// The licences page: a row per licence ("Fashion Row"), with its "Buy"
constexpr const char* kLicencesPage = "LaptopCanvas/StorePanel/Licences";
constexpr const char* kLicenceRows = "LaptopCanvas/StorePanel/Licences/LicenceList/Viewport/Content";
constexpr const char* kPlacedShelves = "Store/PlacedShelves";
constexpr const char* kFlatPacks = "Outside/FlatPacks";
constexpr const char* kLicences = "Store/Licences";
// The rooms bought on the laptop, and their page: a row per room ("Storeroom Row") with its Buy
constexpr const char* kExpansions = "Store/Expansions";
constexpr const char* kExpansionsPage = "LaptopCanvas/StorePanel/Expansions";
// Under each row
constexpr const char* kRowQuantity = "Quantity";
constexpr const char* kRowPlus = "Plus";
constexpr const char* kRowMinus = "Minus";
constexpr const char* kRowAddToCart = "AddToCart";
// The staff page: a row a job ("CashierRow", "StockerRow") with its Hire / Let Go button
constexpr const char* kStaffTab = "LaptopCanvas/StorePanel/Tabs/StaffTab";
constexpr const char* kStaffPage = "LaptopCanvas/StorePanel/Staff";
constexpr const char* kCashierRow = "LaptopCanvas/StorePanel/Staff/CashierRow";
constexpr const char* kStockerRow = "LaptopCanvas/StorePanel/Staff/StockerRow";
constexpr const char* kStaffRowAction = "Action"; // under each row
constexpr const char* kStaffRoster = "Store/Staff";

// The shelf price panel
constexpr const char* kPriceCanvas = "PriceCanvas";
constexpr const char* kPricePanel = "PriceCanvas/SetPricePanel";
constexpr const char* kPricePercent = "PriceCanvas/SetPricePanel/Percent";
constexpr const char* kPricePlus = "PriceCanvas/SetPricePanel/Plus";
constexpr const char* kPriceMinus = "PriceCanvas/SetPricePanel/Minus";
constexpr const char* kPriceSet = "PriceCanvas/SetPricePanel/SetPrice";
constexpr const char* kPriceTags = "PriceTags"; // the price cards over the shelves' tags

// The payment terminal: the cash drawer (its buttons named "Note50" ... "Coin0.01" under the
// panel) and the card machine (its keys "Key0" ... "Key9" and "KeyPoint")
constexpr const char* kPaymentCanvas = "PaymentCanvas";
constexpr const char* kChangePanel = "PaymentCanvas/ChangePanel";
constexpr const char* kChangeClear = "PaymentCanvas/ChangePanel/Clear";
constexpr const char* kGiveChange = "PaymentCanvas/ChangePanel/GiveChange";
constexpr const char* kChangeScreen = "PaymentCanvas/ChangeScreen";
constexpr const char* kCashReceived = "PaymentCanvas/ChangeScreen/CashReceived";
constexpr const char* kChangeDue = "PaymentCanvas/ChangeScreen/ChangeDue";
constexpr const char* kChangeGiven = "PaymentCanvas/ChangeScreen/ChangeGiven";
constexpr const char* kCardPanel = "PaymentCanvas/CardPanel";
constexpr const char* kCardDisplay = "PaymentCanvas/CardPanel/Display";
constexpr const char* kTerminalText = "PaymentCanvas/CardPanel/Display/TerminalText";
constexpr const char* kKeyDelete = "PaymentCanvas/CardPanel/KeyDelete";
constexpr const char* kKeyOk = "PaymentCanvas/CardPanel/KeyOk";

// What the store adds to the HUD
constexpr const char* kClockPanel = "HUD/ClockPanel";
constexpr const char* kDayText = "HUD/ClockPanel/DayText";
constexpr const char* kTimeText = "HUD/ClockPanel/TimeText";
constexpr const char* kDayEndPanel = "HUD/DayEndPanel";
constexpr const char* kEndDayButton = "HUD/DayEndPanel/EndDayButton";
constexpr const char* kCounterControls = "HUD/CounterControls";
constexpr const char* kBillPanel = "HUD/CounterControls/BillPanel";
constexpr const char* kBillTotal = "HUD/CounterControls/BillPanel/TotalPrice";

// The store's other canvases
constexpr const char* kLoadingAdCanvas = "LoadingAdCanvas";
constexpr const char* kLoadingAdPanel = "LoadingAdCanvas/LoadingAdPanel";
constexpr const char* kMiniMapCanvas = "MiniMapCanvas";
constexpr const char* kTutorialCanvas = "TutorialCanvas";
constexpr const char* kCutSceneCanvas = "CutSceneCanvas";
constexpr const char* kAdOfferCanvas = "AdOfferCanvas";
// Under each tutorial card: the button that dismisses it
constexpr const char* kTutorialGotIt = "GotIt";

// Every whole path above, for the check that the built scene has them all.
constexpr const char* kAll[] = {
    kCounter,         kLaptop,          kDustBin,       kEntrance,        kDelivery,       kDropOff,
    kStoreSign,       kTownEdge,        kKerb,          kDealer,          kLaptopCanvas,   kShopPanel,
    kShopClose,       kLaptopTabs,      kGoodsTab,      kShelvesTab,      kExpansionsTab,  kExpansions,
    kExpansionsPage,  kGoodsPage,       kShelvesPage,   kShopBuy,         kShopClear,      kCartTotal,
    kCartContents,    kElectronicsList, kEverydayList,  kElectronicsRows, kEverydayRows,   kPriceCanvas,
    kPricePanel,      kPricePercent,    kPricePlus,     kPriceMinus,      kPriceSet,       kPriceTags,
    kPaymentCanvas,   kChangePanel,     kChangeClear,   kGiveChange,      kChangeScreen,   kCashReceived,
    kChangeDue,       kChangeGiven,     kCardPanel,     kCardDisplay,     kTerminalText,   kKeyDelete,
    kKeyOk,           kClockPanel,      kDayText,       kTimeText,        kDayEndPanel,    kEndDayButton,
    kCounterControls, kBillPanel,       kBillTotal,     kLoadingAdCanvas, kLoadingAdPanel, kMiniMapCanvas,
    kTutorialCanvas,  kCutSceneCanvas,  kAdOfferCanvas, kStaffTab,        kStaffPage,      kCashierRow,
    kStockerRow,      kStaffRoster};

} // namespace storepath
