#pragma once

namespace bench {

// Points the data folder, the preferences and the player's state at a new temporary folder,
// once for the whole program; the folder is removed at exit.
void useScratchDataFolder();

} // namespace bench
