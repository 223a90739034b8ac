// ClipBank.h — the game's sounds by name ("click", "scanner", "tune", ...), synthesised at
// start-up (the first time any world asks for a bank). Scenes wire sources with clips.get("...").
#pragma once
#include "platform/WorldSystem.h"
#include "platform/audio/AudioClip.h"

#include <string>
#include <string_view>
#include <vector>

class ClipBank final : public WorldSystem {
public:
    explicit ClipBank(World& world);

    // The clip of that name; null (with a logged error) when there is none.
    ClipRef get(std::string_view name) const;
    bool has(std::string_view name) const;
    // Names of every clip, in the order they were made.
    std::vector<std::string> names() const;
    // Adds or replaces a clip under its own name.
    void add(ClipRef clip);

private:
    std::vector<ClipRef> clips_;
};
