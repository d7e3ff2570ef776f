#include "Editor/ZMENumberRules.h"

#include <cmath>

#include "GameItem/ZMLevelFile.h"
#include "Platform/UIKit/NumberFormatter.h"

static_assert(ZMENumberRules::angle.highest == ZMLevelFile::maxMagnitude);
static_assert(ZMENumberRules::knifeCount.highest == ZMLevelFile::maxKnifeCount);
static_assert(ZMENumberRules::planetScale.highest == ZMLevelFile::maxPlanetScale);
static_assert(ZMENumberRules::stepSpeed.highest == ZMLevelRotationStep::fastestSpeed);

bool ZMENumberRule::accepts(double value) const {
    if (!std::isfinite(value) || value > highest) return false;
    return lowestIncluded ? value >= lowest : value > lowest;
}

std::optional<double> ZMENumberRule::read(const std::string& text) const {
    auto number = ui::NumberFormatter().numberFromString(text);
    if (!number) return std::nullopt;
    double value = whole ? std::trunc(*number) : *number;
    if (!accepts(value)) return std::nullopt;
    return value;
}
