#include "platform/replay/ReplayFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {
replay::Recording smallRecording(int frames) {
    replay::Recording r;
    r.gameVersion = "1.2.3";
    r.buildOptions = replay::buildOptions();
    r.seed = 42;
    r.options = {{"days", "3"}, {"scene", ""}};
    r.saved = {{"Coins", 1300.25}, {"Level", int32_t(4)}, {"Name", std::string("Corner shop")}};
    r.parts = {"objects", "transforms", "balance"};
    for (int i = 0; i < frames; ++i) {
        // Something of every kind, now and then, as a person's session sends it.
        replay::FrameInput f;
        f.dt = i % 5 == 0 ? 0.018f : 1.0f / 60.0f;
        f.width = i < 70 ? 1280 : 1920;
        f.height = i < 70 ? 720 : 1080;
        if (i % 7 == 0) f.keys = {{uint8_t(i % 60), true}, {uint8_t(i % 60), false}};
        f.pointerX = float(i / 3);
        f.pointerY = 200.0f;
        if (i % 11 == 0) f.buttons = {1, 0};
        if (i % 19 == 0) f.mouse = {{0, true}};
        if (i % 4 == 0) f.lookX = -2.5f;
        if (i == 40) f.text = "é1";
        if (i % 13 == 0) f.touches = {{3, 10.0f, 20.0f, 0}, {3, 12.0f, 21.0f, 1}};
        f.padAxes[1] = i > 100 ? -1.0f : 0.0f;
        f.padButtons = uint16_t((i / 20) & 7);
        if (i % 17 == 0) f.actions = {{replay::Action::Command, R"({"cmd":"aim","path":"Laptop"})"}};
        if (i == 90) f.actions.push_back({replay::Action::Paused, {}});
        r.frames.push_back(f);
        if ((i + 1) % 60 == 0) r.hashes.push_back({uint32_t(i), {uint64_t(i), 2, 3}});
    }
    r.finished = true;
    r.finalHash = {uint32_t(frames), {7, 8, 9}};
    r.trailing = {{replay::Action::Command, R"({"cmd":"set"})"}};
    return r;
}
} // namespace

TEST(ReplayFile, readsBackWhatItWroteAcrossBlocks) {
    const replay::Recording written = smallRecording(150); // three frame blocks, two hashes
    std::string error;
    const std::optional<replay::Recording> read = replay::parse(replay::serialize(written), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->gameVersion, "1.2.3");
    EXPECT_EQ(read->seed, 42u);
    EXPECT_EQ(read->option("days"), "3");
    EXPECT_EQ(read->saved, written.saved);
    EXPECT_EQ(read->frames, written.frames);
    EXPECT_EQ(read->hashes, written.hashes);
    EXPECT_EQ(read->finalHash, written.finalHash);
    EXPECT_EQ(read->trailing, written.trailing);
}

TEST(ReplayFile, theWriterWritesWhatSerializeDoes) {
    const replay::Recording r = smallRecording(130);
    const std::string path = ::testing::TempDir() + "/writer.skr";
    replay::Recording start = r;
    start.frames.clear();
    start.hashes.clear();
    replay::Writer writer;
    std::string error;
    ASSERT_TRUE(writer.open(path, start, error)) << error;
    size_t nextHash = 0;
    for (size_t i = 0; i < r.frames.size(); ++i) {
        writer.frame(r.frames[i]);
        if (nextHash < r.hashes.size() && r.hashes[nextHash].frame == i) writer.hash(r.hashes[nextHash++]);
    }
    writer.finish(uint32_t(r.frames.size()), r.finalHash, r.trailing);
    const std::optional<replay::Recording> read = replay::readFile(path, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->frames, r.frames);
    EXPECT_EQ(read->hashes, r.hashes);
    EXPECT_EQ(read->trailing, r.trailing);
}

// Every damaged file is refused with a line that says what is wrong, and nothing is read past
// its end (the address sanitizer build holds the reader to that).
TEST(ReplayFile, refusesDamagedTruncatedAndForeignFiles) {
    const std::string good = replay::serialize(smallRecording(130));
    replay::Recording unfinished = smallRecording(130);
    unfinished.finished = false;
    const size_t endBlock = good.size() - replay::serialize(unfinished).size();
    struct Case {
        const char* name;
        std::function<std::string(std::string)> damage;
        const char* said;
    };
    const auto flip = [](size_t at) {
        return [at](std::string b) {
            b[at] ^= 0x20;
            return b;
        };
    };
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }, "not a Storekeeper recording"},
        {"another file", [](std::string) { return std::string("PK\x03\x04 an archive"); },
         "not a Storekeeper recording"},
        {"magic only", [](std::string b) { return b.substr(0, 8); }, "truncated"},
        {"newer format",
         [](std::string b) {
             b[8] = 9;
             return b;
         },
         "format version 9"},
        {"byte flipped in the start", flip(30), "fails its checksum"},
        {"byte flipped in the last block",
         [](std::string b) {
             b[b.size() - 12] ^= 1;
             return b;
         },
         "fails its checksum"},
        {"cut in a block", [](std::string b) { return b.substr(0, b.size() / 2); }, "truncated"},
        {"cut in the end block", [=](std::string b) { return b.substr(0, b.size() - endBlock / 2); },
         "truncated"},
        {"no end block", [=](std::string b) { return b.substr(0, b.size() - endBlock); }, "no end block"},
        {"huge length",
         [](std::string b) {
             b.replace(16, 4, "\xff\xff\xff\xff");
             return b;
         },
         "truncated"},
        {"bytes after the end", [](std::string b) { return b + "x"; }, "bytes follow"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(replay::parse(c.damage(good), error)) << c.name;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.name << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(replay::readFile(::testing::TempDir() + "/no-such.skr", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}
