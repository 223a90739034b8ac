#include "TempDir.h"

#include "platform/render/ShaderFiles.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {
void write(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}
} // namespace

// Includes are taken in once each, in place; a missing include names itself and its includer.
TEST(ShaderFiles, includesAreTakenInOnceAndAMissingOneIsNamed) {
    TempDir dir;
    write(dir.path() / "common.glsl", "float half(float x) { return x * 0.5; }\n");
    write(dir.path() / "a.frag", "#include \"common.glsl\"\n  #include \"common.glsl\"\nvoid main() {}\n");
    write(dir.path() / "b.frag", "#include \"gone.glsl\"\nvoid main() {}\n");
    std::string error;
    EXPECT_EQ(ShaderFiles::load(dir.path(), "a.frag", error),
              "float half(float x) { return x * 0.5; }\nvoid main() {}\n");
    EXPECT_TRUE(error.empty()) << error;

    EXPECT_TRUE(ShaderFiles::load(dir.path(), "b.frag", error).empty());
    EXPECT_NE(error.find("gone.glsl' is missing"), std::string::npos) << error;
    EXPECT_TRUE(ShaderFiles::load(dir.path(), "c.frag", error).empty());
    EXPECT_NE(error.find("c.frag' is missing"), std::string::npos) << error;
}

// The game's own folder holds every file the renderer reads, and each of them loads.
TEST(ShaderFiles, theShippedFolderIsComplete) {
    const fs::path shaders = fs::path(STOREKEEPER_ASSETS) / "shaders";
    EXPECT_TRUE(ShaderFiles::missing(shaders).empty());
    for (const std::string& name : ShaderFiles::required()) {
        std::string error;
        EXPECT_FALSE(ShaderFiles::load(shaders, name, error).empty()) << name << ": " << error;
    }
}
