#pragma once
#include <optional>
#include <string>

// What a number field of the editor accepts: text that the default number formatter reads as
// a finite number inside the range the game's level reader takes, so that every value saved
// from the editor plays as typed. Anything else leaves the model's value as it was.
struct ZMENumberRule {
    double lowest;
    double highest;
    bool lowestIncluded = true;
    bool whole = false;  // Int fields: the number is cut toward zero first

    bool accepts(double value) const;
    // The value the field's text gives, or none.
    std::optional<double> read(const std::string& text) const;
    // What the field takes, as shown beside a field that does not: "a number from 1 to 100",
    // "a number above 0, up to 10".
    std::string hint() const;
};

namespace ZMENumberRules {
// Any angle, in degrees (level-file numbers stay within 1e6 in magnitude).
inline constexpr ZMENumberRule angle{-1e6, 1e6};
// Knives of the level's queue: at least one, at most the reader's cap.
inline constexpr ZMENumberRule knifeCount{1, 100, true, true};
// Target scale: above 0, up to 10.
inline constexpr ZMENumberRule planetScale{0, 10, false};
// Obstacle times in seconds and the placement chance in percent.
inline constexpr ZMENumberRule seconds{-1e6, 1e6};
inline constexpr ZMENumberRule ratio{-1e6, 1e6};
// Rotation steps per second: above 0, at most one step a frame.
inline constexpr ZMENumberRule stepSpeed{0, 60, false};
} // namespace ZMENumberRules
