#include "platform/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The log is kept in memory for assertions; STOREKEEPER_TEST_LOG=1 echoes it while debugging.
    const char* echo = std::getenv("STOREKEEPER_TEST_LOG");
    Log::setEcho(echo && *echo == '1');
    return RUN_ALL_TESTS();
}
