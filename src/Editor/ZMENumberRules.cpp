/*
 * Checks and reads numbers typed into editor fields against a rule. A rule has a lowest and
 * highest bound, whether the lowest is included, and whether only whole numbers count. The
 * static_asserts tie four rules' upper bounds to the level-file and rotation bounds, so the build
 * fails when they drift apart.
 */
#include "Editor/ZMENumberRules.h"

#include <cmath>

#include "GameItem/ZMLevelFile.h"
#include "Platform/UIKit/NumberFormatter.h"

static_assert(ZMENumberRules::angle.highest == ZMLevelFile::maxMagnitude);
static_assert(ZMENumberRules::knifeCount.highest == ZMLevelFile::maxKnifeCount);
static_assert(ZMENumberRules::planetScale.highest == ZMLevelFile::maxPlanetScale);
static_assert(ZMENumberRules::stepSpeed.highest == ZMLevelRotationStep::fastestSpeed);

bool ZMENumberRule::accepts(double value) const {
    // Non-finite values always fail, and the highest bound is always included.
    if (!std::isfinite(value) || value > highest) return false;
    return lowestIncluded ? value >= lowest : value > lowest;
}

std::optional<double> ZMENumberRule::read(const std::string& text) const {
    auto number = ui::NumberFormatter().numberFromString(text);
    if (!number) return std::nullopt;
    // Truncation toward zero comes before the bounds check. With a whole rule whose lowest 0 is
    // excluded, "0.7" becomes 0 and is refused; "2.9" becomes 2.
    double value = whole ? std::trunc(*number) : *number;
    if (!accepts(value)) return std::nullopt;
    return value;
}

std::string ZMENumberRule::hint() const {
    const ui::NumberFormatter format;
    // The bounds are cast to whole numbers for the hint, giving text such as "a number above 0, up
    // to 10".
    const std::string low = format.stringFromNumber(int64_t(lowest)), high = format.stringFromNumber(int64_t(highest));
    return lowestIncluded ? "a number from " + low + " to " + high : "a number above " + low + ", up to " + high;
}
