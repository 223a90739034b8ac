// Feeds arbitrary bytes to the automation driver as command lines, against a small world with a
// component of every field kind. Commands that run frames are left out: a fuzzed frame count
// only measures how long a million frames take.
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/automation/AutomationDriver.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Part {
    std::string name = "part";
    int count = 1;
    FIELDS(Part, name, count)
};

class Sample : public Component {
public:
    int whole = 1;
    int8_t narrow = 0;
    uint32_t unsignedWhole = 0;
    float real = 0.5f;
    bool flag = false;
    std::string words = "x";
    Ref<GameObject> link;
    std::vector<float> list{1.0f};
    Part part;

    float Scale(float by, int times) { return real * by * float(times); }

    FIELDS(Sample, whole, narrow, unsignedWhole, real, flag, words, link, list, part)
    BINDABLE(Sample, Scale)
};

bool runsFrames(std::string_view line) {
    for (std::string_view cmd : {"step", "run", "load", "click"})
        if (line.find(cmd) != std::string_view::npos) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Log::setEcho(false);
        return true;
    }();
    (void)quiet;
    World world(World::Config{1.0f / 60.0f, 1});
    GameObject& root = world.createObject("Root");
    world.createObject("Child", &root.transform()).addComponent<Sample>().link = Ref<GameObject>(root);
    AutomationDriver driver(world);

    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty() && !driver.finished()) {
        const size_t newline = input.find('\n');
        const std::string_view line = input.substr(0, newline);
        input = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
        if (runsFrames(line)) continue;
        const std::string answer = driver.handleLine(line);
        if (answer.empty() || answer.find('\n') != std::string::npos) __builtin_trap();
    }
    Log::clear();
    return 0;
}
