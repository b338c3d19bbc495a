// The key decoder must give the same input records however the terminal's bytes are split
// into reads: the input goes to one decoder in one read, to a second byte by byte and to a
// third in pieces of lengths the input chooses, and the ESC delay runs out only after the last
// byte. The first byte of the input chooses the settings, the second the piece lengths.

#include "platform/clock.h"
#include "platform/key_decoder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

using namespace veldor::plat;
using namespace veldor::plat::con;

struct Settings {
    KeyTier tier;
    bool linux_console;
    int code_page;
};

Settings settings_from(std::uint8_t b)
{
    static constexpr KeyTier tiers[] = {KeyTier::win32, KeyTier::kitty, KeyTier::modify,
                                        KeyTier::legacy};
    static constexpr int code_pages[] = {437, 850, 1252, 850};
    return {tiers[b & 3], (b & 4) != 0, code_pages[(b >> 3) & 3]};
}

// Feeds `input` in pieces of the lengths `next_length` gives, then lets the ESC delay and
// every other wait run out.
template <typename NextLength>
std::vector<DecodedInput> decode(FakeClock& clock, const Settings& s, std::string_view input,
                                 NextLength next_length)
{
    KeyDecoder d;
    d.set_tier(s.tier);
    d.set_linux_console(s.linux_console);
    d.set_code_page(s.code_page);
    while (!input.empty()) {
        const std::size_t n = std::min(input.size(), next_length());
        d.feed(input.substr(0, n));
        input.remove_prefix(n);
    }
    if (const int wait = d.ms_until_timeout(); wait >= 0) {
        clock.advance_ms(wait);
        d.expire();
    }
    if (d.ms_until_timeout() != -1)
        std::abort();  // what waited was resolved, so nothing may wait any more
    return d.take();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static FakeClock clock;
    set_clock(&clock);
    const Settings s = settings_from(data[0]);
    std::uint32_t seed = data[1];
    const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);

    const auto whole = decode(clock, s, input, [&] { return input.size(); });
    const auto bytewise = decode(clock, s, input, [] { return std::size_t{1}; });
    const auto pieces = decode(clock, s, input, [&] {
        seed = seed * 1'103'515'245u + 12'345u;
        return std::size_t{1} + (seed >> 16) % 12;
    });
    set_clock(nullptr);
    if (bytewise != whole || pieces != whole)
        std::abort();
    return 0;
}
