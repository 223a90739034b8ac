#include "platform/JsonRecord.h"

#include "platform/Log.h"

namespace JsonRecord {

std::string dump(const Json& json) {
    // Text that is not valid UTF-8 is written with replacement characters instead of throwing.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool parse(std::string_view text, Json& json, const char* what) {
    json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) {
        Log::error(std::string("Cannot read ") + what + ": the text is not JSON");
        json = nullptr;
        return false;
    }
    return true;
}

void logWrongShape(const char* what) {
    Log::error(std::string("Cannot read ") + what + ": the JSON does not have its shape");
}

} // namespace JsonRecord
