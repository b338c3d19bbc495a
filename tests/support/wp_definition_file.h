#pragma once
// A word-processor definition file as the print tests need one, written into a test's folder
// with vd9print's own saver.

#include "temp_folder.h"

#include "codes/definition_files.h"
#include "codes/replacement_codes.h"
#include "state/entry_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace veldor::testing {

struct WpDefinition {
    std::string name;
    std::string extension;
    std::int16_t type = WP_TYPE_USER_DEFINED;
    std::int16_t auto_open = 0;
    std::string viewer = "no-such-viewer";
    // Written beside it as its initialisation file when not empty.
    std::string init_text = {};
};

// Writes `definition` as `file` in `folder`; the program's code tables are left empty.
inline void write_wp_definition(const TempFolder& folder, const std::string& file,
                                const WpDefinition& definition)
{
    reset_replacement_codes();
    allocate_entry_buffer(0);
    start_fixed_codes();
    wp_definition_name = definition.name;
    wp_type = definition.type;
    wp_file_extension = definition.extension;
    rtf_opener = definition.viewer;
    txt_opener = definition.viewer;
    auto_open_files = definition.auto_open;
    copy_name_to_clipboard = 0;
    wp_init_file.clear();
    if (!definition.init_text.empty()) {
        wp_init_file = file + ".init";
        folder.write(wp_init_file, definition.init_text);
    }
    EXPECT_EQ(save_wp_definition(folder / file), 0);
    reset_replacement_codes();
    reset_entry_buffer();
}

}  // namespace veldor::testing
