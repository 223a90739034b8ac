// Services.h — sets up the simulated outside services of a run: ad fill, consent, reachability,
// where analytics are written, the panels drawn with the UI toolkit, and the haptic device in a
// window. The program fills ServiceOptions from its command line.
#pragma once
#include <string>

class World;

struct ServiceOptions {
    bool headless = false;            // no devices are opened
    std::string ads = "fill";         // simulated ad networks: fill | nofill | slow
    std::string consent = "obtained"; // simulated consent service: obtained | required | refused | error
    bool offline = false;             // network reachability reports no connection
};

// `dataDirectory` is the resolved data directory (empty: analytics stay in memory). Unknown
// --ads or --consent values are logged and fall back to fill and obtained. Opens no device in a
// headless run.
void configureServices(World& world, const ServiceOptions& options, const std::string& dataDirectory);
