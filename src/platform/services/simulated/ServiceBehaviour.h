// ServiceBehaviour.h — how the simulated outside services behave in this run (--ads, --consent).
#pragma once
#include <optional>
#include <string_view>

// fill: every load succeeds after a short latency; nofill: every load fails with "no fill";
// slow: loads succeed after a long latency.
enum class AdFill { Fill, NoFill, Slow };

// obtained: the player agreed on an earlier run; required: a consent form waits for the player;
// refused: the player declined on an earlier run and is not asked again; error: the consent
// information cannot be updated.
enum class ConsentBehaviour { Obtained, Required, Refused, Error };

std::optional<AdFill> parseAdFill(std::string_view text);
std::optional<ConsentBehaviour> parseConsentBehaviour(std::string_view text);
