// A quick file's journal from outside: whatever it holds, it is taken only when every file it
// names is one the quick file makes beside the index, so its clean-up never reaches elsewhere.
// An '@' in the input stands for the index's folder, so that inputs can name files beside it.

#include "fuzz_support.h"
#include "wpfiles/quick_file_journal.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace veldor;

namespace {

bool beside(const std::string& name, const std::string& folder)
{
    return name.size() > folder.size() && name.compare(0, folder.size(), folder) == 0 &&
           name.find('/', folder.size()) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string folder = fuzz::scratch_folder().path().string() + "/";
    std::string text;
    for (const char c : std::string_view(reinterpret_cast<const char*>(data), size))
        text += c == '@' ? folder : std::string(1, c);
    fuzz::scratch_folder().write("book.quick", text);
    QuickFileJournal journal;
    if (journal.take_left(folder + "book")) {
        const QuickFileNames& names = journal.names();
        for (const std::string* name : {&names.printer, &names.wp, &names.layout})
            fuzz::expect(beside(*name, folder + "book."));
        fuzz::expect(names.quick.empty() || beside(names.quick, folder + "book."));
        journal.finish();
    }
    return 0;
}
