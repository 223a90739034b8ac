#include <gtest/gtest.h>

#include <string>

namespace {

// A parameterised case prints its parameter in the test list (and in every ctest name): raw bytes
// there say nothing, so each parameter type has a PrintTo that names the case.
TEST(TestNames, everyParameterisedCasePrintsItsParameterReadably) {
    const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < all.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *all.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& test = *suite.GetTestInfo(t);
            const char* param = test.value_param();
            if (!param) continue;
            EXPECT_EQ(std::string(param).find("-byte object"), std::string::npos)
                << suite.name() << "." << test.name() << " prints " << param;
        }
    }
}

} // namespace
