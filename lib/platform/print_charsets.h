#pragma once
// The Windows character-set numbers that a printing font carries, and what each byte shows in
// them. The single-byte sets are read through tables of their code pages; the double-byte sets
// (Shift-JIS, Hangeul, GB 2312, Big5, Johab) and the symbol set are not supported and are
// read as ANSI.

#include <cstdint>

namespace veldor::plat::print {

inline constexpr int ANSI_CHARSET = 0;
inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int SYMBOL_CHARSET = 2;
inline constexpr int MAC_CHARSET = 77;
inline constexpr int SHIFTJIS_CHARSET = 128;
inline constexpr int HANGEUL_CHARSET = 129;
inline constexpr int CHINESEBIG5_CHARSET = 136;
inline constexpr int GREEK_CHARSET = 161;
inline constexpr int TURKISH_CHARSET = 162;
inline constexpr int VIETNAMESE_CHARSET = 163;
inline constexpr int HEBREW_CHARSET = 177;
inline constexpr int ARABIC_CHARSET = 178;
inline constexpr int BALTIC_CHARSET = 186;
inline constexpr int RUSSIAN_CHARSET = 204;
inline constexpr int THAI_CHARSET = 222;
inline constexpr int EASTEUROPE_CHARSET = 238;
inline constexpr int OEM_CHARSET = 255;

// Whether `charset` is read through its own table (not as ANSI).
bool charset_supported(int charset);

// The character that `byte` shows in `charset`, or 0 when it shows nothing (control bytes and
// bytes the code page leaves undefined). The OEM set is `oem_code_page` (437 or 850) read as
// index text (cp::text_to_unicode), where control bytes show the glyphs a console draws for
// them.
char32_t charset_char(int charset, std::uint8_t byte, int oem_code_page);

}  // namespace veldor::plat::print
