#include "platform/replay/ReplayRecorder.h"
#include "platform/World.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <filesystem>

// A recording that reaches its bound ends there as a finished file of what it holds, and the
// frames after it are not written.
TEST(ReplayRecorder, aRecordingThatReachesItsBoundEndsAsAFinishedFile) {
    const std::string path = ::testing::TempDir() + "/bounded.skr";
    World world(World::Config{1.0f / 60.0f, 1});
    ReplayRecorder& recorder = world.system<ReplayRecorder>();
    recorder.sizeLimit = 4096;
    std::string error;
    ASSERT_TRUE(recorder.record(path, replay::Recording{}, error)) << error;
    for (int i = 0; i < 3000; ++i) {
        world.system<Input>().injectMouseLook(Vec2(float(i % 7), 1.0f)); // some bytes every frame
        world.step();
    }
    EXPECT_FALSE(recorder.recording());
    recorder.finish();
    const std::optional<replay::Recording> read = replay::readFile(path, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->option("cut"), "1");
    EXPECT_GT(read->frames.size(), 100u);
    EXPECT_LT(read->frames.size(), 3000u);
    EXPECT_LT(std::filesystem::file_size(path), 4096u + 2048u);
    EXPECT_FALSE(std::filesystem::exists(path + ".cut"));
}
