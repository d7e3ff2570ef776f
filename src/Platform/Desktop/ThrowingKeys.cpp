/*
 * Keeps each key's last press time and throwing flag; a press within kRestSeconds of the last one
 * continues a throwing run.
 */
#include "Platform/Desktop/ThrowingKeys.h"

namespace input {

bool ThrowingKeys::isThrowing(const std::string& key, double now) const {
    auto it = keys_.find(key);
    return it != keys_.end() && it->second.throwing && now - it->second.last < kRestSeconds;
}

void ThrowingKeys::notePress(const std::string& key, double now, bool threw) {
    const bool throwing = threw || isThrowing(key, now);
    keys_[key] = {now, throwing};
}

} // namespace input
