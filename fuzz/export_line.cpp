// An entry as a line of an export file: the input is an entry after one byte of switches (file
// type, a fixed number of fields, stripping, the cross-reference placement, re-merge, roman
// numerals). Every line ends in CR LF; a delimited line splits back, as a reader of such files
// splits it, into quoted fields (as many as asked for when the number is fixed, the page field
// last), none of which ends in a page blocker unless the entry doubled one.

#include "choosers/file_type_choice.h"
#include "export/export_line.h"
#include "fuzz_support.h"
#include "indexdata/entry_structure.h"
#include "indexdata/index_definition.h"
#include "sortmerge/merge_settings.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace veldor;

constexpr std::size_t ENTRY_MAX = 3004;

ExportSettings settings_of(std::uint8_t flags)
{
    reset_merge_settings();
    SEE_TYPE = static_cast<std::int16_t>(std::min((flags >> 2) & 3, 2));
    RE_MERGE = static_cast<std::int16_t>((flags >> 4) & 1);
    NO_ROMAN = static_cast<std::int16_t>((flags >> 5) & 1);
    ExportSettings settings;
    settings.file_type = (flags & 1) + ((flags >> 6) & 1);  // text, comma/quote, other
    settings.fixed_fields = (flags >> 1) & 1;
    settings.field_count = EXPORT_FIELDS_MIN + (flags >> 3) % (EXPORT_FIELDS_MAX - 1);
    settings.strip_codes = (flags >> 7) & 1;
    return settings;
}

// The fields of a delimited line, quotes undone; none when the line is not such a line.
std::vector<std::string> quoted_fields(std::string_view line)
{
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (;;) {
        if (at >= line.size() || line[at] != '"')
            return {};
        std::string field;
        for (++at;; ++at) {
            if (at >= line.size())
                return {};
            if (line[at] == '"') {
                if (at + 1 < line.size() && line[at + 1] == '"') {
                    field += '"';
                    ++at;
                    continue;
                }
                break;
            }
            field += line[at];
        }
        fields.push_back(std::move(field));
        ++at;
        if (at == line.size())
            return fields;
        if (line[at] != ',')
            return {};
        ++at;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const ExportSettings settings = settings_of(data[0]);
    std::string entry(reinterpret_cast<const char*>(data) + 1, size - 1);
    entry.resize(std::min(entry.size(), ENTRY_MAX));
    entry.resize(std::char_traits<char>::length(entry.c_str()));
    const std::string line = export_line(entry, settings);
    fuzz::expect(line.size() >= 2 && line.substr(line.size() - 2) == "\r\n");
    if (settings.file_type == FILE_TYPE_TEXT)
        return 0;
    const std::vector<std::string> fields =
        quoted_fields(std::string_view(line).substr(0, line.size() - 2));
    fuzz::expect(!fields.empty());
    if (settings.file_type == FILE_TYPE_COMMA_QUOTE && settings.fixed_fields)
        fuzz::expect(fields.size() == static_cast<std::size_t>(settings.field_count));
    // A blocker doubled in the entry leaves one as text, as the output leaves out only one.
    if (entry.find(std::string(PAGE_BLOCKER) + std::string(PAGE_BLOCKER)) != std::string::npos)
        return 0;
    for (const std::string& field : fields)
        fuzz::expect(!field.ends_with(PAGE_BLOCKER));
    return 0;
}
