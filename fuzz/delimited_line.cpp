// Lines of database files made into entries: the first byte chooses comma/quote or tab fields,
// the translation of the other indexing program's codes and a record length; the rest is the
// line. The entry either stays within the longest entry or is refused with the line kept; a
// comma/quote line that cannot be split is kept whole after a "+"; a translated field never
// grows past the record length.

#include "choosers/file_type_choice.h"
#include "fuzz_support.h"
#include "importing/delimited_line.h"
#include "indexdata/library_state.h"
#include "indexdata/message_codes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace veldor;
using fuzz::expect;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    reset_library_state();
    const std::uint8_t options = data[0];
    DelimitedLineForm form;
    form.file_type = (options & 1) != 0 ? FILE_TYPE_TAB : FILE_TYPE_COMMA_QUOTE;
    form.cindex_codes = (options & 2) != 0;
    form.record_size = 30 + (options >> 2) * 47u;
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string line = input;
    const int result = delimited_line_to_entry(line, form);
    expect(result == 0 || result == MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH);
    if (result != 0) {
        expect(line == input);
        return 0;
    }
    expect(line.size() <= DELIMITED_ENTRY_MAX);
    if (form.file_type == FILE_TYPE_COMMA_QUOTE && !split_comma_quote_line(input))
        expect(line == "+" + input);

    std::string field = input.substr(0, 200);
    const std::string before = field;
    translate_cindex_codes(field, form.record_size);
    expect(field == before || field.size() <= form.record_size);
    return 0;
}
