// The boss targets "ZM_Gameplay_Planet_<Name>": twenty single bosses and ten families of ten.
// Each is a round plate (the body radius of a target) holding a cartoon portrait.

#include "FaceKit.h"
#include "Registry.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace art::face {

namespace {

namespace s = art::style;

// Width and height of every target in this file, so all targets are square. The drawing code
// places everything relative to the canvas centre `o`; for example, the Vampire cape reaches ±150
// from it.
constexpr double kSize = 287;
using Draw = std::function<void(Canvas&, Pt)>;

// Ten colours walking around the hue circle (for families).
const RGBA kBackdrops[10] = {hex(0x7FD0F0), hex(0xA8E07A), hex(0xF7C76A), hex(0xF29AB8), hex(0xB59BF0),
                             hex(0x7FE0C8), hex(0xF5A36A), hex(0x9CC4F7), hex(0xE0E07A), hex(0xD7A3E8)};

// Offsets a point without changing it. Nearly every coordinate below is written as at(o, dx, dy)
// from the portrait centre. Smaller y is higher up: brows use negative dy and mouths use positive
// dy.
Pt at(Pt o, double dx, double dy) { return {o.x + dx, o.y + dy}; }

// Draws a head as one ellipse whose centre sits `dy` below `o`. The blob's second point and size
// are derived from the radii. Example: head(c, o, 96, 92, skin, 18) gives an ellipse centred at
// o+(0,18), a point at o+(-33.6,-18.8) and a size of max(96,92)*1.3 = 124.8.
void head(Canvas& c, Pt o, double rx, double ry, RGBA skin, double dy = 10) {
    // Both blob arguments scale with rx and ry. A wider or taller head therefore moves its
    // highlight point and grows its size along with the radii.
    blob(c, [&] { c.ellipse(at(o, 0, dy), rx, ry); }, skin, at(o, -rx * 0.35, dy - ry * 0.4), std::max(rx, ry) * 1.3);
}

// Round ears (bear) or pointed ears (fox, cat) behind a head.
void roundEars(Canvas& c, Pt o, double dx, double dy, double r, RGBA fur, RGBA inner) {
    // Runs twice, with side = -1 then +1, mirroring each ear across the vertical axis through `o`.
    // Ears are meant to be drawn before head(), so the head paints over their bases.
    for (int side : {-1, 1}) {
        const Pt p = at(o, side * dx, dy);
        // The ear path is built inside the lambda that blob receives. The captured `p` is this
        // iteration's ear centre.
        blob(c, [&] { c.circle(p, r); }, fur, at(p, -r * 0.3, -r * 0.3), r * 1.4);
        // Starts a fresh path so the inner circle is not added to whatever path blob left current.
        // Without it, fill(inner) could also cover the outer ear.
        c.newPath();
        // The inner disc is 0.55 of the ear radius and shifted down by 0.12r. For r = 30 that is a
        // radius of 16.5, 3.6 below the ear centre.
        c.circle(at(p, 0, r * 0.12), r * 0.55);
        c.fill(inner);
    }
}

// Each ear is a triangle whose base is centred at o+(side*dx, dy). Its tip is pushed outward by
// w*lean and up by h. Example (GrayFox): dx 62, dy -40, w 56, h 80, lean 0.25 put the tips at x =
// ±76, y = -120 from `o`.
void pointyEars(Canvas& c, Pt o, double dx, double dy, double w, double h, RGBA fur, RGBA inner, double lean = 0.3) {
    for (int side : {-1, 1}) {
        const Pt b = at(o, side * dx, dy);
        // side*w*lean moves the tip away from the centre line on both sides, so the pair leans
        // outward symmetrically. A negative lean would tilt them inward.
        const Pt tip{b.x + side * w * lean, b.y - h};
        blob(c, [&] { c.polygon({{b.x - w / 2, b.y}, tip, {b.x + w / 2, b.y}}); }, fur, at(b, 0, -h * 0.5), h);
        c.newPath();
        // The inner triangle uses a base half as wide (±w*0.25), raised 4 units. Its tip is pulled
        // 2 units back toward the centre and 0.3h down, so it stays inside the outer ear.
        c.polygon({{b.x - w * 0.25, b.y - 4}, {tip.x - side * 2, tip.y + h * 0.3}, {b.x + w * 0.25, b.y - 4}});
        c.fill(inner);
    }
}

// A ring of triangular spikes (manes, sun rays, feather crowns).
void spikes(Canvas& c, Pt o, int n, double r0, double r1, double width, RGBA a, RGBA b, double phase = 0) {
    // Spikes are evenly spaced: spike i points at angle phase + i*2π/n. With n = 16 (Sun) the
    // spacing is about 0.393 rad.
    for (int i = 0; i < n; ++i) {
        const double ang = phase + i * 2 * kPi / n;
        // Converts the base half-width from length to an angle by dividing by the base radius (arc
        // length / radius). For Sun, width 16 and r0 70 give about 0.229 rad on each side of the
        // spike's axis.
        const double hw = width / r0;
        // Two base corners lie on the circle of radius r0 and the tip lies on radius r1. Callers
        // keep r1 > r0 so the spike points outward, and usually cover the base ring with a head of
        // radius ≥ r0.
        std::vector<Pt> tri{{o.x + r0 * std::cos(ang - hw), o.y + r0 * std::sin(ang - hw)},
                            {o.x + r1 * std::cos(ang), o.y + r1 * std::sin(ang)},
                            {o.x + r0 * std::cos(ang + hw), o.y + r0 * std::sin(ang + hw)}};
        // Colours alternate: even i, including the first spike, takes `b` and odd i takes `a`. An
        // odd n leaves two neighbouring spikes the same colour where the ring closes.
        blob(c, [&] { c.polygon(tri); }, i % 2 ? a : b, at(o, 0, 0), r1 * 1.2, 2.5);
    }
}

// Draws a drop shape: a point r*1.8 above `p`, a right flank, a round bottom and a left flank back
// to the point. The colour is fixed, so every tear matches.
void tear(Canvas& c, Pt p, double r) {
    blob(c, [&] {
        c.moveTo({p.x, p.y - r * 1.8});
        c.curveTo({p.x + r * 0.2, p.y - r}, {p.x + r, p.y - r * 0.3}, {p.x + r, p.y + r * 0.2});
        // Sweeps angles 0 to π around `p`. Since y grows downward, this traces the lower half of
        // the circle from the right side to the left, joining the two curves.
        c.arc(p, r, 0, kPi);
        c.curveTo({p.x - r, p.y - r * 0.3}, {p.x - r * 0.2, p.y - r}, {p.x, p.y - r * 1.8});
        c.closePath();
    }, hex(0x8FD8FF), at(p, -r * 0.3, -r * 0.3), r * 2, 2);
}

// Draws a feather or leaf pointing along local -y, then turned by `ang` radians about `base`.
// Callers fan several by varying `ang`.
void feather(Canvas& c, Pt base, double ang, double len, double w, RGBA col) {
    // The save/translate/rotate here and the restore at the end bracket every drawing call.
    // Without the restore, the rotation would carry on into the rest of the portrait.
    c.save();
    c.translate(base.x, base.y);
    c.rotate(ang);
    blob(c, [&] {
        c.moveTo({0, 0});
        c.curveTo({-w, -len * 0.3}, {-w * 0.8, -len * 0.8}, {0, -len});
        c.curveTo({w * 0.8, -len * 0.8}, {w, -len * 0.3}, {0, 0});
        // The closed outline is two cubic curves meeting at the origin (the base) and at (0,-len)
        // (the tip). Their control points bulge out to ±w.
        c.closePath();
    }, col, {-w * 0.3, -len * 0.6}, len, 2.2);
    // The quill runs from just above the base to 4 units short of the tip. It is stroked in a
    // darker shade of the feather colour.
    c.newPath();
    c.moveTo({0, -2});
    c.lineTo({0, -len + 4});
    c.stroke(col.darker(0.4), 1.5);
    // A short ink band across 78% of the length gives the feather a marking. Its width equals the
    // feather's full width w.
    c.newPath();
    c.moveTo({-w * 0.5, -len * 0.78});
    c.lineTo({w * 0.5, -len * 0.78});
    c.stroke(s::ink.withAlpha(0.6), 3);
    c.restore();
}

// Registers one target named with the shared prefix plus `name`. Its render callback draws the
// plate, then the caller's portrait, then finish(), all around the canvas centre. `seed` is passed
// to plate() only.
void boss(const std::string& name, Frame frame, RGBA fc, RGBA bg, uint64_t seed, Draw draw) {
    // The capture is by value, so the callback keeps its own copies of frame, colours, seed and
    // the portrait function. It does not depend on boss()'s parameters after boss() returns.
    add("ZM_Gameplay_Planet_" + name, kSize, kSize, [=](Canvas& c) {
        const Pt o = c.centre();
        plate(c, o, frame, fc, bg, seed);
        // The portrait function receives the same canvas and centre the plate was drawn around.
        // Every offset inside a Draw lambda is therefore relative to the target centre.
        portrait(c, o, [&] { draw(c, o); });
        finish(c, o);
    });
}

// ---- Single bosses ---------------------------------------------------------------------------

void singles() {
    // Seeds for the single bosses are small literals, 3–19 and 30–32. Family members use
    // seed*100+k, in the range 101..1010, so no family member reuses a single's seed.
    boss("BigTeeth", Frame::wood, s::woodDark, hex(0x9FD8F5), 3, [](Canvas& c, Pt o) {
        // The head is drawn before the features, so eyes, brows, nose and mouth land on top of it.
        head(c, o, 96, 92, hex(0xA66BE0), 18);
        eyes(c, at(o, 0, -12), 72, 22, Eye::angry, hex(0x3BA47A));
        brows(c, at(o, 0, -44), 72, 40, 8, hex(0x4A2A7A), 7);
        noseDot(c, at(o, 0, 18), 11, hex(0x8A4AC8));
        mouth(c, at(o, 0, 50), 90, Mouth::bigTeeth);
    });
    // The ears come first so that the head drawn next covers their lower halves.
    boss("BlackBear", Frame::wood, hex(0x8A5A30), hex(0xA8E07A), 4, [](Canvas& c, Pt o) {
        roundEars(c, o, 72, -62, 30, hex(0x2E2A30), hex(0x6A5A5A));
        head(c, o, 100, 90, hex(0x2E2A30), 20);
        // A lighter muzzle ellipse sits over the lower head. The nose and mouth below are placed
        // inside it (nose at y 34, mouth at y 66, muzzle centre at y 50).
        blob(c, [&] { c.ellipse(at(o, 0, 50), 48, 36); }, hex(0xD9B48A), at(o, -10, 40), 60);
        noseDot(c, at(o, 0, 34), 14, hex(0x1A1418));
        mouth(c, at(o, 0, 66), 40, Mouth::fangs);
        eyes(c, at(o, 0, -8), 70, 15, Eye::angry, hex(0xE0A020));
    });
    boss("Cactus", Frame::candy, hex(0xE0954A), hex(0xFFD9A0), 5, [](Canvas& c, Pt o) {
        // The cactus body is a rounded rectangle 156 wide and 230 tall, extending 88 above and 142
        // below the centre. The three rib lines that follow stay inside that span (y -80..120).
        blob(c, [&] { c.roundedRect(o.x - 78, o.y - 88, 156, 230, 70); }, hex(0x4FBF4A), at(o, -30, -50), 170);
        for (double x : {-40.0, 0.0, 40.0}) {
            c.newPath();
            c.moveTo(at(o, x, -80));
            c.lineTo(at(o, x, 120));
            c.stroke(hex(0x2E8B2A), 3);
        }
        // A fixed seed makes the 26 spines land in the same places on every run. Changing the seed
        // or the loop count moves them all.
        Rand r(55);
        for (int i = 0; i < 26; ++i) {
            const Pt p = at(o, r.uniform(-70, 70), r.uniform(-80, 110));
            c.newPath();
            c.moveTo(p);
            // Each spine is a small V: two strokes from the same point, up-right and up-left. Both
            // are stroked at once after the second moveTo.
            c.lineTo({p.x + 5, p.y - 6});
            c.moveTo(p);
            c.lineTo({p.x - 5, p.y - 6});
            c.stroke(hex(0xFFF4C0), 1.6);
        }
        c.newPath();
        // The flower sits on top of the body at y -92. strokePreserve keeps the path, so the
        // following fill uses the same star outline.
        c.star(at(o, 0, -92), 20, 9, 6, 0, 0.5);
        c.strokePreserve(s::ink, 2.5);
        c.fill(hex(0xFF6FA5));
        c.newPath();
        c.circle(at(o, 0, -92), 7);
        c.fill(s::yellow);
        eyes(c, at(o, 0, -10), 60, 16, Eye::round, hex(0x3A2A20));
        mouth(c, at(o, 0, 42), 56, Mouth::grin);
    });
    boss("Clown", Frame::candy, s::red, hex(0xFFE27A), 6, [](Canvas& c, Pt o) {
        // Orange tufts on both sides, drawn before the head so the face overlaps their inner
        // edges.
        for (int side : {-1, 1})
            blob(c, [&] { c.circle(at(o, side * 82, -30), 40); }, hex(0xFF8A1F), at(o, side * 82 - 10, -40), 50);
        head(c, o, 92, 96, hex(0xFFF7EE), 10);
        for (int side : {-1, 1}) {
            c.newPath();
            // A diamond over each eye, centred at x ±34 and spanning y -52..22. It is painted
            // before eyes() so the eyes sit on top of it.
            c.polygon({at(o, side * 34, -52), at(o, side * 22, -14), at(o, side * 34, 22), at(o, side * 46, -14)});
            c.fill(hex(0x4F8FF0));
        }
        eyes(c, at(o, 0, -14), 68, 14, Eye::round, hex(0x3BA4F2));
        mouth(c, at(o, 0, 56), 96, Mouth::grin);
        // The nose is drawn after the mouth so the red ball overlaps the grin's upper edge.
        noseDot(c, at(o, 0, 18), 20, hex(0xEF3B36));
    });
    boss("DirtyFace", Frame::wood, hex(0x7A5A3A), hex(0xC8B890), 7, [](Canvas& c, Pt o) {
        head(c, o, 96, 100, hex(0xE8B88A), 10);
        // One generator feeds both loops. The 80 stubble dots take their numbers after the 12
        // smudges, so changing the smudge count or ranges also moves every dot.
        Rand r(77);
        for (int i = 0; i < 12; ++i) {
            c.newPath();
            c.ellipse(at(o, r.uniform(-70, 70), r.uniform(-60, 80)), r.uniform(6, 16), r.uniform(4, 10));
            c.fill(hex(0x6A4A2A, 0.35));
        }
        // Stubble is confined to a band below the nose (y 50..95) that is 110 wide.
        for (int i = 0; i < 80; ++i) {
            c.newPath();
            c.circle(at(o, r.uniform(-55, 55), r.uniform(50, 95)), 1.2);
            c.fill(hex(0x3A2A1A, 0.6));
        }
        // The eyes are placed individually instead of through eyes(), so each one can take a
        // different Eye kind.
        eye(c, at(o, -34, -14), 17, Eye::sleepy, hex(0x5A8A3A), true);
        eye(c, at(o, 34, -14), 17, Eye::round, hex(0x5A8A3A), false);
        // The negative fourth argument is the value that separates these brows from the positive
        // values used on the angry faces (8, 10, 12). FearFace uses -10.
        brows(c, at(o, 0, -44), 70, 38, -2, hex(0x5A3A1A), 7);
        noseDot(c, at(o, 0, 20), 13, hex(0xD8986A));
        mouth(c, at(o, 0, 58), 56, Mouth::frown);
    });
    boss("FearFace", Frame::metal, hex(0x7A8AA8), hex(0x3A3F6A), 8, [](Canvas& c, Pt o) {
        head(c, o, 94, 102, hex(0xBFE0F0), 10);
        eyes(c, at(o, 0, -16), 70, 20, Eye::scared, s::ink);
        brows(c, at(o, 0, -54), 72, 38, -10, hex(0x4A5A7A), 6);
        mouth(c, at(o, 0, 52), 70, Mouth::open);
        // Two tears of different sizes on opposite sides, outside the eye area. Their points lie
        // r*1.8 above the given centres.
        tear(c, at(o, 74, -40), 8);
        tear(c, at(o, -70, 10), 6);
    });
    boss("FlowerFace", Frame::leaf, hex(0x5CCB3D), hex(0xBDF2FF), 9, [](Canvas& c, Pt o) {
        // Ten petals at radius 84, 36° apart, alternating two pinks. They are drawn before the
        // yellow head (radius 76), which covers their inner ends.
        for (int i = 0; i < 10; ++i) {
            const double a = i * 2 * kPi / 10;
            const Pt p = at(o, 84 * std::cos(a), 84 * std::sin(a));
            blob(c, [&] { c.ellipse(p, 34, 34); }, i % 2 ? hex(0xFF6FA5) : hex(0xFF8FBA), at(p, -8, -8), 44);
        }
        head(c, o, 76, 76, hex(0xFFD23F), 0);
        eyes(c, at(o, 0, -10), 56, 14, Eye::happy, s::ink);
        cheeks(c, at(o, 0, 18), 92, 16, hex(0xFF5C93));
        mouth(c, at(o, 0, 26), 44, Mouth::tongue);
    });
    boss("Frog", Frame::leaf, hex(0x3E8B3A), hex(0x7FD0F0), 10, [](Canvas& c, Pt o) {
        // dy = 30 drops the wide, flat head well below centre. This leaves room above for the two
        // eye bumps at y -44.
        head(c, o, 108, 84, hex(0x6CD44A), 30);
        for (int side : {-1, 1})
            blob(c, [&] { c.circle(at(o, side * 46, -44), 34); }, hex(0x6CD44A), at(o, side * 46 - 10, -54), 44);
        // The eye spacing 92 matches the bumps at x ±46, so each eye sits centred in its bump.
        eyes(c, at(o, 0, -46), 92, 22, Eye::round, hex(0xE0A020));
        cheeks(c, at(o, 0, 36), 150, 18, hex(0xFF5C93));
        mouth(c, at(o, 0, 40), 130, Mouth::smile);
        // Two small nostril dots at x ±10, drawn last so they sit above the mouth curve.
        for (int side : {-1, 1}) {
            c.newPath();
            c.circle(at(o, side * 10, 14), 3);
            c.fill(hex(0x2E6B2A));
        }
    });
    boss("GrayFox", Frame::wood, hex(0x6A5A4A), hex(0xF5A36A), 11, [](Canvas& c, Pt o) {
        // The ears are drawn first so the head polygon covers their bases at y -40.
        pointyEars(c, o, 62, -40, 56, 80, hex(0x8A8E98), hex(0x3A3E48), 0.25);
        // The fox head is a pentagon: wide at y -30, tapering through (±70,40) to a chin point at
        // (0,108). The white muzzle below shares that chin point.
        blob(c, [&] { c.polygon({at(o, -104, -30), at(o, 104, -30), at(o, 70, 40), at(o, 0, 108), at(o, -70, 40)}); },
             hex(0x8A8E98), at(o, -30, -20), 140);
        blob(c, [&] { c.polygon({at(o, -64, 30), at(o, 0, 108), at(o, 64, 30), at(o, 0, 10)}); }, hex(0xF4F4F4),
             at(o, -10, 40), 90);
        eyes(c, at(o, 0, -4), 84, 17, Eye::slit, hex(0xFFC22E));
        // The nose goes at the chin point (y 92), not in the middle of the face.
        noseDot(c, at(o, 0, 92), 12, s::ink);
        brows(c, at(o, 0, -28), 84, 36, 8, hex(0x4A4E58), 6);
    });
    boss("LongBeard", Frame::stone, hex(0xA8A090), hex(0x6C58A8), 12, [](Canvas& c, Pt o) {
        // A negative dy lifts the head 6 above centre to make room for the beard, which reaches y
        // 150.
        head(c, o, 84, 96, hex(0xF0C49A), -6);
        blob(c, [&] {
            c.moveTo(at(o, -80, 10));
            c.curveTo(at(o, -80, 90), at(o, -30, 140), at(o, 0, 150));
            c.curveTo(at(o, 30, 140), at(o, 80, 90), at(o, 80, 10));
            c.curveTo(at(o, 40, 40), at(o, -40, 40), at(o, -80, 10));
            c.closePath();
        }, hex(0xF4F4F8), at(o, -20, 40), 140);
        // Seven hair strands from i = -3 to 3. Each fans wider at mid-beard (i*19) than at its
        // start (i*16), then narrows toward the tip (i*10).
        for (int i = -3; i <= 3; ++i) {
            c.newPath();
            c.moveTo(at(o, i * 16, 50));
            c.quadTo(at(o, i * 19, 100), at(o, i * 10, 135));
            c.stroke(hex(0xB8BCC8), 2);
        }
        // The moustache is a flat ellipse in the beard colour at y 28, between the nose (y 6) and
        // the beard's top edge.
        blob(c, [&] { c.ellipse(at(o, 0, 28), 40, 12); }, hex(0xF4F4F8), at(o, -10, 24), 40);
        eyes(c, at(o, 0, -20), 64, 11, Eye::round, hex(0x3A7AC8));
        // The brows use the beard colour and a heavier width (10), so they read as bushy white
        // brows.
        brows(c, at(o, 0, -40), 70, 46, 2, hex(0xF4F4F8), 10);
        noseDot(c, at(o, 0, 6), 14, hex(0xE0A07A));
    });
    boss("Pirate", Frame::wood, hex(0x6B3E1F), hex(0x5FB8E8), 13, [](Canvas& c, Pt o) {
        head(c, o, 94, 98, hex(0xE8B07A), 16);
        // A bandana rectangle 260 wide and 70 tall, above the eyes. The seven white dots that
        // follow sit along y -80 inside it.
        blob(c, [&] { c.rect(o.x - 130, o.y - 130, 260, 70); }, hex(0xD92B2B), at(o, -30, -110), 140);
        // x takes -100, -70, -40, -10, 20, 50, 80. The next value, 110, fails the test, so exactly
        // seven dots are drawn.
        for (double x = -100; x < 110; x += 30) {
            c.newPath();
            c.circle(at(o, x, -80), 5);
            c.fill(s::white);
        }
        c.newPath();
        // The eye-patch strap runs diagonally across the face, from lower left to upper right.
        c.moveTo(at(o, -120, -40));
        c.lineTo(at(o, 120, -78));
        c.stroke(s::ink, 5);
        // Only the left eye is drawn. The dark ellipse next to it is the patch over the right eye.
        eye(c, at(o, -34, -16), 17, Eye::angry, hex(0x3A5A8A), true);
        blob(c, [&] { c.ellipse(at(o, 36, -16), 24, 20); }, hex(0x1A1418), at(o, 30, -24), 30);
        // A fixed seed keeps the 90 stubble dots identical between runs.
        Rand r(13);
        for (int i = 0; i < 90; ++i) {
            c.newPath();
            c.circle(at(o, r.uniform(-60, 60), r.uniform(50, 100)), 1.3);
            c.fill(hex(0x3A2A1A, 0.55));
        }
        mouth(c, at(o, 0, 62), 70, Mouth::grin);
        c.newPath();
        // A small gold rectangle drawn after the mouth, so it sits on top of the grin.
        c.rect(o.x + 6, o.y + 52, 9, 10);
        c.fill(s::gold);
        noseDot(c, at(o, 0, 24), 13, hex(0xD8906A));
    });
    boss("Sun", Frame::gold, s::gold, hex(0x7FC8FF), 14, [](Canvas& c, Pt o) {
        // Sixteen rays from radius 70 to 120. The head drawn next has radius 78, so it hides the
        // ray bases.
        spikes(c, o, 16, 70, 120, 16, hex(0xFF9322), hex(0xFFC22E), 0.1);
        head(c, o, 78, 78, hex(0xFFD23F), 0);
        eyes(c, at(o, 0, -12), 56, 13, Eye::happy, s::ink);
        cheeks(c, at(o, 0, 16), 96, 15, hex(0xFF7A45));
        mouth(c, at(o, 0, 26), 54, Mouth::grin);
    });
    boss("Vampire", Frame::metal, hex(0x4A3A5A), hex(0x3A1A4A), 15, [](Canvas& c, Pt o) {
        // The cape is drawn first and reaches ±150, so the plate and portrait decide how much of
        // it shows.
        blob(c, [&] {
            c.moveTo(at(o, -150, 150));
            c.lineTo(at(o, -120, -70));
            c.lineTo(at(o, -60, -40));
            c.lineTo(at(o, 60, -40));
            c.lineTo(at(o, 120, -70));
            c.lineTo(at(o, 150, 150));
            c.closePath();
        }, hex(0xC81E3A), at(o, 0, 0), 150);
        head(c, o, 80, 96, hex(0xDCE4F0), 6);
        // The hair cap ends in a point at (0,-30) between two side points at (±60,-50), drawn over
        // the top of the head.
        blob(c, [&] {
            c.moveTo(at(o, -90, -20));
            c.curveTo(at(o, -90, -120), at(o, 90, -120), at(o, 90, -20));
            c.lineTo(at(o, 60, -50));
            c.lineTo(at(o, 0, -30));
            c.lineTo(at(o, -60, -50));
            c.closePath();
        }, hex(0x1A1420), at(o, -20, -80), 100);
        eyes(c, at(o, 0, -6), 64, 14, Eye::glow, hex(0xFF2A3A));
        brows(c, at(o, 0, -28), 66, 34, 8, hex(0x1A1420), 6);
        mouth(c, at(o, 0, 50), 56, Mouth::fangs);
    });
    boss("Voltage", Frame::metal, hex(0x4A5A7A), hex(0x2A2F6B), 16, [](Canvas& c, Pt o) {
        head(c, o, 92, 92, hex(0xFFE04A), 10);
        // Structured bindings over an initializer list of tuples. Only the first element names
        // std::tuple; the rest are deduced from the braces. Each entry gives an offset and a
        // width.
        for (auto [x, y, w] : {std::tuple{-110.0, -90.0, 40.0}, {70.0, -100.0, 44.0}, {-120.0, 20.0, 34.0}, {86.0, 10.0, 34.0}}) {
            c.newPath();
            // Each bolt is 1.8 times as tall as it is wide. strokePreserve keeps the path, so the
            // fill uses the same outline.
            c.bolt(o.x + x, o.y + y, w, w * 1.8);
            c.strokePreserve(s::ink, 2.5);
            c.fill(hex(0x9FF0FF));
        }
        eyes(c, at(o, 0, -6), 66, 16, Eye::glow, hex(0x2FC8FF));
        brows(c, at(o, 0, -34), 66, 36, 9, hex(0xC88A0C), 6);
        mouth(c, at(o, 0, 50), 70, Mouth::zigzag);
    });
    boss("WhiteMask", Frame::stone, hex(0x5A5060), hex(0x1E1A28), 17, [](Canvas& c, Pt o) {
        blob(c, [&] {
            c.moveTo(at(o, 0, -110));
            c.curveTo(at(o, 96, -110), at(o, 96, 40), at(o, 0, 120));
            c.curveTo(at(o, -96, 40), at(o, -96, -110), at(o, 0, -110));
            c.closePath();
        }, hex(0xF8F6F0), at(o, -30, -50), 150);
        for (int side : {-1, 1}) {
            blob(c, [&] { c.ellipse(at(o, side * 36, -16), 24, 15); }, hex(0x1A1420), at(o, side * 36, -20), 26);
            c.newPath();
            c.moveTo(at(o, side * 36, 2));
            c.lineTo(at(o, side * 40, 40));
            c.stroke(hex(0xD0202A), 4);
        }
        c.newPath();
        c.circle(at(o, 0, -66), 8);
        c.fill(hex(0xD0202A));
        mouth(c, at(o, 0, 64), 40, Mouth::stitched);
    });
    boss("WideMouth", Frame::wood, hex(0x5A3A2A), hex(0xF7C76A), 18, [](Canvas& c, Pt o) {
        head(c, o, 110, 100, hex(0x5CC85A), 14);
        eyes(c, at(o, 0, -50), 60, 13, Eye::angry, hex(0xFF5A3A));
        mouth(c, at(o, 0, 30), 150, Mouth::wide);
    });
    boss("Wire", Frame::metal, hex(0xC86A2A), hex(0x9CC4F7), 19, [](Canvas& c, Pt o) {
        // The robot face is a rounded rectangle drawn with blob, in place of the head() used by
        // most bosses.
        blob(c, [&] { c.roundedRect(o.x - 86, o.y - 76, 172, 170, 28); }, hex(0xB8C4D4), at(o, -40, -50), 170);
        for (int side : {-1, 1}) { // springs as ears
            c.newPath();
            // All six coil ellipses are added to one path before a single stroke. They step
            // outward from x 90 to x 120 on each side.
            for (int i = 0; i < 6; ++i) {
                const double x = o.x + side * (90 + i * 6);
                c.ellipse({x, o.y}, 4, 16);
            }
            c.stroke(hex(0xE08A3C), 3);
        }
        // The antenna rod runs from the top edge of the face (y -76) to -100. The ball is drawn
        // after it, centred at -106.
        c.newPath();
        c.moveTo(at(o, 0, -76));
        c.lineTo(at(o, 0, -100));
        c.stroke(s::ink, 5);
        blob(c, [&] { c.circle(at(o, 0, -106), 10); }, s::red, at(o, -3, -110), 12, 2.5);
        eyes(c, at(o, 0, -14), 80, 22, Eye::dizzy, s::ink);
        mouth(c, at(o, 0, 50), 80, Mouth::stitched);
        for (int i = 0; i < 4; ++i) {
            c.newPath();
            // Four rivets near the corners: i 0 and 1 go left (x -70), i 2 and 3 go right. Odd i
            // goes high (y -60) and even i goes low (y 80).
            c.circle(at(o, i < 2 ? -70 : 70, i % 2 ? -60 : 80), 4);
            c.fill(hex(0x6A7A8A));
        }
    });
    boss("BlueLips", Frame::gold, s::gold, hex(0xF29AB8), 30, [](Canvas& c, Pt o) {
        // The back hair ellipse is drawn before the head. A second hair ellipse follows the head
        // to form the fringe.
        blob(c, [&] { c.ellipse(at(o, 0, -20), 118, 100); }, hex(0x7A3AA8), at(o, -30, -60), 140);
        head(c, o, 84, 96, hex(0xFFD8C0), 14);
        blob(c, [&] { c.ellipse(at(o, 0, -70), 90, 44); }, hex(0x7A3AA8), at(o, -30, -90), 100);
        eyes(c, at(o, 0, -6), 64, 15, Eye::round, hex(0x2FA0E0));
        // Three short lash strokes per eye, each fanning further out (x steps of 7 at the base, 9
        // at the tip).
        for (int side : {-1, 1})
            for (int i = 0; i < 3; ++i) {
                c.newPath();
                c.moveTo(at(o, side * (32 + i * 7), -22));
                c.lineTo(at(o, side * (36 + i * 9), -32));
                c.stroke(s::ink, 2.5);
            }
        cheeks(c, at(o, 0, 22), 110, 16, hex(0xFF7A9A));
        // This mouth call passes an extra colour argument. It is the only call in this file that
        // gives mouth() a colour.
        mouth(c, at(o, 0, 56), 70, Mouth::lips, hex(0x2E7BF0));
    });
    boss("BigEye", Frame::metal, hex(0x5A4A7A), hex(0xA8E07A), 31, [](Canvas& c, Pt o) {
        head(c, o, 100, 100, hex(0xB07AF0), 14);
        // A single large eye through eye(), centred at x 0.
        eye(c, at(o, 0, -12), 50, Eye::round, hex(0x22C3B5), true);
        brows(c, at(o, 0, -74), 0, 80, 0, hex(0x5A2A9A), 9);
        mouth(c, at(o, 0, 70), 60, Mouth::teeth);
        // Two antennae: a stroke out from (±60,-70) and a yellow ball at its end, drawn after the
        // stroke so the ball covers the line's tip.
        for (int side : {-1, 1}) {
            c.newPath();
            c.moveTo(at(o, side * 60, -70));
            c.lineTo(at(o, side * 86, -110));
            c.stroke(s::ink, 4);
            blob(c, [&] { c.circle(at(o, side * 88, -112), 9); }, hex(0xFFD23F), at(o, side * 86, -116), 10, 2.5);
        }
    });
    boss("Devil", Frame::metal, hex(0x7A1E22), hex(0x2A0E18), 32, [](Canvas& c, Pt o) {
        // The horns come before the head, so the head covers their bases at y -60..-40.
        for (int side : {-1, 1})
            blob(c, [&] {
                c.moveTo(at(o, side * 40, -60));
                c.quadTo(at(o, side * 100, -80), at(o, side * 86, -130));
                c.quadTo(at(o, side * 70, -80), at(o, side * 70, -40));
                c.closePath();
            }, hex(0xF4E2C0), at(o, side * 80, -100), 60, 2.5);
        head(c, o, 92, 98, hex(0xE8333A), 14);
        eyes(c, at(o, 0, -8), 68, 16, Eye::glow, hex(0xFFD23F));
        brows(c, at(o, 0, -34), 68, 40, 12, hex(0x5A0A10), 8);
        mouth(c, at(o, 0, 52), 80, Mouth::grin);
        // A beard point hangs below the chin, drawn last so it is not covered.
        blob(c, [&] { c.polygon({at(o, -14, 96), at(o, 14, 96), at(o, 0, 126)}); }, hex(0x3A0A10), at(o, 0, 100), 30, 2.5);
    });
}

// ---- Families of ten --------------------------------------------------------------------------

using Series = std::function<void(Canvas&, Pt, int)>;

// Registers ten members, named stem_1 to stem_10. Each member's boss seed is seed*100+k, e.g.
// 601..610 for Fox.
void series(const std::string& stem, Frame frame, RGBA fc, uint64_t seed, Series draw) {
    // The backdrop index is (k*3 + seed) % 10. Because 3 and 10 share no factor, the ten members
    // of one series get ten different backdrops. Example, seed 6: k = 1 gives 9, k = 2 gives 2, k
    // = 4 gives 8.
    for (int k = 1; k <= 10; ++k)
        boss(stem + "_" + std::to_string(k), frame, fc, kBackdrops[(k * 3 + int(seed)) % 10], seed * 100 + uint64_t(k),
             [draw, k](Canvas& c, Pt o) { draw(c, o, k); });
}

// Eye and mouth tables shared by the families. Each series indexes them with its own offset, (k +
// n) % 10, so members with the same k in different series usually get different faces.
const Eye kEyes[10] = {Eye::round, Eye::angry, Eye::sleepy, Eye::stone, Eye::glow,
                       Eye::slit, Eye::round, Eye::angry, Eye::happy, Eye::scared};
const Mouth kMouths[10] = {Mouth::teeth, Mouth::grin, Mouth::frown, Mouth::wide, Mouth::open,
                           Mouth::fangs, Mouth::zigzag, Mouth::smile, Mouth::stitched, Mouth::bigTeeth};
// Gem colours indexed the same way. All indices into these tables are kept in range 0..9 by k-1 or
// a %10.
const RGBA kGems[10] = {hex(0x22C3B5), hex(0xEF3B36), hex(0x3BA4F2), hex(0x5CCB3D), hex(0xFFC22E),
                        hex(0x8E5BE0), hex(0xFF6FA5), hex(0xFF9322), hex(0x2E7BF0), hex(0xD0202A)};

// A forehead emblem of the ancient faces.
void emblem(Canvas& c, Pt p, int k, RGBA gem) {
    // k % 4 picks the shape: 0 a circle, 1 a diamond, 2 a star, 3 a triangle. Any int k is
    // accepted, but a negative k gives a negative remainder and lands in the default branch.
    switch (k % 4) {
    case 0:
        blob(c, [&] { c.circle(p, 11); }, gem, at(p, -3, -3), 14, 2.5);
        break;
    case 1:
        blob(c, [&] { c.polygon({at(p, 0, -14), at(p, 12, 0), at(p, 0, 14), at(p, -12, 0)}); }, gem, at(p, -3, -4), 16, 2.5);
        break;
    case 2:
        c.newPath();
        // The star path is stroked with strokePreserve so that fill(gem) uses the same outline.
        c.star(p, 15, 7, 8, 0, 0.2);
        c.strokePreserve(s::ink, 2.5);
        c.fill(gem);
        break;
    default:
        blob(c, [&] { c.polygon({at(p, 0, -14), at(p, 13, 10), at(p, -13, 10)}); }, gem, at(p, -3, -2), 16, 2.5);
        break;
    }
}

// Each series lambda receives k from 1 to 10. Tables of ten are indexed with k-1; tables of five
// use k % 5, so k and k+5 share an entry.
void families() {
    // Ancient 1: carved sun-stone faces.
    series("SupFace", Frame::stone, hex(0xB8A078), 1, [](Canvas& c, Pt o, int k) {
        const RGBA stone[10] = {hex(0xE0C890), hex(0xC8B8A0), hex(0x9FC8A8), hex(0xE8B080), hex(0xB8B0C8),
                                hex(0xD8D0B0), hex(0xC8A070), hex(0xA8C0C8), hex(0xE0B8A8), hex(0xC0C890)};
        const RGBA st = stone[k - 1];
        // The ray count is 12, 14 or 16 depending on k % 3. The phase k*0.2 turns the ring a
        // little further for each member.
        spikes(c, o, 12 + (k % 3) * 2, 80, 118, 14, st.darker(0.15), st.darker(0.3), k * 0.2);
        // The corner radius 50 - 2k goes from 48 for k = 1 down to 30 for k = 10.
        blob(c, [&] { c.roundedRect(o.x - 78, o.y - 86, 156, 178, 50 - k * 2); }, st, at(o, -30, -50), 160);
        for (int i = 0; i < 3; ++i) {
            c.newPath();
            c.moveTo(at(o, -60, -60 + i * 8));
            c.lineTo(at(o, 60, -60 + i * 8));
            c.stroke(st.darker(0.35), 2);
        }
        emblem(c, at(o, 0, -66), k, kGems[k - 1]);
        eyes(c, at(o, 0, -18), 70, 18, Eye::stone, kGems[(k + 3) % 10]);
        // The brow argument (k % 3)*4 - 2 takes the values -2, 2 or 6.
        brows(c, at(o, 0, -40), 70, 42, (k % 3) * 4.0 - 2, st.darker(0.4), 6);
        c.newPath();
        // A triangular nose from y -10 to 22, outlined with strokePreserve and then filled with
        // the same path.
        c.polygon({at(o, 0, -10), at(o, -12, 22), at(o, 12, 22)});
        c.strokePreserve(s::ink, 2.5);
        c.fill(st.darker(0.15));
        mouth(c, at(o, 0, 54), 70, kMouths[k - 1]);
        // Even members get three vertical strokes per cheek, at x ±50, ±56 and ±62.
        if (k % 2 == 0)
            for (int side : {-1, 1})
                for (int i = 0; i < 3; ++i) {
                    c.newPath();
                    c.moveTo(at(o, side * (50 + i * 6), 10));
                    c.lineTo(at(o, side * (50 + i * 6), 34));
                    c.stroke(kGems[k - 1].darker(0.1), 3);
                }
    });
    // Ancient 2: tall idols with wide mouths.
    series("WideMouth", Frame::stone, hex(0x8A7A6A), 2, [](Canvas& c, Pt o, int k) {
        const RGBA wood[10] = {hex(0xB9773A), hex(0x8A8E98), hex(0x9A5F2E), hex(0x6F9A6A), hex(0xC89A5A),
                               hex(0x7A6A9A), hex(0xA86A4A), hex(0x5A8AA0), hex(0xC8B070), hex(0x9A4A3A)};
        const RGBA w = wood[k - 1];
        // The totem body is 250 tall and extends 120 above the centre, so the head band drawn
        // later (y -120..-84) sits exactly across its top.
        blob(c, [&] { c.roundedRect(o.x - 70, o.y - 120, 140, 250, 30); }, w, at(o, -30, -60), 200);
        for (int side : {-1, 1}) // ears with plugs
            blob(c, [&] { c.ellipse(at(o, side * 78, -10), 14, 30); }, w.darker(0.1), at(o, side * 76, -20), 30, 2.5);
        for (int side : {-1, 1})
            blob(c, [&] { c.circle(at(o, side * 78, 10), 7); }, kGems[k - 1], at(o, side * 76, 8), 8, 2);
        blob(c, [&] { c.rect(o.x - 70, o.y - 120, 140, 36); }, w.darker(0.25), at(o, 0, -110), 80, 2.5);
        // Five emblems across the band. Their shape index (k+i) % 4 cycles, so the first and fifth
        // emblems always have the same shape.
        for (int i = 0; i < 5; ++i)
            emblem(c, at(o, -48 + i * 24, -102), k + i, kGems[(k + i) % 10]);
        // Odd members get stone eyes and even members get glowing ones.
        eyes(c, at(o, 0, -50), 64, 17, k % 2 ? Eye::stone : Eye::glow, kGems[(k + 5) % 10]);
        brows(c, at(o, 0, -72), 64, 38, 6, w.darker(0.45), 8);
        blob(c, [&] { c.roundedRect(o.x - 12, o.y - 36, 24, 40, 8); }, w.darker(0.12), at(o, -4, -30), 40, 2.5);
        // The mouth drops by (k % 3)*4 and widens by (k % 4)*6. Members 3, 6 and 9 get a stitched
        // mouth in place of the wide one.
        mouth(c, at(o, 0, 40 + (k % 3) * 4), 100 + (k % 4) * 6, k % 3 == 0 ? Mouth::stitched : Mouth::wide);
    });
    // Ancient 3: shamans with painted faces and feather crowns.
    series("ShaMan", Frame::stone, hex(0x9A8A70), 3, [](Canvas& c, Pt o, int k) {
        const RGBA skin[5] = {hex(0xC8865A), hex(0xE0A87A), hex(0x8A5A3A), hex(0xD09068), hex(0xA86A4A)};
        // Because 7 and 10 share no factor, (k*7) % 10 gives each member a different paint colour.
        const RGBA paint = kGems[(k * 7) % 10];
        // Seven feathers fan from -0.9 to 0.9 rad, alternating lengths of 80 and 90. They are
        // drawn before the head, which covers their bases.
        for (int i = 0; i < 7; ++i)
            feather(c, at(o, (i - 3) * 20, -50), (i - 3) * 0.3, 80 + (i % 2) * 10, 13, kGems[(k + i) % 10]);
        head(c, o, 82, 94, skin[k % 5], 22);
        // The headband goes on after the head, so it sits over the forehead. Seven beads are then
        // placed on it at 20-unit spacing.
        blob(c, [&] { c.rect(o.x - 84, o.y - 52, 168, 20); }, hex(0xE8D3A8), at(o, 0, -50), 80, 2.5);
        for (int i = 0; i < 7; ++i) {
            c.newPath();
            c.circle(at(o, -60 + i * 20, -42), 4);
            c.fill(kGems[(k + i * 3) % 10]);
        }
        // Face paint: stripes under the eyes, a band or dots, by member.
        for (int side : {-1, 1}) {
            // The stripe count per side is 1 + k % 3, so one to three stripes.
            for (int i = 0; i < 1 + k % 3; ++i) {
                c.newPath();
                c.moveTo(at(o, side * (22 + i * 10), 14));
                c.lineTo(at(o, side * (30 + i * 10), 44));
                c.stroke(paint, 5);
            }
        }
        // Odd members also get five dots under the mouth, in a lighter shade of the paint.
        if (k % 2)
            for (int i = 0; i < 5; ++i) {
                c.newPath();
                c.circle(at(o, -32 + i * 16, 90), 3.5);
                c.fill(paint.lighter(0.3));
            }
        eyes(c, at(o, 0, -4), 64, 15, kEyes[(k + 2) % 10], hex(0x5A3A1A));
        noseDot(c, at(o, 0, 26), 11, skin[k % 5].darker(0.1));
        mouth(c, at(o, 0, 66), 50, kMouths[(k + 4) % 10]);
    });
    // Ancient 4: big round faces with double chins.
    series("Obese", Frame::gold, hex(0xD8A23A), 4, [](Canvas& c, Pt o, int k) {
        const RGBA skin[5] = {hex(0xF5C8A0), hex(0xE8B080), hex(0xC88A60), hex(0xF0D0B0), hex(0xD8A078)};
        const RGBA sk = skin[k % 5];
        // The second chin is drawn before the head. With the head at dy 0 and ry 100, only the
        // lower part of the chin ellipse (centred at y 70, ry 60) shows below it.
        blob(c, [&] { c.ellipse(at(o, 0, 70), 104, 60); }, sk.darker(0.05), at(o, -20, 60), 100);
        head(c, o, 112, 100, sk, 0);
        // Headwear: a different hat per member.
        const RGBA hat = kGems[(k * 3) % 10];
        // k % 5 picks the headwear. Members 5 and 10 both land in case 0. Case 1 uses a fixed
        // colour and ignores `hat`.
        switch (k % 5) {
        case 0:
            blob(c, [&] { c.ellipse(at(o, 0, -92), 70, 30); }, hat, at(o, -20, -100), 70);
            break;
        case 1:
            blob(c, [&] { c.circle(at(o, 0, -98), 24); }, hex(0x2A2030), at(o, -6, -104), 30);
            break;
        case 2:
            blob(c, [&] { c.polygon({at(o, -60, -80), at(o, 0, -130), at(o, 60, -80)}); }, hat, at(o, -10, -100), 60);
            break;
        case 3:
            // A five-point crown. The phase puts spike i = 1 at angle -π/2, so that spike points
            // straight up from (0,-60).
            spikes(c, at(o, 0, -60), 5, 20, 60, 10, s::gold, s::gold.darker(0.1), -kPi / 2 - 2 * kPi / 5);
            break;
        default:
            blob(c, [&] { c.rect(o.x - 80, o.y - 104, 160, 26); }, hat, at(o, 0, -96), 90);
            break;
        }
        cheeks(c, at(o, 0, 20), 150, 26, hex(0xFF7A6A));
        eyes(c, at(o, 0, -18), 70, 9, kEyes[(k + 6) % 10], hex(0x3A2A1A));
        brows(c, at(o, 0, -38), 70, 26, (k % 3 - 1) * 5.0, hex(0x3A2A1A), 5);
        noseDot(c, at(o, 0, 10), 14, sk.darker(0.12));
        mouth(c, at(o, 0, 46), 44, kMouths[(k + 1) % 10]);
    });
    // Ancient 5: stone guardian lions.
    series("Lion", Frame::stone, hex(0x9A9080), 5, [](Canvas& c, Pt o, int k) {
        const RGBA stone[10] = {hex(0xC8B898), hex(0xA8A8B0), hex(0xD8B070), hex(0x8FB0A0), hex(0xC09080),
                                hex(0xB0A0C0), hex(0xE0C080), hex(0x9AA0A8), hex(0xC8C0A0), hex(0xB89070)};
        const RGBA st = stone[k - 1];
        // The mane is fourteen spikes whose phase shifts by 0.11 rad for each member.
        spikes(c, o, 14, 70, 122, 20, st.darker(0.2), st.darker(0.35), k * 0.11);
        for (int i = 0; i < 14; ++i) { // curls in the mane
            // Adding π/14, half the spike spacing, puts each curl between two neighbouring spikes
            // at radius 92.
            const double a = i * 2 * kPi / 14 + k * 0.11 + kPi / 14;
            c.newPath();
            c.arc(at(o, 92 * std::cos(a), 92 * std::sin(a)), 7, 0, 1.5 * kPi);
            c.stroke(st.darker(0.5), 2.5);
        }
        head(c, o, 80, 80, st, 6);
        roundEars(c, o, 56, -56, 16, st, st.darker(0.3));
        blob(c, [&] { c.ellipse(at(o, 0, 40), 44, 30); }, st.lighter(0.2), at(o, -10, 30), 50);
        noseDot(c, at(o, 0, 22), 14, st.darker(0.45));
        eyes(c, at(o, 0, -14), 64, 15, k % 3 == 0 ? Eye::glow : Eye::stone, kGems[k - 1]);
        brows(c, at(o, 0, -36), 64, 36, 10, st.darker(0.45), 8);
        mouth(c, at(o, 0, 52), 44, k % 2 ? Mouth::fangs : Mouth::teeth);
        // Only members 6 to 10 get the forehead gem.
        if (k > 5)
            blob(c, [&] { c.circle(at(o, 0, -58), 9); }, kGems[(k + 4) % 10], at(o, -2, -60), 10, 2.5);
    });
    // Jungle 1: foxes.
    series("Fox", Frame::leaf, hex(0x5CCB3D), 6, [](Canvas& c, Pt o, int k) {
        const RGBA fur[10] = {hex(0xFF8A2A), hex(0xE0502A), hex(0xF4F4F4), hex(0xE8C080), hex(0x6A6A7A),
                              hex(0xC8642A), hex(0xFFB04A), hex(0x8A5A3A), hex(0xB0B8C8), hex(0xFF6A3A)};
        const RGBA f = fur[k - 1];
        // Ear height is 70, 84 or 98 by k % 3. Width is 54 for even k and 64 for odd k. Lean grows
        // from 0.2 by 0.06 steps over k % 4.
        const double earH = 70 + (k % 3) * 14;
        pointyEars(c, o, 64, -34, 54 + (k % 2) * 10, earH, f, f.darker(0.45), 0.2 + (k % 4) * 0.06);
        blob(c, [&] { c.polygon({at(o, -106, -26), at(o, 106, -26), at(o, 72, 44), at(o, 0, 110), at(o, -72, 44)}); }, f,
             at(o, -30, -16), 140);
        blob(c, [&] { c.polygon({at(o, -66, 32), at(o, 0, 110), at(o, 66, 32), at(o, 0, 12)}); },
             k == 3 ? hex(0xE0E8F0) : hex(0xFFF8F0), at(o, -10, 40), 90);
        eyes(c, at(o, 0, 0), 84, 16, kEyes[(k + 4) % 10], hex(0xFFC22E));
        noseDot(c, at(o, 0, 92), 11, s::ink);
        // Brows appear only on members 3, 6 and 9.
        if (k % 3 == 0)
            brows(c, at(o, 0, -24), 84, 34, 8, f.darker(0.4), 5);
        if (k >= 6) { // markings
            for (int side : {-1, 1}) {
                c.newPath();
                c.moveTo(at(o, side * 80, -10));
                c.lineTo(at(o, side * 60, 10));
                c.stroke(f.darker(0.35), 4);
            }
        }
    });
    // Jungle 2: bears.
    series("Bear", Frame::leaf, hex(0x4E8B3A), 7, [](Canvas& c, Pt o, int k) {
        const RGBA fur[10] = {hex(0x8A5A30), hex(0xF4F4F8), hex(0x2E2A30), hex(0xB07A40), hex(0x6A4A2A),
                              hex(0xD8A060), hex(0x5A5A6A), hex(0xA0603A), hex(0xE8D8C0), hex(0x4A3020)};
        const RGBA f = fur[k - 1];
        // The panda member (k = 2) gets a fixed ear colour instead of its own fur colour. The
        // inner ear colour is the same for every member.
        roundEars(c, o, 74, -60, 28, k == 2 ? hex(0x2E2A30) : f, hex(0xD9A080));
        head(c, o, 102, 92, f, 18);
        if (k == 2) // panda patches
            for (int side : {-1, 1}) {
                // Each eye patch is an ellipse drawn around a translated origin and rotated ±0.5
                // rad, so the patches tilt in opposite directions. The restore undoes the
                // transform before the next side.
                c.save();
                c.translate(o.x + side * 36, o.y - 4);
                c.rotate(side * 0.5);
                c.newPath();
                c.ellipse({0, 0}, 24, 30);
                c.fill(hex(0x2E2A30));
                c.restore();
            }
        // The muzzle colour is derived from the fur: lightened by 0.4, then mixed 40% toward a
        // fixed tan.
        blob(c, [&] { c.ellipse(at(o, 0, 50), 46, 34); }, f.lighter(0.4).mix(hex(0xE8C8A0), 0.4), at(o, -10, 40), 56);
        noseDot(c, at(o, 0, 34), 14, hex(0x1A1418));
        eyes(c, at(o, 0, -4), 70, 13, kEyes[(k + 1) % 10], hex(0x3A2A1A));
        mouth(c, at(o, 0, 64), 36, kMouths[(k + 7) % 10]);
        // Members 7 to 10 wear a leaf, drawn with feather() and tilted 0.6 rad.
        if (k >= 7) // a leaf on the head
            feather(c, at(o, 30, -74), 0.6, 44, 14, hex(0x5CCB3D));
        // Brows appear on members 1, 5 and 9, where k % 4 == 1.
        if (k % 4 == 1)
            brows(c, at(o, 0, -26), 70, 30, 8, f.darker(0.5), 6);
    });
    // Jungle 3: eagles.
    series("Eagle", Frame::leaf, hex(0x6F9A3A), 8, [](Canvas& c, Pt o, int k) {
        const RGBA body[10] = {hex(0x6A4020), hex(0xB07A30), hex(0x5A5A6A), hex(0x8A3A2A), hex(0x2A3A6A),
                               hex(0x7A6A4A), hex(0x3A5A3A), hex(0xA05A20), hex(0x4A3A5A), hex(0x906040)};
        // Odd members get a white head. Even members get a lightened version of their body colour.
        const RGBA headCol = k % 2 ? hex(0xF8F8F8) : body[k - 1].lighter(0.45);
        // Twelve ruff spikes around a point 20 below centre, phase π/12 (half the 30° spacing).
        // They are drawn before the head shape, which covers their inner ends.
        spikes(c, at(o, 0, 20), 12, 70, 124, 22, body[k - 1], body[k - 1].darker(0.2), kPi / 12);
        blob(c, [&] {
            c.moveTo(at(o, 0, -96));
            c.curveTo(at(o, 86, -96), at(o, 96, 30), at(o, 40, 90));
            c.lineTo(at(o, -40, 90));
            c.curveTo(at(o, -96, 30), at(o, -86, -96), at(o, 0, -96));
            c.closePath();
        }, headCol, at(o, -30, -50), 150);
        for (int side : {-1, 1}) // feather tufts at the cheeks
            c.newPath(), c.polygon({at(o, side * 70, 10), at(o, side * 96, 30), at(o, side * 60, 40)}), c.fill(headCol.darker(0.1));
        // Members 3, 6 and 9 get slit eyes; the others get angry eyes.
        eyes(c, at(o, 0, -24), 76, 15, k % 3 ? Eye::angry : Eye::slit, hex(0xFFB020));
        brows(c, at(o, 0, -44), 80, 44, 12, body[k - 1].darker(0.2), 8);
        // The beak is drawn after the eyes and brows. The ink stroke that follows marks the mouth
        // line across it.
        blob(c, [&] {
            c.moveTo(at(o, -26, 2));
            c.curveTo(at(o, -20, -14), at(o, 20, -14), at(o, 26, 2));
            c.curveTo(at(o, 30, 40), at(o, 10, 64), at(o, 0, 72));
            c.curveTo(at(o, -6, 56), at(o, -28, 40), at(o, -26, 2));
            c.closePath();
        }, hex(0xFFC22E), at(o, -8, 10), 60);
        c.newPath();
        c.moveTo(at(o, -20, 30));
        c.quadTo(at(o, 0, 40), at(o, 22, 30));
        c.stroke(s::ink, 2.5);
        // Members 6 to 10 get three crest strokes at the top of the head, in the body colour.
        if (k > 5)
            for (int i = 0; i < 3; ++i) {
                c.newPath();
                c.moveTo(at(o, -30 + i * 30, -92));
                c.lineTo(at(o, -26 + i * 26, -70));
                c.stroke(body[k - 1], 5);
            }
    });
    // Jungle 4: lions of the jungle.
    series("JunLion", Frame::leaf, hex(0x8A9A3A), 9, [](Canvas& c, Pt o, int k) {
        const RGBA mane[10] = {hex(0xC8642A), hex(0x8A4A2A), hex(0xE0A040), hex(0x5A3A2A), hex(0xD05A3A),
                               hex(0xB08040), hex(0x7A2A2A), hex(0xF0B050), hex(0x9A6A3A), hex(0x4A2A3A)};
        const RGBA fur[5] = {hex(0xF2C070), hex(0xE8B060), hex(0xF8D090), hex(0xD8A050), hex(0xF0C888)};
        const RGBA m = mane[k - 1];
        // Eighteen mane circles of radius 30 at distance 84, shifted 6 down, alternating between
        // the mane colour and a darker shade. Neighbouring circles overlap, forming a continuous
        // ring.
        for (int i = 0; i < 18; ++i) {
            const double a = i * 2 * kPi / 18;
            const Pt p = at(o, 84 * std::cos(a), 84 * std::sin(a) + 6);
            blob(c, [&] { c.circle(p, 30); }, i % 2 ? m : m.darker(0.12), at(p, -8, -8), 40, 2.5);
        }
        roundEars(c, o, 58, -58, 17, fur[k % 5], fur[k % 5].darker(0.3));
        head(c, o, 80, 80, fur[k % 5], 8);
        blob(c, [&] { c.ellipse(at(o, 0, 44), 40, 28); }, hex(0xFFF0D0), at(o, -8, 36), 44);
        // A triangular nose over the muzzle, drawn with blob instead of noseDot.
        blob(c, [&] { c.polygon({at(o, -14, 20), at(o, 14, 20), at(o, 0, 34)}); }, hex(0x8A3A2A), at(o, -3, 22), 20, 2.5);
        eyes(c, at(o, 0, -12), 62, 14, kEyes[(k + 7) % 10], hex(0xC88A0C));
        mouth(c, at(o, 0, 52), 36, kMouths[(k + 3) % 10]);
        if (k % 2 == 0)
            brows(c, at(o, 0, -34), 62, 30, 8, m.darker(0.3), 6);
    });
    // Jungle 5: tribal warriors.
    series("Native", Frame::wood, hex(0x8A5528), 10, [](Canvas& c, Pt o, int k) {
        const RGBA skin[5] = {hex(0xB8744A), hex(0x8A5030), hex(0xD8986A), hex(0x6A3A22), hex(0xC88A5A)};
        const RGBA sk = skin[k % 5];
        // Five feathers fan from -0.44 to 0.44 rad behind the head. The dark hair ellipse goes on
        // next, then the head over both.
        for (int i = 0; i < 5; ++i)
            feather(c, at(o, (i - 2) * 24, -64), (i - 2) * 0.22, 70, 12, kGems[(k * 2 + i) % 10]);
        blob(c, [&] { c.ellipse(at(o, 0, 10), 100, 90); }, hex(0x1A1418), at(o, -20, -30), 110);
        head(c, o, 78, 92, sk, 16);
        // The headband is 160 wide and 18 tall. The eight white triangles along its top edge run
        // from x -70 to x 90.
        blob(c, [&] { c.rect(o.x - 80, o.y - 62, 160, 18); }, kGems[k - 1], at(o, 0, -58), 80, 2.5);
        for (int i = 0; i < 8; ++i) {
            c.newPath();
            c.polygon({at(o, -70 + i * 20, -62), at(o, -60 + i * 20, -48), at(o, -50 + i * 20, -62)});
            c.fill(s::white.withAlpha(0.8));
        }
        // Odd members wear white paint and even members wear red. The stripe count is 2 + k % 2.
        const RGBA paint = k % 2 ? s::white : hex(0xD0202A);
        for (int side : {-1, 1}) {
            for (int i = 0; i < 2 + k % 2; ++i) {
                c.newPath();
                c.moveTo(at(o, side * 20, 18 + i * 10));
                c.lineTo(at(o, side * 62, 14 + i * 10));
                c.stroke(paint, 4);
            }
        }
        // Members 3, 6 and 9 get the nose bone, a thin rounded bar at y 38..46.
        if (k % 3 == 0) { // bone through the nose
            blob(c, [&] { c.roundedRect(o.x - 40, o.y + 38, 80, 8, 4); }, hex(0xF4EAD2), at(o, -20, 40), 40, 2);
        }
        eyes(c, at(o, 0, -14), 62, 14, kEyes[(k + 8) % 10], hex(0x3A2A1A));
        // The brow argument (k % 3)*5 takes the values 0, 5 or 10.
        brows(c, at(o, 0, -34), 62, 32, (k % 3) * 5.0, hex(0x1A1418), 6);
        noseDot(c, at(o, 0, 24), 11, sk.darker(0.12));
        mouth(c, at(o, 0, 66), 46, kMouths[(k + 9) % 10]);
    });
}

} // namespace

// Registers all twenty single bosses, then the hundred family members: ten series of ten.
ART_GROUP {
    singles();
    families();
}

} // namespace art::face
