#pragma once

namespace ui {

// Installs the painter that draws the application's own views (labels, coloured views, alerts)
// over the game, in the window and in screenshots, and the window's input for it. Once per
// process; later calls do nothing.
void installOverlay();

} // namespace ui
