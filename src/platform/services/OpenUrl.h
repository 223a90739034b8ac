// OpenUrl.h — opens an address in the desktop's browser or store app. Only http, https and
// market addresses are opened, each by spawning `xdg-open <address>` with the address as one
// argument and no shell; anything else is refused with a logged error. A caller that shows the
// player something when the address does not open (no program of the desktop takes it) passes a
// callback for that.
#pragma once
#include "platform/WorldSystem.h"

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

class World;

class OpenUrl final : public WorldSystem {
public:
    // Starts `program` with `arguments` (not counting the program itself); false when it could not
    // be started. Tests replace it so nothing is spawned.
    using Spawner =
        std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;

    // Called once when the address did not open: refused, the opener not started, or the opener
    // ending with a failure.
    using Failed = std::function<void()>;

    explicit OpenUrl(World& world);
    ~OpenUrl() override;

    // True when the address was handed to the desktop. `onFailed` runs at once on a refusal or a
    // failed start (as false is returned), or from a later frame when the opener fails.
    bool open(std::string_view address, Failed onFailed = {});
    // Why an address would be refused, or empty when it would be opened.
    static std::string refusal(std::string_view address);

    void setSpawner(Spawner spawner) { spawner_ = std::move(spawner); }

    void onUpdate() override;

private:
    bool spawnDetached(const std::string& program, const std::vector<std::string>& arguments);
    void reapChildren(bool report);

    struct Opener {
        pid_t pid = 0;
        Failed onFailed;
    };
    Spawner spawner_;
    pid_t lastSpawned_ = 0;        // the opener the default spawner started last
    std::vector<Opener> children_; // spawned openers not yet reaped
};
