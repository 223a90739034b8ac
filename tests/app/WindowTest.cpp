// The real window path end to end: the program opens a window on a virtual display, draws the
// showcase with OpenGL and writes the frame as a PNG.
#include "platform/render/Window.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

bool haveVirtualDisplay() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

} // namespace

// Both qualities draw the room: low straight to the screen, high through the shadow map, the
// multisampled frame and the tone map.
TEST(Window, aScreenshotOfTheShowcaseShowsADrawnRoom) {
    if (!haveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
    for (const char* quality : {"low", "high"}) {
        SCOPED_TRACE(quality);
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("storekeeper-window-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const std::string shot = (dir / "showcase.png").string();
        // Leak checks would report the graphics driver's own allocations at exit.
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 640x360x24' '" +
                                    std::string(STOREKEEPER_BINARY) +
                                    "' --width 640 --height 360 --frames 5 --scene Showcase --quality " +
                                    quality + " --data-dir '" + (dir / "data").string() + "' --screenshot '" +
                                    shot + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);

        int width = 0, height = 0, channels = 0;
        unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 360);
        // A lit room is neither one flat colour nor black.
        double sum = 0.0, sumSquares = 0.0;
        const int count = width * height;
        for (int i = 0; i < count; ++i) {
            const double luma = 0.3 * pixels[i * 3] + 0.59 * pixels[i * 3 + 1] + 0.11 * pixels[i * 3 + 2];
            sum += luma;
            sumSquares += luma * luma;
        }
        stbi_image_free(pixels);
        const double mean = sum / count;
        const double deviation = std::sqrt(std::max(sumSquares / count - mean * mean, 0.0));
        EXPECT_GT(mean, 60.0);
        EXPECT_GT(deviation, 20.0);
        std::filesystem::remove_all(dir);
    }
}

// Asked for, the quality is what was asked; left to the window, a driver drawing on the CPU gets
// low and a graphics card high.
TEST(WindowQuality, theSoftwareRasteriserPicksLowUnlessAskedOtherwise) {
    struct Case {
        const char* asked;
        const char* renderer;
        RenderQuality expected;
    };
    const Case cases[] = {
        {"", "llvmpipe (LLVM 15.0.6, 256 bits)", RenderQuality::Low},
        {"", "softpipe", RenderQuality::Low},
        {"", "Mesa Intel(R) UHD Graphics 620", RenderQuality::High},
        {"high", "llvmpipe (LLVM 15.0.6, 256 bits)", RenderQuality::High},
        {"low", "AMD Radeon RX 6600", RenderQuality::Low},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Window::qualityFor(c.asked, c.renderer), c.expected) << c.asked << " on " << c.renderer;
}

TEST(Window, theStartUpBackdropFallsInShadesWithNoEdgeAcrossTheScreen) {
    if (!haveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("storekeeper-backdrop-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string shot = (dir / "startup.png").string();
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 640x360x24' '" +
                                std::string(STOREKEEPER_BINARY) +
                                "' --width 640 --height 360 --frames 5 --scene Startup --data-dir '" +
                                (dir / "data").string() + "' --screenshot '" + shot + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);

    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    // Down the left edge, where nothing but the backdrop is drawn: neighbouring rows differ by a
    // shade at most, and the foot is lighter than the top.
    const int x = 8;
    int worstStep = 0;
    for (int y = 1; y < height; ++y)
        for (int c = 0; c < 3; ++c)
            worstStep = std::max(worstStep, std::abs(int(pixels[(y * width + x) * 3 + c]) -
                                                     int(pixels[((y - 1) * width + x) * 3 + c])));
    const int top = pixels[x * 3 + 2], foot = pixels[((height - 1) * width + x) * 3 + 2];
    stbi_image_free(pixels);
    EXPECT_LE(worstStep, 2);
    EXPECT_GT(foot, top);
    std::filesystem::remove_all(dir);
}
