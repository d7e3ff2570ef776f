#include "UiKit.h"

#include <cairo.h>

// The level chooser's back button and its level holes: a ring with an open middle through which
// the level number (drawn below the button) shows, and the small lock over every hole.

namespace art::ui {
namespace {

ART("JJ_btn_back", 112, 122) {
    Box face = roundBody(c, whole(c), style::orange, false);
    icon(c, Icon::back, face.centre(), face.w * 0.5, {.flat = style::white});
}

void hole(Canvas& c, RGBA colour, bool lit) {
    const Pt o{50, 49};
    auto ring = [&] {
        cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_EVEN_ODD);
        c.circle(o, 45);
        c.circle(o, 31);
    };
    if (lit) c.glow(ring, 6, hex(0xFFE27A, 0.9));
    c.shadow(ring, 0, 3, 3);
    c.scoped([&] {
        c.newPath();
        ring();
        c.fill(Paint::vertical(4, 94, colour.lighter(0.25), colour.darker(0.2)));
    });
    c.newPath();
    c.circle(o, 45);
    c.stroke(style::ink, style::outline);
    c.newPath();
    c.circle(o, 31);
    c.stroke(style::ink, style::outline);
    // A dark inside behind the number.
    c.newPath();
    c.circle(o, 29.5);
    c.fill(style::ink.withAlpha(0.25));
}

ART("JJ_hole", 100, 100) { hole(c, style::wood, false); }
ART("JJ_hole_hover", 100, 100) { hole(c, style::gold, true); }

ART("JJ_lockedlevel", 100, 100) {
    const Pt at{78, 76};
    c.newPath();
    c.circle(at, 16);
    c.fillOutlined(style::ink.withAlpha(0.75), style::outlineThin);
    icon(c, Icon::lock, at, 21, {.natural = true, .outline = 1.8});
}

} // namespace
} // namespace art::ui
