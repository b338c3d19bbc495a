// History files and the list file. A history file of any bytes loads as at most its list's
// capacity of items, none empty and none with a control character, and saving and loading them
// again gives the same items. Appending to a list file of any bytes keeps every byte it held.

#include "console/screen.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "indexdata/list_file.h"
#include "indexdata/recent_list.h"
#include "platform/memory_device.h"

#include "fuzz_support.h"
#include "temp_folder.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace veldor;
using fuzz::expect;
using fuzz::scratch_folder;

bool clean(const std::string& item)
{
    return !item.empty() &&
           std::none_of(item.begin(), item.end(), [](char c) {
               return static_cast<unsigned char>(c) < 32;
           });
}

void check_history(int capacity)
{
    const std::string index = scratch_folder() / "book";
    RecentList list;
    recent_list_init(list, 14, 9, 9, 22, capacity);
    recent_list_load(list, index, "CMD", "command buffer");
    expect(recent_list_count(list) <= capacity);
    expect(std::all_of(list.items.begin(), list.items.end(), clean));
    expect(recent_list_save(list, index, "SBF") == 0);
    RecentList again;
    recent_list_init(again, 14, 9, 9, 22, capacity);
    recent_list_load(again, index, "SBF", "entry buffer");
    expect(again.items == list.items);
}

void check_list_file(std::string_view input)
{
    scratch_folder().write("book.LST", input);
    FILE_FLAG = 1;
    index_path = scratch_folder() / "book";
    expect(open_list_file(scratch_folder() / "book.LST") == 0);
    expect(log_entry_line("57", " EDIT:- ", input.substr(0, 100)) == 0);
    expect(close_list_file());
    const std::string written = scratch_folder().read("book.LST");
    expect(written.starts_with(input));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Loading tells the user on the screen.
    plat::con::MemoryDevice dev({80, 25});
    plat::con::set_device(&dev);
    reset_library_state();
    console_init();
    scratch_folder().write("book.CMD", input);
    check_history(100);
    check_history(3);
    check_list_file(input);
    plat::con::set_device(nullptr);
    return 0;
}
