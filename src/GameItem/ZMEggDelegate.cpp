/*
 * Keeps the chestnut listeners unique by pointer; a null or an already listed listener is ignored,
 * so the first order of addition holds.
 */
#include "GameItem/ZMEggDelegate.h"

#include <algorithm>

void ZMEggDelegate::addEggListener(const std::shared_ptr<ZMPEgg>& listener) {
    if (!listener) return;
    if (std::find(events.begin(), events.end(), listener) != events.end()) return;
    events.push_back(listener);
}
