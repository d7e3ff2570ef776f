#pragma once

// A screen that shows the chestnut count.
class ZMPEgg {
public:
    virtual ~ZMPEgg() = default;
    // The chestnut count has become count.
    virtual void updateEggLabel(int count) = 0;
};
