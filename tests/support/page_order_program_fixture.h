#pragma once
// vd9pgno run headless in a test's folder, as the launcher runs it after vd9main or vd9util,
// on a small index written with the library's own writers (util_program_fixture.h), with the
// hand-over settings the page order reads: roman numerals as pages and where they sort.

#include "device_installed.h"
#include "util_program_fixture.h"

#include "console/screen.h"
#include "indexdata/open_index.h"
#include "platform/files.h"
#include "platform/memory_device.h"
#include "sortmerge/merge_settings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace veldor::testing {

class PageOrderProgramTest : public UtilProgramTest {
protected:
    static std::string page_order_program()
    {
        return std::string(VELDOR_BIN_DIR) + "/vd9pgno.vdc";
    }

    // Runs vd9pgno on the index with `arguments` after -N; its exit status.
    int run_page_order(const std::string& script, std::vector<std::string> arguments = {})
    {
        arguments.insert(arguments.begin(), "-N" + index());
        return run_in_folder(page_order_program(), script, arguments);
    }

    // The index of make_index, its hand-over file and definition holding what `settings`
    // sets besides (roman numerals as pages and sorting first unless it says otherwise).
    void make_page_index(const std::map<int, std::vector<std::string>>& batches,
                         const std::function<void()>& settings = [] {})
    {
        make_index(1, batches);
        reset_library_state();
        EXPECT_EQ(load_index_definition(index() + ".vd9"), 0);
        read_handover_file(index());
        NO_ROMAN = 0;
        ROMAN_POS = 1;
        // The list file the editor opens with the index, as a definition it wrote names it.
        LIST_NAME = index() + ".LST";
        settings();
        write_index_definition(index() + ".vd9");
        EXPECT_EQ(write_handover_file(index(), 10), 0);
        reset_library_state();
    }

    // Writes `count` as the record count in the header of the index's batch `batch`.
    void set_batch_record_count(int batch, std::int32_t count)
    {
        std::string bytes = folder.read(batch_name(batch));
        std::array<char, BATCH_HEADER_SIZE> header_bytes{};
        std::copy_n(bytes.begin(), header_bytes.size(), header_bytes.begin());
        BatchHeader header = decode_batch_header(header_bytes);
        header.record_count = count;
        const auto encoded = encode_batch_header(header);
        bytes.replace(0, encoded.size(), encoded.data(), encoded.size());
        folder.write(batch_name(batch), bytes);
    }

    // Opens the index as the editor does, on a console of its own, and closes it again.
    void open_index_as_the_editor()
    {
        plat::con::MemoryDevice device;
        const DeviceInstalled installed{device};
        reset_library_state();
        console_init();
        open_index(index());
        reset_library_state();
    }

    // The files of the folder that a killed page sort or pagination can leave: run files,
    // unfinished copies and staged changes.
    std::vector<std::string> page_order_leftovers() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with(".$$$") || name.find(plat::fs::unfinished_copy_mark) != name.npos ||
                name.find(".chg") != name.npos)
                names.push_back(name);
        }
        return names;
    }

    // The lines of a text file, each without its CR LF (which every line must have).
    std::vector<std::string> text_lines(const std::string& name) const
    {
        std::vector<std::string> lines;
        const std::string text = folder.read(name);
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = text.find("\r\n", at);
            EXPECT_NE(end, std::string::npos) << "a line without CR LF in " << name;
            if (end == std::string::npos)
                break;
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }
};

}  // namespace veldor::testing
