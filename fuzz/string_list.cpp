// String lists and list sets: whatever a file holds, loading it, saving what was loaded and
// loading that again gives the same lists. A set built from arbitrary items (a NUL ends an
// item, a byte 1 ends it and moves on to the next list) comes back with its line feeds and
// Ctrl-Z as blanks and nothing else changed.

#include "console/string_list.h"

#include "fuzz_support.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace veldor;
using fuzz::expect;
using fuzz::scratch_folder;
using Lists = std::vector<std::vector<std::string>>;

Lists lists_of(const StringListSet& set)
{
    Lists lists;
    for (const StringList& list : set.lists)
        lists.push_back(list.items);
    return lists;
}

Lists set_round_trip(const StringListSet& set)
{
    const std::string saved = scratch_folder() / "saved.strings";
    expect(string_list_set_save(set, saved) == 0);
    StringListSet again;
    expect(string_list_set_load(again, saved) == 0);
    return lists_of(again);
}

void check_list_file(const std::string& path)
{
    StringList list;
    expect(string_list_load(list, path) == 0);
    const std::string saved = scratch_folder() / "saved.lst";
    expect(string_list_save(list, saved) == 0);
    StringList again;
    expect(string_list_load(again, saved) == 0);
    // The saved count comes back as the first line.
    std::vector<std::string> expected{std::to_string(list.items.size())};
    expected.insert(expected.end(), list.items.begin(), list.items.end());
    expect(again.items == expected);
}

void check_set_file(const std::string& path)
{
    StringListSet set;
    const int result = string_list_set_load(set, path);
    if (result == STRING_LIST_FILE_DAMAGED) {
        expect(set.lists.empty());
        return;
    }
    expect(result == 0);
    expect(set_round_trip(set) == lists_of(set));
}

void check_built_set(std::string_view input)
{
    StringListSet set;
    Lists expected(1);
    std::string item;
    int list = 1;
    for (std::size_t i = 0; i <= input.size(); ++i) {
        const char c = i < input.size() ? input[i] : '\0';
        if (c != '\0' && c != '\1') {
            item.push_back(c);
            continue;
        }
        string_list_set_add(set, item, list);
        expected.resize(static_cast<std::size_t>(list));
        std::replace_if(item.begin(), item.end(), [](char b) { return b == '\n' || b == 26; },
                        ' ');
        expected.back().push_back(item);
        item.clear();
        if (c == '\1')
            ++list;
    }
    expect(set_round_trip(set) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    scratch_folder().write("input.txt", input);
    const std::string path = scratch_folder() / "input.txt";
    check_list_file(path);
    check_set_file(path);
    check_built_set(input);
    return 0;
}
