// AutomationArgs.h — reading a command's arguments for the automation protocol: each reader either
// fills its value or sets the error the client is answered with.
#pragma once
#include "platform/Fields.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace automation {

// A client that mistypes a frame count should get an answer, not a program that never answers
// again: one command runs at most this many frames (about 4.6 hours of game time at 60 Hz).
inline constexpr int64_t kMaxFramesPerCommand = 1'000'000;

// The member of that name, or null.
const Json* member(const Json& command, const char* name);
// A non-empty string.
bool stringArg(const Json& command, const char* name, std::string& out, std::string& error);
// A number that fits a float.
bool numberArg(const Json& command, const char* name, double& out, std::string& error);
// A whole number of frames from 0 to kMaxFramesPerCommand.
bool frameCountArg(const Json& command, const char* name, int64_t& out, std::string& error);
// The action of key, pointer and button: one of `allowed`, returned as its index.
bool actionArg(const Json& command, std::initializer_list<const char*> allowed, int& out, std::string& error);

Json vec3ToJson(Vec3 v);

} // namespace automation
