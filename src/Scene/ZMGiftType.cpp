/*
 * Maps gift kinds to raw strings and back: heart is "heart", egg is "chestnut".
 */
#include "Scene/ZMGiftType.h"

std::string rawValue(ZMGiftType type) { return type == ZMGiftType::heart ? "heart" : "chestnut"; }

std::optional<ZMGiftType> giftTypeFromRawValue(const std::string& raw) {
    if (raw == "heart") return ZMGiftType::heart;
    if (raw == "chestnut") return ZMGiftType::egg;
    return std::nullopt;
}
