/*
 * Sends haptic requests to the back-end's controller driver, unless a test override is set. When
 * an override is set, it answers isSupported and decides whether impactHeavy counts as played.
 */
#include "Platform/Services/Haptics.h"

#include "Platform/Core/Backend.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Services/HapticsDriver.h"

namespace svc {

namespace {
std::optional<bool>& supportedOverride() {
    static std::optional<bool> value;
    return value;
}
HapticsDriver& driver() { return sk::Backend::current().haptics(); }
} // namespace

void Haptics::enableGameControllers() { driver().enable(); }

void Haptics::setSupportedOverride(std::optional<bool> supported) { supportedOverride() = supported; }

bool Haptics::isSupported() {
    if (supportedOverride()) return *supportedOverride();
    return driver().hasRumble();
}

void Haptics::impactHeavy() {
    // With an override set the driver is not called, so nothing rumbles, and "played" reports the
    // override's value.
    bool played = supportedOverride() ? *supportedOverride() : driver().rumbleHeavy();
    fnd::EventLog::emit("haptic", {{"style", "heavy"}, {"played", played}});
}

} // namespace svc
