#pragma once

// An empty class beside the player's state and settings: no fields, no operations, and nothing
// makes one.
class GameSetting {};
