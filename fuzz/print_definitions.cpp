// Printer, word-processor and combined definitions over arbitrary bytes (the first byte picks
// the kind), merged into a table that holds a few codes already, in a small store: the reader
// shows nothing, the table stays inside its rows, every string inside the used store, the end
// row at the free position; and the word-processor definition saved from what was read reads
// back through the editor's code reader with the same texts.

#include "codes/definition_files.h"
#include "state/entry_buffer.h"
#include "codes/replacement_codes.h"

#include "fuzz_support.h"
#include "indexdata/vwp_codes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace veldor;

constexpr std::int64_t STORE_SIZE = 6'000;

void start_table()
{
    reset_replacement_codes();
    if (!output_entry_buffer.block)
        output_entry_buffer.block.reset(new char[STORE_SIZE]);
    output_entry_buffer.size = STORE_SIZE;
    output_entry_buffer.free = 0;
    start_fixed_codes();
    for (const char* text : {"<a>", "<b>"}) {
        ReplacementCode row{.text = store_code_bytes(std::string_view(text, 4))};
        replacement_codes[static_cast<std::size_t>(replacement_code_count++)] = row;
    }
    set_code_store_free(code_store_free());
}

bool inside_store(std::int32_t offset, std::int16_t length)
{
    return length == 0 || (offset >= 0 && length > 0 && offset + length <= code_store_free());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzz::expect;
    if (size == 0)
        return 0;
    const auto& folder = fuzz::scratch_folder();
    folder.write("definition", std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    start_table();
    plat::fs::Stream stream = plat::fs::fopen(folder / "definition", "rb");
    DefinitionRead result = DefinitionRead::loaded;
    switch (data[0] % 3) {
    case 0: result = read_printer_definition(stream); break;
    case 1: result = read_wp_definition(stream); break;
    default: result = read_prc_definition(stream); break;
    }
    stream.close();
    expect(replacement_code_count >= 0 && replacement_code_count <= MAX_REPLACEMENT_CODES);
    expect(code_store_free() >= 0 && code_store_free() <= STORE_SIZE);
    expect(replacement_codes[static_cast<std::size_t>(replacement_code_count)].text ==
           code_store_free());
    for (int index = 0; index < replacement_code_count; ++index) {
        const ReplacementCode& row = replacement_codes[static_cast<std::size_t>(index)];
        expect(row.text >= 0 && row.text < code_store_free());
        expect(code_text(row).size() <= static_cast<std::size_t>(MAX_LOADED_CODE_TEXT));
        expect(inside_store(row.printer_codes, row.printer_length));
        expect(inside_store(row.wp_codes, row.wp_length));
    }
    expect(inside_store(initializer_record.printer_codes, initializer_record.printer_length));
    expect(inside_store(initializer_record.wp_codes, initializer_record.wp_length));
    expect(printer_definition_name.size() < DEFINITION_TEXT_SIZE &&
           wp_definition_name.size() < DEFINITION_TEXT_SIZE);
    if (result == DefinitionRead::out_of_memory)
        return 0;

    {
        plat::fs::File file = plat::fs::open(folder / "saved.vwp",
                                             {.access = plat::fs::Access::write, .create = true,
                                              .truncate = true});
        expect(write_wp_definition(file) && file.close());
    }
    plat::fs::File file = plat::fs::open(folder / "saved.vwp", plat::fs::OpenFlags{});
    StringList list;
    expect(parse_vwp_codes(file, list) == replacement_code_count);
    const int first = wp_definition_name.starts_with(PARTIAL_WP_DEFINITION) ? FIXED_CODE_ROWS : 0;
    expect(list.items.size() == static_cast<std::size_t>(std::max(replacement_code_count - first, 0)));
    for (std::size_t i = 0; i < list.items.size(); ++i)
        expect(list.items[i] ==
               code_text(replacement_codes[i + static_cast<std::size_t>(first)]));
    return 0;
}
