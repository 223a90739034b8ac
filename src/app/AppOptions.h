// AppOptions.h — what the command line asked the program to do.
#pragma once
#include "platform/services/Services.h"

#include <cstdint>
#include <string>

struct AppOptions {
    bool headless = false; // no window, no sound device
    int frames = -1;       // run this many frames and exit; -1 = until quit
    float fixedDt = 0.0f;  // frame time in seconds instead of the real clock; 0 = real clock
    uint64_t seed = 1;     // seed of the world's random source
    std::string dataDir;   // saves; empty = $XDG_DATA_HOME/storekeeper (or ~/.local/share/...)
    std::string assets;    // asset folder; empty = beside the program or the installed data folder
    std::string scene;     // scene to open; empty = the game's first scene
    int width = 1280;      // window size, pixels
    int height = 720;
    bool fullscreen = false;
    std::string screenshot;           // PNG written after the last frame (needs --frames and a window)
    bool drive = false;               // automation protocol on standard input/output
    std::string ads = "fill";         // simulated ad networks: fill | nofill | slow
    std::string consent = "obtained"; // simulated consent service: obtained | required | refused | error
    bool offline = false;             // network reachability reports no connection
    bool benchRender = false;         // renderer benchmark: 2,000 boxes, prints frames per second
    std::string quality;              // low | high; empty: high unless OpenGL draws in software
    std::string lookShots;            // folder for the look pictures; empty: none taken
    int benchCustomers = 0;           // with --bench-render --scene Store: customers walking in view
    bool autoplay = false;            // the store bot plays; one JSON line per day on standard output
    int days = -1;                    // with --autoplay: end after this many days; -1 = until quit
    std::string record;               // headless: write the run's start and inputs to this file
    std::string replay;               // play this recording back and check it frame by frame
    bool watch = false;               // with replay: in a window at the recorded speed, not headless
};

// What the outside services take from the command line.
inline ServiceOptions serviceOptions(const AppOptions& options) {
    return {.headless = options.headless,
            .ads = options.ads,
            .consent = options.consent,
            .offline = options.offline};
}
