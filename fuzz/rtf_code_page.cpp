// The code page named in a word-processor file's header over arbitrary headers: naming never
// reads outside its input, a header without the control word comes back as it was, and a
// header named once names the same page when named again.

#include "output/rtf_code_page.h"

#include "fuzz_support.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace veldor;
    using fuzz::expect;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const int code_page : {437, 850, 1252}) {
        const std::string named = naming_code_page(input, code_page);
        if (input.find("\\ansicpg") == std::string_view::npos)
            expect(named == input);
        expect(naming_code_page(named, code_page) == named);
    }
    return 0;
}
