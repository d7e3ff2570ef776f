#pragma once
#include <memory>
#include <vector>

#include "GameItem/ZMPEgg.h"

// The chestnut-count listeners, held strongly, in the order they were added. The scenes drop
// them all at once by assigning an empty list when they are left.
class ZMEggDelegate {
public:
    std::vector<std::shared_ptr<ZMPEgg>> events;

    // Appends the listener unless that same object is listed already.
    void addEggListener(const std::shared_ptr<ZMPEgg>& listener);
};
