/*
 * Turns the live layout options into texts and overwrites them with test values, both by walking
 * the table from layout_options(). Each row's storage is a variant of pointers and spans, and
 * std::visit picks the branch for the type it holds, so a new storage type needs a branch in both
 * visitors. The counts of the custom tables live apart from the rows, in custom_counts, which one
 * visitor reads and the other sets. The changes go to shared state and nothing here puts the old
 * values back.
 */
#pragma once
// The layout options' values as texts, for tests that compare whole layouts.

#include "options/layout_file.h"
#include "options/layout_options.h"

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace veldor::testing {

// Each row's value as texts: a text, a number, or one entry per row or item of a table. CUSTOM
// gives its counts and items in use; MAPPING its counts.
inline std::vector<std::string> row_values(const LayoutOption& row)
{
    std::vector<std::string> values;
    std::visit(
        [&values](auto target) {
            using Target = decltype(target);
            if constexpr (std::is_same_v<Target, std::string*>) {
                values.push_back(*target);
            } else if constexpr (std::is_same_v<Target, std::int16_t*> ||
                                 std::is_same_v<Target, std::uint8_t*>) {
                // Both types promote to int, so a one-byte option shows as its code: '.' gives
                // "46", not ".".
                values.push_back(std::to_string(*target));
            } else if constexpr (std::is_same_v<Target, std::span<std::string>>) {
                values.assign(target.begin(), target.end());
            } else if constexpr (std::is_same_v<Target, std::span<std::int16_t>>) {
                for (const std::int16_t item : target)
                    values.push_back(std::to_string(item));
            } else if constexpr (std::is_same_v<Target, CustomTables*>) {
                // Each table's count goes in front of its items, which keeps the borders between
                // tables visible: counts 2 and 0 give "2", two items, "0". Items past the count
                // are left out.
                for (std::size_t t = 0; t < CUSTOM_TABLES; ++t) {
                    values.push_back(std::to_string(custom_counts[t]));
                    for (int i = 0; i < custom_counts[t]; ++i)
                        values.push_back((*target)[t][static_cast<std::size_t>(i)]);
                }
            } else {
                // Layouts that differ only in a mapping's numbers or texts give equal values here.
                for (const VolumeMapping& mapping : *target)
                    values.push_back(std::to_string(mapping.count));
            }
        },
        row.storage);
    return values;
}

// Every row's values in table order.
inline std::vector<std::vector<std::string>> layout_values()
{
    std::vector<std::vector<std::string>> values;
    for (const LayoutOption& row : layout_options())
        values.push_back(row_values(row));
    return values;
}

// Every row of the table to a value of its own within its limits; the layout values too.
inline void change_every_option()
{
    int n = 0;
    for (const LayoutOption& row : layout_options()) {
        // Counts rows of every type, so a mark tells the row's place in the table: the third row
        // gets "v3" even if the first two hold numbers.
        ++n;
        const std::string mark = "v" + std::to_string(n);
        std::visit(
            [&](auto target) {
                using Target = decltype(target);
                if constexpr (std::is_same_v<Target, std::string*>) {
                    *target = mark;
                } else if constexpr (std::is_same_v<Target, std::int16_t*>) {
                    // The maximum, or the minimum if the option already stands at the maximum:
                    // with limits 0 and 1, 0 becomes 1 and 1 becomes 0.
                    const NumberRange limits = menu_limits(row);
                    *target = static_cast<std::int16_t>(
                        *target == limits.maximum ? limits.minimum : limits.maximum);
                } else if constexpr (std::is_same_v<Target, std::uint8_t*>) {
                    *target = '.';
                } else if constexpr (std::is_same_v<Target, std::span<std::string>>) {
                    for (std::size_t i = 0; i < target.size(); ++i)
                        target[i] = mark + "r" + std::to_string(i);
                } else if constexpr (std::is_same_v<Target, std::span<std::int16_t>>) {
                    for (std::size_t i = 0; i < target.size(); ++i)
                        target[i] = static_cast<std::int16_t>(i + 1);
                } else if constexpr (std::is_same_v<Target, CustomTables*>) {
                    // The bound is inclusive: "c0" to "c150" are 151 items, the count set below.
                    // Without that count row_values would not report them all.
                    for (std::size_t i = 0; i <= 150; ++i)
                        (*target)[3][i] = "c" + std::to_string(i);
                    custom_counts[3] = 151;
                    (*target)[9][0] = "nine";
                    custom_counts[9] = 1;
                } else {
                    VolumeMapping& mapping = (*target)[2];
                    mapping.count = 3;
                    for (std::size_t i = 0; i < 3; ++i) {
                        // 100000 to 100002 do not fit in 16 bits, so a mapping number cut to that
                        // size would show.
                        mapping.numbers[i] = 100000 + static_cast<std::int32_t>(i);
                        mapping.texts[i] = "m" + std::to_string(i);
                    }
                }
            },
            row.storage);
    }
    // Runs once the loop has given every row its new value; the assignments below come after it
    // and stand as written.
    clamp_layout_numbers();
    first_print_letter = 'C';
    // '[' follows 'Z' in ASCII, so this end lies one past the capital letters.
    last_print_letter = '[';
    page_refs_before_last_subheading = 1;
    space_text = "&nbsp;";
    saved_page_gap = 7;
}

}  // namespace veldor::testing
