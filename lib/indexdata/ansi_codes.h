#pragma once
// The replacement codes that console text turned into Windows 1252 text writes as 1252 bytes:
// those of ansi_code_table, which neither code page has, and under code page 437 those of the
// Latin-1 letters and signs that 437 lacks (Ø, ã, ©, ...), which its entries keep as codes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

class AnsiCodes {
public:
    // The codes for the code page in force and the codes in use.
    AnsiCodes();

    struct Match {
        std::size_t length = 0;  // 0 when no code begins the text
        std::uint8_t byte = 0;
    };
    // The code that `text` begins with and its 1252 byte: the first of the codes that does.
    Match match(std::string_view text) const;

private:
    struct Row {
        std::string code;
        std::uint8_t byte;
    };
    void add(std::string code, std::uint8_t byte);

    // The codes by their first byte, each list in the order the codes were added.
    std::array<std::vector<Row>, 256> rows_by_first_byte_;
};

// The codes for the code page in force and the codes in use, made again only when either has
// changed since the last call.
const AnsiCodes& ansi_codes_in_force();

}  // namespace veldor
