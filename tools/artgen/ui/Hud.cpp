#include "UiKit.h"

// The game scene's heads-up display: the level board and the stage dots of a challenge.

namespace art::ui {
namespace {

ART("ZM_HUD_LevelBoard", 320, 90) { ribbon(c, whole(c).inset(3), style::purple); }

// Stage dots: "_Hover" is the stage reached; the boss stage's dot carries a skull.
void stageDot(Canvas& c, bool reached, RGBA lit, RGBA glow, bool boss) {
    const Pt o{c.width() / 2, c.height() / 2 - 1};
    const double r = c.width() / 2 - 3;
    auto shape = [&] { c.circle(o, r); };
    if (reached) {
        c.glow(shape, boss ? 4 : 3, glow);
        c.glossy(shape, lit, o.x - r, o.y - r, 2 * r, 2 * r, style::outlineThin);
    } else {
        c.newPath();
        shape();
        c.fill(style::ink.withAlpha(0.55));
        c.innerShade(shape, 3, style::ink.withAlpha(0.6));
        c.newPath();
        shape();
        c.stroke(style::white.withAlpha(0.35), style::outlineThin);
    }
    if (boss)
        icon(c, Icon::skull, o, r * 1.25,
             {.natural = false, .flat = reached ? style::white : style::grey, .hole = reached ? style::redDark : style::ink, .outline = 1.5});
}

ART("ZM_HUD_Stage", 30, 30) { stageDot(c, false, style::gold, hex(0xFFE27A, 0.8), false); }
ART("ZM_HUD_Stage_Hover", 30, 30) { stageDot(c, true, style::gold, hex(0xFFE27A, 0.8), false); }
ART("ZM_HUD_StageBoss", 46, 46) { stageDot(c, false, style::red, hex(0xFF6A4A, 0.8), true); }
ART("ZM_HUD_StageBoss_Hover", 46, 46) { stageDot(c, true, style::red, hex(0xFF6A4A, 0.8), true); }

} // namespace
} // namespace art::ui
