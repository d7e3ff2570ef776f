// Keys and controller buttons as the window delivers them, and the driver's command list.
#include <algorithm>
#include <map>

#include "CommandTable.h"
#include "Host.h"
#include "Keys.h"
#include "Output.h"
#include "Platform/Core/Backend.h"
#include "Platform/Desktop/InputMap.h"
#include "Platform/SpriteKit/View.h"
#include "Platform/UIKit/Overlay.h"

namespace drive {
namespace {

using input::ControllerButton;

// The fields of the key event that a named key sets. Only "shift+tab" and "alt+enter" turn on a
// modifier.
struct NamedKey {
    sk::Key key = sk::Key::Other;
    std::string name;  // as the window names it
    bool shift = false, alt = false;
};

// Built once, on the first call. Its keys are the lowercase names the `key` command takes.
// Backspace, f2 and f11 are all sk::Key::Other, so only the window name tells them apart.
const std::map<std::string, NamedKey>& namedKeys() {
    static const std::map<std::string, NamedKey> keys = {
        {"escape", {sk::Key::Escape, "Escape"}},   {"enter", {sk::Key::Enter, "Return"}},
        {"space", {sk::Key::Space, "Space"}},      {"backspace", {sk::Key::Other, "Backspace"}},
        {"tab", {sk::Key::Tab, "Tab"}},            {"shift+tab", {sk::Key::Tab, "Tab", true}},
        {"left", {sk::Key::Left, "Left"}},         {"right", {sk::Key::Right, "Right"}},
        {"up", {sk::Key::Up, "Up"}},               {"down", {sk::Key::Down, "Down"}},
        {"pageup", {sk::Key::PageUp, "PageUp"}},   {"pagedown", {sk::Key::PageDown, "PageDown"}},
        {"f2", {sk::Key::Other, "F2"}},            {"f11", {sk::Key::Other, "F11"}},
        {"alt+enter", {sk::Key::Enter, "Return", false, true}},
    };
    return keys;
}

const std::map<std::string, ControllerButton>& padButtons() {
    static const std::map<std::string, ControllerButton> buttons = {
        {"pad-a", ControllerButton::A},           {"pad-b", ControllerButton::B},
        {"pad-start", ControllerButton::Start},   {"pad-up", ControllerButton::DPadUp},
        {"pad-down", ControllerButton::DPadDown}, {"pad-left", ControllerButton::DPadLeft},
        {"pad-right", ControllerButton::DPadRight},
    };
    return buttons;
}

// One key as the window hands it on: the fullscreen keys first (there is no window: an event
// says so), then the application's views, then the input map.
void deliver(const sk::KeyEvent& event) {
    // The toggle becomes a "fullscreen" event and goes no further, so no view or scene sees it.
    if (input::InputMap::isFullscreenToggle(event)) {
        printEvent("fullscreen", {{"key", event.name}});
        return;
    }
    // Alt+enter that the input map did not take as the fullscreen toggle is still dropped here,
    // before any view sees it.
    if (event.alt && event.key == sk::Key::Enter) return;
    // The overlay gets the first claim. A key it handles never reaches the input map.
    if (sk::Backend::current().overlay().handleKey(event)) return;
    input::InputMap::shared().handleKey(event);
}

// Used only in the unknown-key error. The maps iterate in name order, so the named keys and then
// the pad buttons follow "a-z, 0-9" alphabetically.
std::string keyList() {
    std::string list = "a-z, 0-9";
    for (const auto& [name, key] : namedKeys()) list += ", " + name;
    for (const auto& [name, button] : padButtons()) list += ", " + name;
    return list;
}

} // namespace

// Named keys are tried first, then pad buttons, then one lowercase letter or digit. A letter keeps
// the key Other and gets an uppercase name; for example, "a" gives name "A". An uppercase "A"
// fails the check and throws. The press and its copy with down cleared both go through deliver
// before keyHandler gets the original name.
void pressKey(Host& host, const std::string& k) {
    sk::KeyEvent press;
    if (auto it = namedKeys().find(k); it != namedKeys().end()) {
        press.key = it->second.key;
        press.name = it->second.name;
        press.shift = it->second.shift;
        press.alt = it->second.alt;
    } else if (auto pad = padButtons().find(k); pad != padButtons().end()) {
        // The controller button is turned into its key event by the input map, as a press.
        press = *input::InputMap::keyForControllerButton(pad->second, true);
    } else if (k.size() == 1 && ((k[0] >= 'a' && k[0] <= 'z') || (k[0] >= '0' && k[0] <= '9'))) {
        press.name = std::string(1, char(std::toupper(k[0])));
    } else {
        throw CommandError("unknown key '" + k + "' (" + keyList() + ")");
    }
    sk::KeyEvent release = press;
    release.down = false;
    deliver(press);
    deliver(release);
    if (host.keyHandler) host.keyHandler(k);
}

namespace {

// Exactly one argument. One frame is stepped afterwards so the scenes act on the key before the
// next command.
Registration key("key", "NAME", [](Host& host, const Command& c) {
    c.expectCount(1);
    pressKey(host, c.text(0));
    host.view().step();
});

// Prints one "command" event per registered name, with its usage string, in the order
// CommandTable::names gives them.
Registration help("help", "", [](Host&, const Command& c) {
    c.expectCount(0);
    for (const auto& name : CommandTable::names()) printEvent("command", {{"name", name}, {"usage", CommandTable::find(name)->usage}});
});

} // namespace
} // namespace drive
