#pragma once
#include <utility>

namespace zmtest {

// Sets a process-wide variable (a time-out, a switch) for one scope and puts back the value it
// had before when the scope ends, also when a failed ASSERT leaves the test early.
template <typename T>
class ScopedValue {
public:
    ScopedValue(T& variable, T value) : variable_(variable), previous_(std::exchange(variable, std::move(value))) {}
    ~ScopedValue() { variable_ = std::move(previous_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& variable_;
    T previous_;
};

} // namespace zmtest
