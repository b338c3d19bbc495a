#pragma once
// The start values of a part's process-wide settings, written once: in the settings' own
// initialisers. A StartValues defined after the settings (at namespace scope, so made as the
// program starts) copies what they hold then, and the part's reset puts it back; a reset cannot
// drift from the start values, and a setting added to the list needs no second value.
//
//   inline std::int16_t BEEP_ON = 1;
//   inline const StartValues options_start_values{BEEP_ON, ...};
//   void reset_program_options() { options_start_values.restore(); }

#include <tuple>

namespace veldor {

template <typename... T>
class StartValues {
public:
    explicit StartValues(T&... settings) : settings_(settings...), values_(settings...) {}

    void restore() const { settings_ = values_; }

private:
    mutable std::tuple<T&...> settings_;
    std::tuple<T...> values_;
};

}  // namespace veldor
