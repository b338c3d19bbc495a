// The journal of an index rename over any text: read without a crash, and a journal it accepts
// names two different plain names and tails that stay in the index's folder, and reads back
// from its own written form.

#include "indexdata/index_rename.h"
#include "fuzz_support.h"

#include <cstdint>
#include <string_view>

using namespace veldor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto plan = parse_index_rename_journal(text);
    if (!plan)
        return 0;
    fuzz::expect(plan->old_name != plan->new_name && !plan->old_name.empty() &&
                 !plan->new_name.empty());
    for (const std::string& name : {plan->old_name, plan->new_name})
        fuzz::expect(name.find('/') == std::string::npos && name != "." && name != "..");
    for (const std::string& tail : plan->tails)
        fuzz::expect(!tail.empty() && tail.find('/') == std::string::npos);
    fuzz::expect(parse_index_rename_journal(index_rename_journal_text(*plan)) == plan);
    return 0;
}
