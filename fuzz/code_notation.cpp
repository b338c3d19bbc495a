// The code notation over arbitrary text: converting never reads or writes outside its input,
// the bytes of any notation text read back from their own notation, and a text that reads back
// unchanged gives the bytes its notation stands for.

#include "features/code_notation.h"

#include "fuzz_support.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace veldor;
    using fuzz::expect;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string codes = text_to_codes(input);
    expect(codes.size() <= input.size());
    const std::string text = codes_to_text(codes, input.size() * 5 + 5);
    expect(text_to_codes(text) == codes);
    expect(codes_round_trip_ok(text, text.size()));
    if (codes_round_trip_ok(input, input.size()))
        expect(text == input);
    // The input taken as bytes: its notation, cut anywhere by the limit, stays whole.
    for (std::size_t limit : {std::size_t{0}, size / 2, size * 5}) {
        const std::string cut = codes_to_text(input, limit);
        expect(cut.size() <= limit);
        expect(input.starts_with(text_to_codes(cut)));
    }
    return 0;
}
