/*
 * Walks the rows of the layout option table and checks the live settings each row's storage refers
 * to, so it takes no argument and must run after a load. The type held in a row's storage picks
 * the check, and the row itself supplies the room or number range. A broken limit is reported
 * through expect.
 */
#pragma once
// What every loaded layout keeps, whatever file it came from: texts and rows within their
// room, table counts within their tables, numbers within the values a file may leave in them.

#include "fuzz_support.h"
#include "options/layout_options.h"

#include <type_traits>
#include <variant>

namespace veldor::fuzz {

inline bool within(std::int16_t value, NumberRange range)
{
    // Both ends belong to the range: with limits 0 to 5, 0 and 5 pass while -1 and 6 fail.
    return value >= range.minimum && value <= range.maximum;
}

inline void expect_layout_within_limits()
{
    for (const LayoutOption& row : layout_options()) {
        // The visitor takes its target by value because the branches compare the exact type; with
        // a reference parameter, Target would be a reference type, no branch would match and
        // nothing would be checked.
        std::visit(
            [&row](auto target) {
                using Target = decltype(target);
                if constexpr (std::is_same_v<Target, std::string*>) {
                    // Room is one more than the longest text: with room 80, 79 characters pass and
                    // 80 fail.
                    expect(target->size() < row.room);
                } else if constexpr (std::is_same_v<Target, std::int16_t*>) {
                    expect(within(*target, file_number_limits(row)));
                } else if constexpr (std::is_same_v<Target, std::span<std::int16_t>>) {
                    for (const std::int16_t item : target)
                        expect(within(item, file_number_limits(row)));
                } else if constexpr (std::is_same_v<Target, std::span<std::string>>) {
                    for (const std::string& text : target)
                        expect(text.size() < row.room);
                } else if constexpr (std::is_same_v<Target, CustomTables*>) {
                    for (std::size_t t = 0; t < CUSTOM_TABLES; ++t) {
                        // The counts live outside the row's storage and share the index t with its
                        // tables.
                        expect(custom_counts[t] >= 0 && custom_counts[t] <= 1000);
                        // Items beyond the table's count are checked too.
                        for (const std::string& item : (*target)[t])
                            expect(item.size() < CUSTOM_ITEM_ROOM);
                    }
                } else if constexpr (std::is_same_v<Target, VolumeMappings*>) {
                    for (const VolumeMapping& mapping : *target) {
                        expect(mapping.count >= 0 && mapping.count <= 1000);
                        for (const std::string& text : mapping.texts)
                            expect(text.size() < MAPPING_TEXT_ROOM);
                    }
                }
            },
            row.storage);
    }
}

}  // namespace veldor::fuzz
