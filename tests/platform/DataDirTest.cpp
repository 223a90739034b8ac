/*
 * Checks which folder resolveDataDir picks: the option if given, else a storekeeper folder under
 * an absolute XDG_DATA_HOME, else one under .local/share in HOME. Each case sets both variables
 * through ScopedEnv, so the result does not depend on the machine running it.
 */
#include "platform/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for the length of a test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because the pointer from getenv may go stale once setenv or
        // unsetenv runs.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    // Empty means the variable was unset, which the destructor restores as unset and not as an
    // empty value.
    std::optional<std::string> old_;
};

struct DataDirCase {
    const char* name;
    // An empty string stands for no option given.
    const char* option;
    const char* xdgDataHome; // null: unset
    const char* expected;
};
// Test lists and failures name the case, not its bytes.
void PrintTo(const DataDirCase& c, std::ostream* os) {
    *os << c.name;
}

class DataDirResolution : public ::testing::TestWithParam<DataDirCase> {};

TEST_P(DataDirResolution, followsTheOptionThenXdgThenHome) {
    ScopedEnv home("HOME", "/home/player");
    ScopedEnv xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
    EXPECT_EQ(resolveDataDir(GetParam().option).string(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataDirResolution,
                         ::testing::Values(DataDirCase{"optionWins", "/tmp/saves", "/xdg", "/tmp/saves"},
                                           DataDirCase{"xdgWhenAbsolute", "", "/xdg", "/xdg/storekeeper"},
                                           DataDirCase{"relativeXdgIsIgnored", "", "relative/dir",
                                                       "/home/player/.local/share/storekeeper"},
                                           DataDirCase{"homeWithoutXdg", "", nullptr,
                                                       "/home/player/.local/share/storekeeper"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
