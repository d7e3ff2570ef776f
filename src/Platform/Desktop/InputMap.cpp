/*
 * Maps keys, controller buttons and wheel turns to commands and hands them to one shared
 * responder, while tracking whether the keyboard or the pointer was used last. The static helpers
 * only translate. handleKey and handleWheel, called on the shared instance, add the responder
 * call, and only handleKey marks keyboard use.
 */
#include "Platform/Desktop/InputMap.h"

#include <cmath>

namespace input {

InputMap& InputMap::shared() {
    // A function-local static, built on first call; C++ makes that construction thread-safe.
    static InputMap map;
    return map;
}

bool InputMap::isFullscreenToggle(const sk::KeyEvent& event) {
    // Only a fresh press counts, so holding F11 toggles once and its release does nothing here.
    if (!event.down || event.repeat) return false;
    return event.name == "F11" || (event.key == sk::Key::Enter && event.alt);
}

std::optional<Command> InputMap::commandFor(const sk::KeyEvent& event) {
    // Alt and Control chords are never commands, which also keeps Alt+Enter from pressing.
    if (!event.down || event.alt || event.ctrl) return std::nullopt;
    switch (event.key) {
        case sk::Key::Space:
            if (event.repeat) return std::nullopt;
            return Command::Throw;
        case sk::Key::Enter:
            if (event.repeat) return std::nullopt;
            return Command::Press;
        case sk::Key::Escape:
            if (event.repeat) return std::nullopt;
            return Command::Back;
        case sk::Key::Pause:
            if (event.repeat) return std::nullopt;
            return Command::Pause;
        // The navigation keys skip the repeat check, so holding Tab or an arrow keeps moving the
        // focus.
        case sk::Key::Tab: return event.shift ? Command::Previous : Command::Next;
        case sk::Key::Down: return Command::Down;
        case sk::Key::Up: return Command::Up;
        case sk::Key::PageDown: return Command::PageDown;
        case sk::Key::PageUp: return Command::PageUp;
        case sk::Key::Right: return Command::Right;
        case sk::Key::Left: return Command::Left;
        default: return std::nullopt;
    }
}

std::optional<sk::KeyEvent> InputMap::keyForControllerButton(ControllerButton button, bool down) {
    sk::KeyEvent event;
    event.down = down;
    switch (button) {
        case ControllerButton::A: event.key = sk::Key::Enter, event.name = "Controller A"; break;
        case ControllerButton::B: event.key = sk::Key::Escape, event.name = "Controller B"; break;
        case ControllerButton::Start: event.key = sk::Key::Pause, event.name = "Controller Start"; break;
        case ControllerButton::DPadUp: event.key = sk::Key::Up, event.name = "Controller Up"; break;
        case ControllerButton::DPadDown: event.key = sk::Key::Down, event.name = "Controller Down"; break;
        case ControllerButton::DPadLeft: event.key = sk::Key::Left, event.name = "Controller Left"; break;
        case ControllerButton::DPadRight: event.key = sk::Key::Right, event.name = "Controller Right"; break;
        default: return std::nullopt;
    }
    return event;
}

bool InputMap::handleKey(const sk::KeyEvent& event) {
    auto command = commandFor(event);
    if (!command) return false;
    // Keyboard use is noted for any key that maps to a command, even when no responder is set or
    // it declines.
    noteKeyboardUse();
    if (!responder) return false;
    return responder(*command);
}

std::optional<Command> InputMap::commandForWheel(double dx, double dy) {
    // A tie goes to the vertical axis. For example, dx 3, dy -1 gives PageNext by dx; dx -2, dy 2
    // gives PagePrevious by dy; 0, 0 gives nothing.
    if (std::abs(dy) >= std::abs(dx)) {
        if (dy == 0) return std::nullopt;
        return dy < 0 ? Command::PageNext : Command::PagePrevious;
    }
    return dx > 0 ? Command::PageNext : Command::PagePrevious;
}

bool InputMap::handleWheel(double dx, double dy) {
    auto command = commandForWheel(dx, dy);
    return command && responder && responder(*command);
}

} // namespace input
