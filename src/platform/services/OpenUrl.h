// OpenUrl.h — opens an address in the desktop's browser or store app. Only http, https and
// market addresses are opened, each by spawning `xdg-open <address>` with the address as one
// argument and no shell; anything else is refused with a logged error.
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

    explicit OpenUrl(World& world);
    ~OpenUrl() override;

    // True when the address was handed to the desktop.
    bool open(std::string_view address);
    // Why an address would be refused, or empty when it would be opened.
    static std::string refusal(std::string_view address);

    void setSpawner(Spawner spawner) { spawner_ = std::move(spawner); }

    void onUpdate() override;

private:
    bool spawnDetached(const std::string& program, const std::vector<std::string>& arguments);
    void reapChildren();

    Spawner spawner_;
    std::vector<pid_t> children_; // spawned openers not yet reaped
};
