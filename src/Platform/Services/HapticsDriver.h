#pragma once

namespace svc {

// A game controller's rumble for svc::Haptics: the back-end's (sk::Backend::haptics).
class HapticsDriver {
public:
    virtual ~HapticsDriver() = default;
    // Starts looking for game controllers (the window back-end at start-up).
    virtual void enable() = 0;
    // Whether a controller with rumble is attached (and looked for).
    virtual bool hasRumble() = 0;
    // A short, strong rumble; true when a controller played it.
    virtual bool rumbleHeavy() = 0;
};

} // namespace svc
