// Mapping files: whatever a file holds, reading it keeps the count within the table and every
// text read within its size; a line read alone gives the entry the file gave it.

#include "layout_menus/translation_files.h"

#include "fuzz_support.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace veldor;
    using fuzz::expect;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    fuzz::scratch_folder().write("input.txt", input);
    plat::fs::Stream stream = plat::fs::fopen(fuzz::scratch_folder() / "input.txt", "rb");
    static auto mapping = std::make_unique<VolumeMapping>();
    mapping->count = -1;
    const TableFileStop stop = read_mapping_file(*mapping, stream);
    expect(mapping->count >= 0 && static_cast<std::size_t>(mapping->count) <= MAPPING_ITEMS);
    for (std::int16_t i = 0; i < mapping->count; ++i)
        expect(mapping->texts[static_cast<std::size_t>(i)].size() <= MAPPING_TEXT_MAX);
    using Reason = TableFileStop::Reason;
    expect(stop.reason != Reason::line_too_long || stop.detail.size() > MAPPING_TEXT_MAX);

    // The first line alone, when the reader takes it as it stands (no byte it drops or ends the
    // text at, not cut), gives the file's first entry.
    const std::string first_line(input.substr(0, input.find_first_of("\r\n")));
    MappingLine entry;
    if (mapping->count > 0 && first_line.find_first_of(std::string_view("\0\x1a", 2)) ==
                                  std::string::npos &&
        first_line.find_first_of("\x01\x02\x03\x04\x05\x06\x07\x08\t\x0b\x0c\x0e\x0f\x10\x11\x12"
                                 "\x13\x14\x15\x16\x17\x18\x19\x1b\x1c\x1d\x1e\x1f\x7f") ==
            std::string::npos &&
        !first_line.empty() && first_line.size() < 3000) {
        expect(parse_mapping_line(first_line, entry));
        expect(entry.value == mapping->numbers[0] && entry.text == mapping->texts[0]);
    }
    return 0;
}
