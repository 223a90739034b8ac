#include "platform/render/ShaderFiles.h"

#include "platform/AssetPath.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

bool readFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return false;
    text = out.str();
    return true;
}

// Replaces each `#include "x"` line by the file's text; `seen` keeps a file from coming in twice.
bool expand(const fs::path& dir, const std::string& name, std::string& out, std::vector<std::string>& seen,
            int depth, std::string& error) {
    std::string text;
    if (!readFile(dir / name, text)) {
        error = "'" + (dir / name).string() + "' is missing or cannot be read";
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t at = line.find("#include");
        if (at != std::string::npos && line.find_first_not_of(" \t") == at) {
            const size_t open = line.find('"', at),
                         close = open == std::string::npos ? open : line.find('"', open + 1);
            if (close == std::string::npos) {
                error = "'" + (dir / name).string() + "' has a malformed include: " + line;
                return false;
            }
            const std::string included = line.substr(open + 1, close - open - 1);
            if (depth >= 4) {
                error = "'" + (dir / name).string() + "' nests includes too deep at '" + included + "'";
                return false;
            }
            bool already = false;
            for (const std::string& s : seen)
                already = already || s == included;
            if (already) continue;
            seen.push_back(included);
            if (!expand(dir, included, out, seen, depth + 1, error)) return false;
            continue;
        }
        out += line;
        out += '\n';
    }
    return true;
}

} // namespace

const std::vector<std::string>& ShaderFiles::required() {
    static const std::vector<std::string> files = {
        "common.glsl", "baked.glsl",      "lit.vert",  "lit.frag",   "shadow.vert",
        "shadow.frag", "fullscreen.vert", "sky.frag",  "edges.frag", "blit.frag",
        "brush.frag",  "line.vert",       "line.frag", "ui.vert",    "ui.frag"};
    return files;
}

std::vector<std::string> ShaderFiles::missing(const fs::path& shaderDir) {
    std::vector<std::string> result;
    for (const std::string& name : required()) {
        std::string text;
        if (!readFile(shaderDir / name, text)) result.push_back(name);
    }
    return result;
}

std::string ShaderFiles::load(const fs::path& shaderDir, const std::string& name, std::string& error) {
    std::string out;
    std::vector<std::string> seen{name};
    error.clear();
    if (!expand(shaderDir, name, out, seen, 0, error)) return {};
    return out;
}

fs::path ShaderFiles::folder() {
    return AssetPath::root().empty() ? fs::path() : AssetPath::file("shaders");
}
