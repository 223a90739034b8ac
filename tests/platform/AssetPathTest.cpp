/*
 * Checks how AssetPath chooses the folder that assets are read from. The parameterised test builds
 * each folder layout in a scratch directory and asks findFor about its bin folder; the plain tests
 * look up the real assets of the running tests and override the root.
 */
#include "TempDir.h"

#include "platform/AssetPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct AssetLayout {
    const char* name;
    std::vector<std::string> folders; // made under the scratch prefix
    std::string found;                // the folder findFor chooses for <prefix>/bin, "" for none
};
// Test lists and failures name the case, not its bytes.
void PrintTo(const AssetLayout& c, std::ostream* os) {
    *os << c.name;
}

class AssetPathLayout : public ::testing::TestWithParam<AssetLayout> {};

TEST_P(AssetPathLayout, findsTheFolderBesideOrInstalledWithTheProgram) {
    TempDir prefix;
    fs::create_directories(prefix.path() / "bin");
    for (const std::string& folder : GetParam().folders)
        fs::create_directories(prefix.path() / folder);
    // Only bin itself is passed in, so an installed share folder has to be reached from bin's
    // parent.
    const fs::path found = AssetPath::findFor(prefix.path() / "bin");
    // Paths compare by their text, so findFor must return a normalised path without ".." parts.
    // The "neither" case expects an empty path.
    const fs::path wanted = GetParam().found.empty() ? fs::path() : (prefix.path() / GetParam().found);
    EXPECT_EQ(found, wanted.lexically_normal());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AssetPathLayout,
    ::testing::Values(AssetLayout{"buildTree", {"bin/assets"}, "bin/assets"},
                      AssetLayout{"installed", {"share/storekeeper"}, "share/storekeeper"},
                      AssetLayout{
                          "buildTreeWinsOverInstalled", {"bin/assets", "share/storekeeper"}, "bin/assets"},
                      AssetLayout{"neither", {"share/other"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AssetPath, theRunningTestsFindTheAssetsCopiedBesideThem) {
    EXPECT_TRUE(fs::is_regular_file(AssetPath::findFor(AssetPath::executableDir()) / "catalog.json"));
}

TEST(AssetPath, anOverrideIsUsedAsGivenAndFilesResolveInsideIt) {
    // The chosen root outlives the test, so it is kept here and put back at the end; otherwise
    // later tests would look for assets in the scratch directory.
    const fs::path before = AssetPath::root();
    TempDir dir;
    AssetPath::choose(dir.path());
    EXPECT_EQ(AssetPath::file("shaders/lit.frag"), dir.path() / "shaders/lit.frag");
    AssetPath::choose(before);
}

} // namespace
