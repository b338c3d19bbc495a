// Runs one fuzz target once over every file of its corpus folder, in name order, so that the
// seeds and reproducers are checked by every build, not only by the fuzzing build. Every target
// is built into this program under its own name: fuzz_corpus <target> <corpus folder>.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#define VELDOR_FUZZ_TARGET(name) \
    extern "C" int fuzz_##name(const std::uint8_t* data, std::size_t size);
#include "fuzz_targets.inc"
#undef VELDOR_FUZZ_TARGET

namespace {

struct FuzzTarget {
    std::string_view name;
    int (*test_one_input)(const std::uint8_t* data, std::size_t size);
};

constexpr FuzzTarget fuzz_targets[] = {
#define VELDOR_FUZZ_TARGET(name) {#name, fuzz_##name},
#include "fuzz_targets.inc"
#undef VELDOR_FUZZ_TARGET
};

const FuzzTarget* fuzz_target_named(std::string_view name)
{
    for (const FuzzTarget& target : fuzz_targets)
        if (target.name == name)
            return &target;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <target> <corpus folder>\n", argv[0]);
        return 2;
    }
    const FuzzTarget* target = fuzz_target_named(argv[1]);
    if (!target) {
        std::fprintf(stderr, "%s: no such fuzz target\n", argv[1]);
        return 2;
    }
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::directory_iterator(argv[2], error))
        if (item.is_regular_file())
            files.push_back(item.path());
    if (error || files.empty()) {
        std::fprintf(stderr, "%s: no corpus files\n", argv[2]);
        return 2;
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        std::fprintf(stderr, "%s\n", file.filename().c_str());
        target->test_one_input(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%zu inputs run\n", files.size());
    return 0;
}
