// Generated surfaces: the same seed gives the same pixels, another seed other pixels, and the
// shared copy is made once.
#include "props/SurfaceTextures.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

const Surface kSurfaces[] = {Surface::FloorTiles, Surface::Plaster, Surface::Wood,      Surface::Metal,
                             Surface::Asphalt,    Surface::Paving,  Surface::Cardboard, Surface::Fabric};

} // namespace

// Test lists and failures name the surface, not its bytes.
void PrintTo(Surface surface, std::ostream* os) {
    *os << surfaces::name(surface);
}

namespace {

class EachSurface : public testing::TestWithParam<Surface> {};

TEST_P(EachSurface, oneSeedAlwaysGivesTheSamePixelsAndAnotherSeedOthers) {
    const Texture2D a = surfaces::generate(GetParam(), 7);
    const Texture2D b = surfaces::generate(GetParam(), 7);
    const Texture2D c = surfaces::generate(GetParam(), 8);
    EXPECT_EQ(a.getPixels(), b.getPixels());
    EXPECT_NE(a.getPixels(), c.getPixels());
    EXPECT_TRUE(a.repeat);
    for (const Color32& p : a.getPixels())
        ASSERT_EQ(p.a, 255); // opaque: the material decides transparency
}

INSTANTIATE_TEST_SUITE_P(Surfaces, EachSurface, testing::ValuesIn(kSurfaces),
                         [](const testing::TestParamInfo<Surface>& info) {
                             return std::string(surfaces::name(info.param));
                         });

TEST(SurfaceTextures, theSharedCopyIsMadeOncePerSurfaceAndSeed) {
    const auto first = surfaces::texture(Surface::Wood, 42);
    const size_t made = surfaces::cachedCount();
    EXPECT_EQ(surfaces::texture(Surface::Wood, 42), first);
    EXPECT_EQ(surfaces::cachedCount(), made);
    EXPECT_NE(surfaces::texture(Surface::Wood, 43), first);
    EXPECT_EQ(surfaces::cachedCount(), made + 1);
}

} // namespace
