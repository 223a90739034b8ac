#include "platform/automation/AutomationArgs.h"

#include <cmath>
#include <string>

namespace automation {

const Json* member(const Json& command, const char* name) {
    auto it = command.find(name);
    return it == command.end() ? nullptr : &*it;
}

bool stringArg(const Json& command, const char* name, std::string& out, std::string& error) {
    const Json* value = member(command, name);
    if (!value) {
        error = std::string("missing argument '") + name + "'";
        return false;
    }
    if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
        error = std::string("argument '") + name + "' must be a non-empty string";
        return false;
    }
    out = value->get<std::string>();
    return true;
}

bool numberArg(const Json& command, const char* name, double& out, std::string& error) {
    const Json* value = member(command, name);
    if (!value) {
        error = std::string("missing argument '") + name + "'";
        return false;
    }
    // Every number the protocol takes ends up in a float; one that does not fit is refused.
    if (!value->is_number() || !std::isfinite(float(value->get<double>()))) {
        error = std::string("argument '") + name + "' must be a number";
        return false;
    }
    out = value->get<double>();
    return true;
}

bool frameCountArg(const Json& command, const char* name, int64_t& out, std::string& error) {
    double value = 0.0;
    if (!numberArg(command, name, value, error)) return false;
    if (value < 0.0 || value != std::floor(value) || value > double(kMaxFramesPerCommand)) {
        error = std::string("argument '") + name + "' must be a whole number from 0 to " +
                std::to_string(kMaxFramesPerCommand);
        return false;
    }
    out = int64_t(value);
    return true;
}

bool actionArg(const Json& command, std::initializer_list<const char*> allowed, int& out,
               std::string& error) {
    std::string action;
    if (!stringArg(command, "action", action, error)) return false;
    int index = 0;
    for (const char* name : allowed) {
        if (action == name) {
            out = index;
            return true;
        }
        ++index;
    }
    error = "argument 'action' must be one of";
    for (const char* name : allowed)
        error += std::string(" ") + name;
    return false;
}

Json vec3ToJson(Vec3 v) {
    return FieldJson<Vec3>::write(v);
}

} // namespace automation
