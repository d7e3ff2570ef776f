#pragma once

// Registers the classes of the scene files (both scenes, their popups, the game's buttons and
// the kit's) with the scene-file loader. Safe to call more than once.
void registerSceneClasses();
