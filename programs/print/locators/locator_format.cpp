/*
 * Rebuilds a locator for print, reference by reference, in format_locator_state.output. For a
 * reference the opening markup goes out first, then the volume with its split parts, the volume
 * separator, the page between TBP and TAP, and the hyphen or page separator that leads to the next
 * one. The volume of the last reference stays in the state, across calls too, and decides whether
 * a volume is repeated or has changed. Typeface runs are joined at the end, when both sides of the
 * volume separators are in the text.
 */
#include "locators/locator_format.h"

#include "indexdata/colours.h"
#include "console/formatted_output.h"
#include "options/layout_options.h"
#include "locators/number_translation.h"
#include "state/output_state.h"
#include "console/string_helpers.h"

#include <algorithm>
#include <array>

namespace veldor {
namespace {

constexpr int NOTICE_ROW = 19;
constexpr char UNBREAKABLE_HYPHEN = '\x02';

using Splits = std::array<std::string, VOLUME_SPLITS>;

// The volume text without its segment-0 markup: `volume` ends at the dot already.
std::string_view cut_at_markup(std::string_view text, const std::optional<std::size_t>& start)
{
    return start && *start < text.size() ? text.substr(0, *start) : text;
}

// The markup that cut_at_markup took off, up to `end` (the dot, or the end of the reference).
std::string_view restore_markup(std::string_view text, const std::optional<std::size_t>& start,
                                std::size_t end)
{
    if (!start || *start >= end || end > text.size())
        return {};
    return text.substr(*start, end - *start);
}

// Takes the splits off the right-hand end of `volume`, split 1 first.
Splits split_off_end(std::string& volume)
{
    Splits splits;
    const std::size_t count = std::clamp<int>(NO_SPLITS, 0, VOLUME_SPLITS);
    for (std::size_t k = 0; k < count; ++k) {
        const int size = SPLIT_SIZE[k];
        // A split longer than what is left of the volume is passed over: its text stays empty, the
        // volume keeps its length, and a later, shorter split may still be taken.
        if (size < 0 || static_cast<std::size_t>(size) > volume.size())
            continue;
        const std::size_t keep = volume.size() - static_cast<std::size_t>(size);
        // With sizes 2 and 2, 123456 gives 56 as split 1, then 34 as split 2, and leaves 12 in
        // `volume`.
        splits[k] = volume.substr(keep);
        volume.resize(keep);
    }
    return splits;
}

// DATE_STYLE gives the order: digit 0 stands for what is left of the volume, digit d for split d.
// With two splits and the order 1203456789, volume 123456 comes out as 56, 34, 12; digits from 3
// up name no split in use and are passed over. A suppressed volume goes through the same loop, but
// with the type for which translate_number writes nothing.
void write_volume(LocatorOutput& out, std::string volume, bool suppressed)
{
    const Splits splits = split_off_end(volume);
    const int ignored = static_cast<int>(TranslationType::ignored);
    const int split_count = std::clamp<int>(NO_SPLITS, 0, VOLUME_SPLITS);
    for (const char c : DATE_STYLE) {
        if (c < '0' || c > '9')
            continue;
        const int d = c - '0';
        if (d > split_count)
            continue;
        if (d == 0) {
            translate_number(out, TBV, volume, TAV, suppressed ? ignored : VOL_ROMAN);
            continue;
        }
        const auto k = static_cast<std::size_t>(d - 1);
        translate_number(out, SPLIT_TABLE[k], splits[k], SPLIT_TABLE[k + VOLUME_SPLITS],
                         suppressed ? ignored : TRAN_SPLIT[k]);
    }
}

// The change of volume at a continued locator's first reference: the PAGE_SEPARATOR the caller
// ended its line with becomes END_OF_VOLUMES.
void mark_volume_change_in_line()
{
    std::string& line = output_state.line_buffer;
    const std::size_t cut = PAGE_SEPARATOR.size();
    // Only the length is tested, so the line must already end with PAGE_SEPARATOR. A line that
    // would reach LINE_BUFFER_SIZE stays as it is.
    if (line.size() < cut || line.size() - cut + END_OF_VOLUMES.size() >= LINE_BUFFER_SIZE)
        return;
    line.replace(line.size() - cut, cut, END_OF_VOLUMES);
}

// The change of volume later on: the last PAGE_SEPARATOR of the output becomes END_OF_VOLUMES.
void mark_volume_change_in_output(std::string& text)
{
    const std::size_t at = text.rfind(PAGE_SEPARATOR);
    if (at == std::string::npos ||
        text.size() - PAGE_SEPARATOR.size() + END_OF_VOLUMES.size() >= LOCATOR_OUTPUT_SIZE)
        return;
    text.replace(at, PAGE_SEPARATOR.size(), END_OF_VOLUMES);
}

// Bold or italic markup closed before the volume separator and opened again behind it: one run.
void join_typeface_runs(std::string& text)
{
    const std::string& s = VOLUME_SEPARATOR;
    // Every pattern holds the separator and a marker, and a replacement brings in neither.
    if ((!s.empty() && text.find(s) == std::string::npos) ||
        text.find_first_of("\\^") == std::string::npos)
        return;
    const std::string b = "\\";
    const std::string u = "^";
    const std::array<std::array<std::string, 2>, 4> bold = {{
        {b + s + b, s},
        {b + u + s + u + b, u + s + u},
        {b + u + s + b + u, u + s + u},
        {u + b + s + u + b, u + s + u},
    }};
    const std::array<std::array<std::string, 2>, 4> italic = {{
        {u + s + u, s},
        {u + b + s + b + u, b + s + b},
        {u + b + s + u + b, b + s + b},
        {b + u + s + b + u, b + s + b},
    }};
    // Taking out one pair of markers can bring another up to the separator: with both options on,
    // ^\^.^\^ becomes ^.^ in the first pass and a lone separator in the second.
    for (int pass = 0; pass < 2; ++pass) {
        if (AUTO_BOLD_VOLUME)
            for (const auto& [from, to] : bold)
                replace_all(text, from, to);
        if (AUTO_ITALIC_VOLUME)
            for (const auto& [from, to] : italic)
                replace_all(text, from, to);
    }
}

}  // namespace

void reset_format_locator_state()
{
    format_locator_state = FormatLocatorState{};
}

void report_volume_in_range()
{
    if (output_state.to_screen)
        return;
    cprintf("%h%nVolume number occurred in second half of a concatenated page reference\n"
            "Repeated volume numbers switched to \x02Yes\x01",
            NOTICE_ROW << 8, colour_error);
    REP_VOL_NUM = 1;
}

void format_locator(std::string_view locator, bool continuing)
{
    FormatLocatorState& state = format_locator_state;
    locator = locator.substr(0, locator.find('\0'));
    if (!continuing)
        state.previous_volume = NO_PREVIOUS_VOLUME;
    LocatorOutput& out = state.output;
    out.text.clear();
    // Lives outside the loop so that a reference without a full stop passes the volume on: in
    // 3.12, 15, 3.20 the last 3 is still a repeat and prints as 20.
    std::string volume;
    int count = 0;
    bool second_half = false;
    std::optional<std::size_t> from;
    if (!locator.empty())
        from = 0;
    ParsedReference reference;
    while (from) {
        if (!second_half)
            ++count;
        const std::string_view prefix = copy_leading_markup(locator, *from);
        from = split_locator(reference, locator, *from + prefix.size());
        const std::string_view copy = reference.copy;
        const auto& dot = reference.dot;
        bool repeats = false;
        if (dot) {
            if (second_half && REP_VOL_NUM == 0)
                report_volume_in_range();
            volume = copy.substr(0, *dot);
            // Volumes are compared by value, so a 3 and a 3 with a marker behind it are the same
            // volume.
            const std::int64_t previous = volume_value(state.previous_volume);
            const std::int64_t current = volume_value(volume);
            repeats = !second_half && REP_VOL_NUM == 0 && previous == current;
            // The first reference has no separator before it in out.text, so a continued locator
            // changes the caller's line instead. This runs before anything of the new reference is
            // appended, so that the search from the end meets the preceding separator.
            if (previous != current && !END_OF_VOLUMES.empty() && !second_half) {
                if (count > 1)
                    mark_volume_change_in_output(out.text);
                else if (continuing && !state.previous_volume.empty())
                    mark_volume_change_in_line();
            }
        }
        out.append(prefix);
        std::size_t read = 0;
        if (dot) {
            const bool suppressed = SUPRESS_VOLUME != 0 || repeats;
            const std::string_view before_dot = copy.substr(0, *dot);
            write_volume(out, std::string(cut_at_markup(before_dot, reference.markup_start[0])),
                         suppressed);
            // Restored even when the volume is suppressed, so that markup opened in the prefix is
            // still closed.
            out.append(restore_markup(copy, reference.markup_start[0], *dot));
            if (!suppressed)
                out.append(VOLUME_SEPARATOR);
            read = *dot + 1;
            if (const auto& end1 = reference.markup_end[1]; end1 && *end1 >= read) {
                out.append(copy.substr(read, *end1 + 1 - read));
                read = *end1 + 1;
            }
        }
        out.append(TBP);
        const std::optional<std::size_t> start2 =
            dot && reference.markup_start[2] && *reference.markup_start[2] >= read
                ? reference.markup_start[2]
                : std::nullopt;
        const std::string_view page = copy.substr(read);
        out.append(cut_at_markup(page, start2 ? std::optional(*start2 - read) : std::nullopt));
        out.append(TAP);
        if (start2)
            out.append(copy.substr(*start2));
        if (reference.range) {
            // The unbreakable hyphen replaces only a plain hyphen; with a joining text such as "
            // to " HARD_HYPHEN has no effect.
            if (PAGE_CONCATENATOR == "-" && HARD_HYPHEN)
                out.append(std::string_view(&UNBREAKABLE_HYPHEN, 1));
            else
                out.append(PAGE_CONCATENATOR);
        }
        state.previous_volume = volume;
        second_half = reference.range;
        if (from && !reference.range)
            out.append(PAGE_SEPARATOR);
    }
    join_typeface_runs(out.text);
}

}  // namespace veldor
