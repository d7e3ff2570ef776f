#pragma once
#include <string>

namespace drive {

class Host;

// A key pressed and released as the game's window delivers it: the fullscreen keys, then the
// application's views, then the input map and the scenes' own keys. Names as the `key` command
// takes them ("enter", "escape", "a"); an unknown one throws CommandError.
void pressKey(Host& host, const std::string& name);

} // namespace drive
