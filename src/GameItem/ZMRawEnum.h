#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

// The shape the game's catalogue types share: one case of an integer enumeration whose raw
// values run from 0 to the last case without gaps. A type `T` derives from ZMRawEnum<T> and
// declares `enum Case : int { ... }`, `static constexpr Case lastCase` and a constructor from
// Case. The raw value is the case's identity wherever it leaves memory.
template <class Self>
class ZMRawEnum {
public:
    // The case with that raw value; none outside 0...lastCase.
    static std::optional<Self> initRawValue(int64_t rawValue) {
        if (rawValue < 0 || rawValue > Self::lastCase) return std::nullopt;
        return Self(static_cast<typename Self::Case>(rawValue));
    }
    // The number of cases: the first raw value, counting up from 0, that names none. Counted
    // once, on first use.
    static int caseCount() {
        static const int count = [] {
            int raw = 0;
            while (initRawValue(raw)) ++raw;
            return raw;
        }();
        return count;
    }

    constexpr int rawValue() const { return raw_; }
    constexpr auto value() const { return static_cast<typename Self::Case>(raw_); }
    friend constexpr bool operator==(const Self& a, const Self& b) { return a.rawValue() == b.rawValue(); }

protected:
    constexpr explicit ZMRawEnum(int raw) : raw_(raw) {}

private:
    int raw_;
};

template <class T>
    requires std::derived_from<T, ZMRawEnum<T>>
struct std::hash<T> {
    size_t operator()(const T& value) const noexcept { return std::hash<int>()(value.rawValue()); }
};
