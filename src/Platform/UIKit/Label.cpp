/*
 * Both constructors turn off user interaction, so labels ignore touches.
 */
#include "Platform/UIKit/Label.h"

namespace ui {

Label::Label() { userInteractionEnabled = false; }

Label::Label(sk::Rect frame) : View(frame) { userInteractionEnabled = false; }

} // namespace ui
