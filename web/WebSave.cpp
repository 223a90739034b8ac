#include "WebSave.h"

#include <emscripten.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

bool g_dirty = false;
Clock::time_point g_lastSync{};

} // namespace

namespace WebSave {

void changed() {
    g_dirty = true;
}

void tick() {
    if (!g_dirty) return;
    if (std::chrono::duration<double>(Clock::now() - g_lastSync).count() < kSyncSeconds) return;
    // The page skips a sync while one is under way and reports whether it started this one.
    if (EM_ASM_INT({ return Module.syncSave() ? 1 : 0; })) {
        g_dirty = false;
        g_lastSync = Clock::now();
    }
}

void syncNow() {
    g_dirty = false;
    g_lastSync = Clock::now();
    EM_ASM({ Module.syncSave(true); });
}

std::string pageParameter(const std::string& name) {
    char value[256] = {};
    EM_ASM(
        {
            const v = new URLSearchParams(window.location.search).get(UTF8ToString($0));
            if (v) stringToUTF8(v, $1, $2);
        },
        name.c_str(), value, int(sizeof value));
    return value;
}

} // namespace WebSave
