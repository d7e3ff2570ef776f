#pragma once
#include <functional>
#include <optional>
#include <string>

#include "Platform/Core/Platform.h"

namespace input {

// What a key or a controller button asks of the screen in front.
enum class Command {
    Press,     // Enter, A: throw, or press the focused button
    Throw,     // Space: throw; never presses a button
    Back,      // Escape, B: close the topmost popup or sheet; on the game scene, pause
    Next,      // Tab: the next button
    Previous,  // Shift+Tab: the previous button
    Down,      // Down, D-pad down: the next button (a grid: the one below)
    Up,        // Up, D-pad up: the previous button (a grid: the one above)
    Pause,     // Start: the pause popup on the game scene
    Right,     // Right, D-pad right: the next page of a paged view, else the next button
    Left,      // Left, D-pad left: the previous page of a paged view, else the previous button
    PageNext,      // the wheel down or right: the next page of a paged view, a list a row further
    PagePrevious,  // the wheel up or left: the previous page of a paged view, a list a row back
    PageDown,      // Page Down: a list a window further, else as PageNext
    PageUp,        // Page Up: a list a window back, else as PagePrevious
};

// A game controller's buttons, as SDL's game-controller API names them.
enum class ControllerButton { A, B, X, Y, Back, Guide, Start, DPadUp, DPadDown, DPadLeft, DPadRight, Other };

// The desktop's input map: keys and controller buttons to commands, and the one place the game
// hands its commands to. A controller button comes in as the key it stands for, so the
// application's own views (alerts, sheets, the editor) read controllers as keyboards.
class InputMap {
public:
    static InputMap& shared();

    // The command of a key press; nullopt for releases, for keys that are no command and for
    // the fullscreen keys. Repeats move the focus but never press, go back or pause.
    static std::optional<Command> commandFor(const sk::KeyEvent& event);
    // F11, or Enter with Alt held (pressed, not repeated).
    static bool isFullscreenToggle(const sk::KeyEvent& event);
    // The key a controller button stands for: A Enter, B Escape, the D-pad the arrows, Start
    // the pause key; nullopt for the others.
    static std::optional<sk::KeyEvent> keyForControllerButton(ControllerButton button, bool down);

    // The game's handler of commands; true when it took one. Empty: commands go nowhere.
    std::function<bool(Command)> responder;
    // Hands a key (after the application's views have declined it) to the responder.
    bool handleKey(const sk::KeyEvent& event);
    // The command of a wheel turn (dy > 0 away from the player, dx > 0 to the right); the
    // larger axis decides; nullopt for no turn.
    static std::optional<Command> commandForWheel(double dx, double dy);
    // Hands a wheel turn over the game's view to the responder; the focus stays as it is.
    bool handleWheel(double dx, double dy);

    // Whether the keyboard or a controller was used last (a visible focus is shown), rather
    // than the mouse or a touch.
    bool focusVisible() const { return focusVisible_; }
    void noteKeyboardUse() { focusVisible_ = true; }
    void notePointerUse() {
        focusVisible_ = false;
        ++pointerUses_;
    }
    // How many times the mouse or a touch was used: a focus moved by keys before the last use
    // is out of sight.
    unsigned long pointerUses() const { return pointerUses_; }

private:
    bool focusVisible_ = false;
    unsigned long pointerUses_ = 0;
};

} // namespace input
