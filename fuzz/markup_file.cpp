// Markup files from outside: any input is read without a crash, and afterwards every text holds
// at most 99 characters and no NUL, the flag is 0 or 1 and the field width within 0..20. What was
// read then writes and reads back to the same settings.

#include "files/markup_file.h"
#include "files/settings_files.h"
#include "fuzz_support.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "sortmerge/merge_settings.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

using namespace veldor;

namespace {

std::array<std::string*, 10> texts()
{
    return {&markup_description, &HTEXT_BEFORE, &HTEXT_AFTER, &CLIP_HTEXT_BEFORE,
            &CLIP_HTEXT_AFTER, &xref_link_before, &xref_link_after, &xref_text_after,
            &xref_target_before, &xref_target_after};
}

struct Settings {
    std::array<std::string, 10> texts;
    std::int16_t flag;
    std::int16_t width;
    bool operator==(const Settings&) const = default;
};

Settings settings()
{
    Settings s{{}, ADD_HYPERTEXT_MARKINGS, NUMERICAL_FIELD_WIDTH};
    for (std::size_t i = 0; i < s.texts.size(); ++i)
        s.texts[i] = *texts()[i];
    return s;
}

void reset()
{
    reset_library_state();
    reset_settings_files();
}

void read(const std::string& path)
{
    plat::fs::File file = plat::fs::open(path, plat::fs::OpenFlags{});
    fuzz::expect(file.is_open());
    read_markup_fields(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& folder = fuzz::scratch_folder();
    folder.write("in.htx", std::string_view(reinterpret_cast<const char*>(data), size));
    reset();
    read(folder / "in.htx");
    const Settings taken = settings();
    for (const std::string& text : taken.texts)
        fuzz::expect(text.size() < MARKUP_TEXT_SIZE && text.find('\0') == std::string::npos);
    fuzz::expect(taken.flag == 0 || taken.flag == 1);
    fuzz::expect(taken.width >= 0 && taken.width <= MAX_NUMERICAL_FIELD_WIDTH);

    {
        plat::fs::Replacement out(folder / "out.htx");
        fuzz::expect(out.file() && write_markup_fields(out.file()) && out.commit());
    }
    reset();
    read(folder / "out.htx");
    fuzz::expect(settings() == taken);
    return 0;
}
