// WebSave.h — the save folder of the browser build: /save is the browser's memory file system,
// filled from IndexedDB before the game starts (by the page) and copied back to it after the
// preference store commits, at most every kSyncSeconds and at once when the page is hidden or
// closed. Only the tab that holds the save's lock copies anything back.
#pragma once
#include <string>

namespace WebSave {

constexpr const char* kFolder = "/save";
constexpr double kSyncSeconds = 2.0;

// The store committed: a sync is due within kSyncSeconds.
void changed();
// Once per animation frame: starts the due sync when the last one is done and its time has come.
void tick();
// Starts a sync now (page hidden or closing); the browser finishes it in the background.
void syncNow();

// A parameter of the page's address ("?quality=high" gives "high" for "quality"), or empty.
std::string pageParameter(const std::string& name);

} // namespace WebSave
