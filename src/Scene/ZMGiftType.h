#pragma once
#include <optional>
#include <string>

// The kind of a gift; its raw value is also the node name of its picture in the gift popup's
// "Gift" node.
enum class ZMGiftType { heart, egg };

// "heart" or "chestnut".
std::string rawValue(ZMGiftType type);
// The kind of a raw value, exact and case-sensitive: nullopt for any other text.
std::optional<ZMGiftType> giftTypeFromRawValue(const std::string& raw);
