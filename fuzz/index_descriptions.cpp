// Index descriptions over arbitrary bytes, in both layouts: a description keeps its limit,
// holds no NUL and ends without a blank or a line end; one read from a text line does not
// begin with a blank or a semicolon.

#include "console/index_descriptions.h"
#include "fuzz_support.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace veldor;
    const std::string path = fuzz::scratch_folder() / "index.vd9";
    fuzz::scratch_folder().write("index.vd9",
                                 std::string_view(reinterpret_cast<const char*>(data), size));
    for (int kind = LIST_DESCRIPTIONS; kind <= LIST_INDEXES; ++kind) {
        plat::fs::File file = plat::fs::open(path, {});
        fuzz::expect(file.is_open());
        const std::string text = read_index_description(file, kind);
        fuzz::expect(text.size() <= DESCRIPTION_READ_MAX);
        fuzz::expect(text.find('\0') == std::string::npos);
        if (!text.empty()) {
            fuzz::expect(text.back() != ' ' && text.back() != '\r');
            if (kind == LIST_DESCRIPTIONS || kind == LIST_INDEXES)
                fuzz::expect(text.front() != ' ' && text.front() != ';' &&
                             text.find('\n') == std::string::npos);
        }
    }
    return 0;
}
