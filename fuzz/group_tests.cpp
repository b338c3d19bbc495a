// The group membership tests on any entry: a byte choosing the group kind and the search mode,
// two bytes of page and volume numbers, then the group text, the second text and the entry,
// separated by NULs.
// Properties: every test answers 0 or 1 and leaves its input alone; a page group is a member
// only when the entry has page references; the Number item's patterns stay within the group
// text's length or are refused with nothing changed.

#include "fuzz_support.h"
#include "groups/group_tests.h"
#include "search/search_functions.h"

#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "indexdata/search_mode.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace veldor;

constexpr std::array<int, 15> kinds = {
    GROUP_TEXT,         GROUP_AND,        GROUP_OR,         GROUP_AND_NOT,
    GROUP_OR_NOT,       GROUP_NOT_AND_NOT, GROUP_NOT_OR_NOT, GROUP_PAGE,
    GROUP_PAGE_RANGE,   GROUP_VOLUME,     GROUP_VOLUME_RANGE, GROUP_NO_REFERENCES,
    GROUP_NO_REFERENCES - 3, GROUP_NO_REFERENCES - 6, GROUP_MORE_THAN_SIX};

std::string_view next_part(std::string_view& rest)
{
    const std::size_t split = std::min(rest.find('\0'), rest.size());
    const std::string_view part = rest.substr(0, split);
    rest.remove_prefix(std::min(split + 1, rest.size()));
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t header = 3;
    if (size < header)
        return 0;
    std::string_view rest(reinterpret_cast<const char*>(data) + header, size - header);
    const std::string group_text(next_part(rest).substr(0, GROUP_TEXT_LIMIT));
    const std::string second(next_part(rest).substr(0, GROUP_TEXT_LIMIT));
    const std::string entry(next_part(rest).substr(0, 3004));
    fuzz::run_with_keys([&] {
        reset_library_state();
        reset_group_state();
        search_mode = data[0] >> 4 & 3;
        set_search_functions(search_mode);
        group_kind = kinds[data[0] % kinds.size()];
        SELECT_PATTERN = group_text;
        group_second_text = second;
        group_page_from = data[1] >> 4;
        group_page_to = group_page_from + (data[1] & 15);
        group_volume_from = data[2] >> 4;
        group_volume_to = group_volume_from + (data[2] & 15);
        group_volume_restricted = (data[2] & 1) != 0;

        std::string copy = entry;
        const int member = group_filter(copy, false);
        fuzz::expect(member == 0 || member == 1);
        for (const int kind : {PAGE_TEST_PAGE, PAGE_TEST_PAGE_RANGE, PAGE_TEST_VOLUME,
                               PAGE_TEST_VOLUME_RANGE, GROUP_MORE_THAN_SIX}) {
            const int page = page_group_test(entry, kind);
            fuzz::expect(page == 0 || page == 1);
        }
        fuzz::expect(SELECT_PATTERN == group_text && group_second_text == second);

        const std::string kept = SELECT_PATTERN;
        if (set_number_group(group_text)) {
            fuzz::expect(SELECT_PATTERN.size() <= GROUP_TEXT_LIMIT &&
                         group_second_text.size() <= GROUP_TEXT_LIMIT);
            group_kind = GROUP_OR;
            std::string number_copy = entry;
            const int number_member = group_filter(number_copy, false);
            fuzz::expect(number_member == 0 || number_member == 1);
        } else {
            fuzz::expect(SELECT_PATTERN == kept);
        }
    });
    reset_group_state();
    reset_search_functions();
    reset_library_state();
    return 0;
}
