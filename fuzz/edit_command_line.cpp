// vd9main's command line from outside (arguments separated by NUL bytes) and its key texts:
// whatever they hold, every path stays within its length, the key lists within theirs, and a
// key text made of escaped keys gives those keys back.

#include "fuzz_support.h"
#include "start/edit_command_line.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace veldor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> arguments = fuzz::split_arguments(input);
    using fuzz::expect;
    const EditCommandLine line = read_edit_command_line(arguments);
    for (const std::string* path : {&line.index_path, &line.backup_file})
        expect(path->size() <= SWITCH_PATH_MAX);
    for (const auto* folder : {&line.default_dir, &line.program_dir})
        expect(!*folder || (*folder)->size() <= SWITCH_PATH_MAX);
    expect(!line.start_keys || line.start_keys->size() <= KEY_STRING_MAX);
    expect(line.end_keys.size() <= END_KEYS_MAX);
    expect(!line.country_code || (*line.country_code >= 0 && *line.country_code <= 9));

    const std::u16string keys = parse_key_string(input);
    expect(keys.size() <= KEY_STRING_MAX && keys.size() <= input.size());
    if (input.find_first_of("^\\") == std::string_view::npos)
        for (std::size_t i = 0; i < keys.size(); ++i)
            expect(keys[i] == static_cast<unsigned char>(input[i]));
    std::string escaped;
    for (const char16_t key : keys)
        escaped += {'\\', static_cast<char>(key)};
    expect(parse_key_string(escaped) == keys);
    return 0;
}
