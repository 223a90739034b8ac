// ShaderFiles.h — the GLSL sources of the renderer, kept as files under the asset folder's
// "shaders/" and read without any graphics context: the program checks them at start-up, and the
// OpenGL back end builds its programs from them. A line `#include "name.glsl"` takes in another
// file of the folder (once per source; includes do not nest past a few levels).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace ShaderFiles {

// Every file the renderer reads, relative to the shaders folder ("lit.frag", "common.glsl", ...).
const std::vector<std::string>& required();

// The required files that are missing or unreadable under `shaderDir`, in the order of required().
std::vector<std::string> missing(const std::filesystem::path& shaderDir);

// The source of `name` with its includes taken in, or empty with `error` set ("'.../lit.frag' is
// missing", "... includes 'x.glsl', which is missing").
std::string load(const std::filesystem::path& shaderDir, const std::string& name, std::string& error);

// The shaders folder of the chosen asset folder.
std::filesystem::path folder();

} // namespace ShaderFiles
