#pragma once
#include "Platform/Services/HapticsDriver.h"

namespace backend::null {

// No controllers: nothing rumbles.
class NullHaptics : public svc::HapticsDriver {
public:
    void enable() override {}
    bool hasRumble() override { return false; }
    bool rumbleHeavy() override { return false; }
};

} // namespace backend::null
