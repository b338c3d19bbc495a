#pragma once
// A process-wide setting or hook given a value for a while: when the scope ends, whichever way
// it ends (a return, a RecoveryJump, a ProgramExit), the setting gets back the value it had.
//
//   const ScopedValue quiet{SAVE_INTERVAL, 0};

#include <type_traits>
#include <utility>

namespace veldor {

template <typename T>
class ScopedValue {
public:
    ScopedValue(T& target, std::type_identity_t<T> value)
        : target_(target), kept_(std::exchange(target, std::move(value)))
    {
    }
    ~ScopedValue() { target_ = std::move(kept_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& target_;
    T kept_;
};

}  // namespace veldor
