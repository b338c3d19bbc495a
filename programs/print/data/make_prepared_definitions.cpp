// Writes the word-processor definitions of the quick RTF and text files with vd9print's own
// saver, from the values in the table below: make_prepared_definitions <folder>

#include "state/definition_names.h"
#include "codes/definition_files.h"
#include "state/entry_buffer.h"
#include "codes/replacement_codes.h"

#include "console/program_exit.h"
#include "console/screen.h"
#include "platform/console_device.h"
#include "platform/memory_device.h"

#include <array>
#include <cstdint>
#include <iostream>
#include <span>
#include <string>
#include <string_view>

namespace veldor {
namespace {

// A fixed code: the marker it stands for (its text) and what the file gets in its place.
struct FixedCode {
    std::string_view text;
    std::string_view wp;
};

struct PreparedDefinition {
    std::string_view file;
    std::string_view name;
    // Bold (backslash pair) on and off, then italics (caret pair) on and off.
    std::array<FixedCode, FIXED_CODE_ROWS> codes;
    // Texts of the entries replaced in the file, each printed one character wide.
    std::span<const FixedCode> replacements;
    std::string_view initializer;
    std::string_view extension;
    std::string_view init_file;
};

// The page-range dash is code page 850's horizontal line, which a word processor shows as a
// box-drawing line: the RTF gets an en dash.
constexpr std::array<FixedCode, 1> rtf_replacements = {{{"\xC4", "\\endash "}}};

// User-defined type, so the fixed codes are what the markers become. No page break code: the
// quick files break no pages. The viewers stay the program's own defaults.
constexpr std::array<PreparedDefinition, 2> prepared = {{
    {"RTFDEFAULT.VWP",
     "Quick RTF file",
     {{{"\\", "{\\b "}, {"\\", "}"}, {"^", "{\\i "}, {"^", "}"}}},
     rtf_replacements,
     "{\\rtf1",
     "rtf",
     "rtfv9init.txt"},
    {"TXTDEFAULT.VWP",
     "Quick text file",
     {{{"\\", ""}, {"\\", ""}, {"^", ""}, {"^", ""}}},
     {},
     "",
     "txt",
     ""},
}};

void set_definition(const PreparedDefinition& definition)
{
    reset_replacement_codes();
    output_entry_buffer.free = 0;
    for (const FixedCode& fixed : definition.codes) {
        ReplacementCode code;
        code.text = store_code_bytes(std::string(fixed.text) + '\0');
        code.wp_codes = store_code_bytes(fixed.wp);
        code.wp_length = static_cast<std::int16_t>(fixed.wp.size());
        replacement_codes[static_cast<std::size_t>(replacement_code_count++)] = code;
    }
    for (const FixedCode& replacement : definition.replacements) {
        ReplacementCode code;
        code.text = store_code_bytes(std::string(replacement.text) + '\0');
        code.printed_length = 1;
        code.wp_codes = store_code_bytes(replacement.wp);
        code.wp_length = static_cast<std::int16_t>(replacement.wp.size());
        replacement_codes[static_cast<std::size_t>(replacement_code_count++)] = code;
    }
    initializer_record.wp_codes = store_code_bytes(definition.initializer);
    initializer_record.wp_length = static_cast<std::int16_t>(definition.initializer.size());
    set_code_store_free(code_store_free());
    wp_definition_name = definition.name;
    wp_type = WP_TYPE_USER_DEFINED;
    page_break_code.clear();
    wp_file_extension = definition.extension;
    wp_init_file = definition.init_file;
}

}  // namespace
}  // namespace veldor

int main(int argc, char** argv)
{
    using namespace veldor;
    if (argc != 2) {
        std::cerr << "usage: make_prepared_definitions <folder>\n";
        return 2;
    }
    // The saver reports a failure on the console.
    plat::con::MemoryDevice screen;
    plat::con::set_device(&screen);
    console_init();
    allocate_entry_buffer(0);
    int status = 0;
    for (const PreparedDefinition& definition : prepared) {
        const std::string path = std::string(argv[1]) + "/" + std::string(definition.file);
        set_definition(definition);
        try {
            save_wp_definition(path);
        } catch (const ProgramExit&) {
            std::cerr << "make_prepared_definitions: cannot write " << path << "\n";
            status = 1;
        }
    }
    plat::con::set_device(nullptr);
    return status;
}
