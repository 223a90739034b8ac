// Feeds arbitrary bytes to the replay reader, the way a damaged, cut or foreign file would reach
// it: it must either read a recording or refuse with a message, never crash or read past the
// bytes. What it reads must write back to bytes that read the same.
#include "platform/replay/ReplayFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::optional<replay::Recording> read =
        replay::parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!read) {
        if (error.empty()) std::abort(); // a refusal always says why
        return 0;
    }
    const std::string written = replay::serialize(*read);
    std::string again;
    const std::optional<replay::Recording> reread = replay::parse(written, again);
    if (!reread || replay::serialize(*reread) != written) std::abort(); // bytes: a NaN is not equal to itself
    return 0;
}
