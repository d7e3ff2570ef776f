/*
 * Registers small stand-alone icon images. Most go through iconImage, which sizes the icon from
 * the image's smaller side, centres it and uses its natural colours with ink holes. The rest call
 * icon directly with a fixed size and a flat white fill.
 */
#include "UiKit.h"

// Stand-alone icons that scenes place beside labels and inside buttons.

namespace art::ui {
namespace {

void iconImage(Canvas& c, Icon kind) {
    // For example, a 60×56 image gives a 50-point icon, set 1 point above centre.
    const double size = std::min(c.width(), c.height()) - 6;
    icon(c, kind, {c.width() / 2, c.height() / 2 - 1}, size, {.natural = true, .hole = style::ink});
}

ART("ZM_Icon_Chestnut", 56, 56) { iconImage(c, Icon::chestnut); }
ART("ZM_Icon_Heart", 60, 56) { iconImage(c, Icon::heart); }
ART("ZM_Icon_Heart_Broken", 60, 56) { iconImage(c, Icon::heartBroken); }
// A fixed size of 54 with a red hole, instead of the iconImage sizing.
ART("ZM_Icon_Video", 64, 52) { icon(c, Icon::video, {32, 26}, 54, {.natural = false, .flat = style::white, .hole = style::red}); }
ART("ZM_Icon_Lock", 48, 56) { iconImage(c, Icon::lock); }
ART("ZM_Icon_Star", 56, 56) { iconImage(c, Icon::star); }
ART("ZM_Icon_Cup", 72, 72) { iconImage(c, Icon::cup); }
ART("ZM_Icon_Skull", 64, 64) { iconImage(c, Icon::skull); }
ART("ZM_Icon_Gift", 64, 64) { iconImage(c, Icon::gift); }
ART("ZM_Icon_Like", 64, 64) { icon(c, Icon::like, {32, 32}, 56, {.flat = style::white}); }
ART("ZM_Icon_Chat", 64, 64) { icon(c, Icon::chat, {32, 32}, 56, {.flat = style::white, .hole = style::teal}); }
ART("ZM_Icon_Camera", 64, 64) { icon(c, Icon::camera, {32, 32}, 56, {.flat = style::white, .hole = style::pink}); }
ART("ZM_Icon_Share", 64, 64) { icon(c, Icon::share, {32, 32}, 56, {.flat = style::white}); }
ART("ZM_Icon_Clock", 56, 56) { icon(c, Icon::clock, {28, 28}, 50, {.flat = style::white, .hole = style::ink}); }

} // namespace
} // namespace art::ui
