/*
 * Draws the round boss plates and the cartoon faces set on them. A plate takes three calls in
 * turn: plate paints the frame disc, its material ornaments clipped to that disc and the portrait
 * background; portrait clips the caller's drawing to just inside the portrait; finish then paints
 * inner shade, gloss and outlines over everything. The face helpers draw at points and sizes the
 * caller gives and use the ink colours from art::style, with blob supplying shaded, outlined
 * shapes. Many shapes stroke with strokePreserve and then fill, so the fill covers the inner half
 * of the ink line.
 */
#include "FaceKit.h"

#include <cmath>

namespace art::face {

namespace s = art::style;

// Fills with a radial gradient centred on light and spanning reach: lighter at the centre, the
// base colour at 55 percent and darker at the edge. The shape callback runs a second time so the
// ink outline lies over the gradient. An outline of zero or less skips the stroke.
void blob(Canvas& c, const Canvas::Shape& shape, RGBA color, Pt light, double reach, double outline) {
    c.newPath();
    shape();
    c.fill(Paint::radial(light, reach, {{0, color.lighter(0.3)}, {0.55, color}, {1, color.darker(0.22)}}));
    if (outline > 0) {
        c.newPath();
        shape();
        c.stroke(s::ink, outline);
    }
}

void plate(Canvas& c, Pt o, Frame frame, RGBA fc, RGBA background, uint64_t seed) {
    // Rand is seeded only here, so stone, wood and leaf jitter is the same on every run for a
    // given seed. Gold, metal and candy draw no random numbers.
    Rand r(seed);
    // The halo is drawn before the disc, so the disc paints over its inner part.
    c.glow([&] { c.circle(o, kPlate - 2); }, 4, s::ink.withAlpha(0.35));
    c.newPath();
    c.circle(o, kPlate);
    c.fill(Paint::radial({o.x - 40, o.y - 50}, kPlate * 1.4, {{0, fc.lighter(0.35)}, {0.6, fc}, {1, fc.darker(0.35)}}));
    // Ornaments are clipped to the plate disc. The restore after the switch lifts the clip before
    // the portrait disc is drawn.
    c.save();
    c.newPath();
    c.circle(o, kPlate);
    c.clip();
    switch (frame) {
    case Frame::stone:
        for (int i = 0; i < 16; ++i) { // blocks of a carved stone ring
            // 16 joints, evenly spaced with a 0.1 rad offset, run from the portrait radius out to
            // the rim.
            const double a = i * 2 * kPi / 16 + 0.1;
            c.newPath();
            c.moveTo({o.x + kInner * std::cos(a), o.y + kInner * std::sin(a)});
            c.lineTo({o.x + kPlate * std::cos(a), o.y + kPlate * std::sin(a)});
            c.stroke(fc.darker(0.4), 2);
        }
        for (int i = 0; i < 40; ++i) {
            // Speckles stay 3 units inside both edges of the ring, between radius 124 and 137.5.
            const double a = r.uniform(0, 2 * kPi), d = r.uniform(kInner + 3, kPlate - 3);
            c.newPath();
            c.circle({o.x + d * std::cos(a), o.y + d * std::sin(a)}, r.uniform(0.8, 2));
            c.fill(fc.darker(0.3).withAlpha(0.6));
        }
        break;
    case Frame::wood:
        for (int i = 0; i < 70; ++i) {
            // Each of the 70 grain strokes ends 0.03 rad further round than it starts, so the
            // grain leans. Random insets at both ends and random widths keep the strokes uneven.
            const double a = i * 2 * kPi / 70 + r.uniform(-0.03, 0.03);
            c.newPath();
            c.moveTo({o.x + (kInner + r.uniform(2, 6)) * std::cos(a), o.y + (kInner + r.uniform(2, 6)) * std::sin(a)});
            c.lineTo({o.x + (kPlate - r.uniform(1, 4)) * std::cos(a + 0.03), o.y + (kPlate - r.uniform(1, 4)) * std::sin(a + 0.03)});
            c.stroke(fc.darker(0.45).withAlpha(0.6), r.uniform(1, 2.2));
        }
        break;
    case Frame::gold:
    case Frame::metal:
        for (int i = 0; i < 12; ++i) { // rivets
            const double a = i * 2 * kPi / 12;
            // Rivets sit on the ring's middle radius, (121 + 140.5) / 2 = 130.75.
            const Pt p{o.x + (kInner + kPlate) / 2 * std::cos(a), o.y + (kInner + kPlate) / 2 * std::sin(a)};
            c.newPath();
            c.circle(p, 4);
            c.strokePreserve(s::ink, 1.4);
            c.fill(Paint::radial({p.x - 1.5, p.y - 1.5}, 5, {{0, fc.lighter(0.7)}, {1, fc.darker(0.3)}}));
        }
        break;
    case Frame::leaf:
        for (int i = 0; i < 22; ++i) { // leaves around the ring
            const double a = i * 2 * kPi / 22 + r.uniform(-0.05, 0.05);
            // Each leaf is centred at radius 131. The rotation turns its long axis (local y, -13
            // to 13) along the radius, with up to 0.4 rad of jitter. Its inner tip, near radius
            // 118, is later covered by the portrait disc, and the plate clip cuts its outer tip.
            const Pt p{o.x + (kInner + 10) * std::cos(a), o.y + (kInner + 10) * std::sin(a)};
            c.save();
            c.translate(p.x, p.y);
            c.rotate(a + kPi / 2 + r.uniform(-0.4, 0.4));
            c.newPath();
            c.moveTo({0, -13});
            c.curveTo({8, -6}, {8, 6}, {0, 13});
            c.curveTo({-8, 6}, {-8, -6}, {0, -13});
            c.closePath();
            // The frame colour is mixed 30 to 80 percent toward a fixed colour and lightened by up
            // to 25 percent, so neighbouring leaves differ.
            const RGBA g = fc.mix(hex(0x2E8B2A), r.uniform(0.3, 0.8)).lighter(r.uniform(0, 0.25));
            c.strokePreserve(s::ink.withAlpha(0.8), 1.4);
            c.fill(g);
            c.newPath();
            c.moveTo({0, -11});
            c.lineTo({0, 11});
            c.stroke(g.darker(0.35), 1);
            c.restore();
        }
        break;
    case Frame::candy:
        for (int i = 0; i < 24; ++i) {
            // Each of the 24 slots is 2π/24 wide, and the white wedge fills its first half, so
            // white and frame colour alternate. The wedges start at the centre and pass the rim by
            // 2, and the clip and the portrait disc trim them.
            const double a0 = i * 2 * kPi / 24;
            c.newPath();
            c.moveTo(o);
            c.arc(o, kPlate + 2, a0, a0 + kPi / 24);
            c.closePath();
            c.fill(s::white.withAlpha(0.85));
        }
        break;
    }
    c.restore();
    // The portrait disc is drawn after the clip is lifted, so it covers the inner ends of every
    // ornament. Its background is lit from 30 above the centre.
    c.newPath();
    c.circle(o, kInner);
    c.strokePreserve(s::ink, 3);
    c.fill(Paint::radial({o.x, o.y - 30}, kInner * 1.2, {{0, background.lighter(0.25)}, {1, background.darker(0.15)}}));
}

// Clips 1 unit inside the portrait radius and lifts the clip before returning. finish strokes the
// rim again over whatever body left near it.
void portrait(Canvas& c, Pt o, const std::function<void()>& body) {
    c.save();
    c.newPath();
    c.circle(o, kInner - 1);
    c.clip();
    body();
    c.restore();
}

// Paints over what portrait drew, so it runs after it: the inner shade and the rim stroke cover
// the edge of the portrait body.
void finish(Canvas& c, Pt o) {
    c.innerShade([&] { c.circle(o, kInner); }, 9, s::ink.withAlpha(0.4));
    c.newPath();
    c.circle(o, kInner);
    c.stroke(s::ink, 3);
    // Gloss across the upper left of the plate.
    c.save();
    c.newPath();
    c.circle(o, kPlate);
    c.clip();
    c.newPath();
    // With y down, 200° to 290° runs from just below the left round to just past the top. Radius
    // 132.5 puts the band on the frame ring, and the clip keeps its 5-wide stroke inside the rim.
    c.arc(o, kPlate - 8, deg(200), deg(290));
    c.stroke(s::white.withAlpha(0.35), 5);
    c.restore();
    c.newPath();
    c.circle(o, kPlate);
    c.stroke(s::ink, s::outline + 0.5);
}

void eye(Canvas& c, Pt p, double r, Eye kind, RGBA iris, bool left) {
    // side is -1 for the left eye and 1 for the right. It mirrors horizontal offsets and the
    // direction the dizzy spiral turns.
    const double side = left ? -1 : 1;
    auto white = [&](double rx, double ry) {
        c.newPath();
        c.ellipse(p, rx, ry);
        c.strokePreserve(s::ink, 2.5);
        c.fill(Paint::radial({p.x - rx * 0.3, p.y - ry * 0.3}, std::max(rx, ry) * 1.2, {{0, s::white}, {1, hex(0xDCE3EE)}}));
    };
    // The pupil is layered as an iris disc of radius pr, a dark centre at 55 percent and a
    // catchlight at the upper left.
    auto pupil = [&](Pt q, double pr) {
        c.newPath();
        c.circle(q, pr);
        c.fill(Paint::radial({q.x - pr * 0.3, q.y - pr * 0.3}, pr * 1.2, {{0, iris.lighter(0.3)}, {1, iris.darker(0.3)}}));
        c.newPath();
        c.circle(q, pr * 0.55);
        c.fill(s::ink);
        c.newPath();
        c.circle({q.x - pr * 0.35, q.y - pr * 0.4}, pr * 0.28);
        c.fill(s::white);
    };
    switch (kind) {
    case Eye::round:
        white(r, r * 1.1);
        // Both pupils move 0.1r down and 0.1r toward their own outer side.
        pupil({p.x + side * r * 0.1, p.y + r * 0.1}, r * 0.55);
        break;
    case Eye::angry:
        white(r, r * 0.9);
        // Pupils shift 0.15r toward the nose, the opposite way from round.
        pupil({p.x - side * r * 0.15, p.y + r * 0.15}, r * 0.5);
        c.newPath(); // lid cutting the top, slanting to the nose
        c.polygon({{p.x - r * 1.3, p.y - r * (left ? 1.2 : 0.2)}, {p.x + r * 1.3, p.y - r * (left ? 0.2 : 1.2)},
                   {p.x + r * 1.3, p.y - r * 1.6}, {p.x - r * 1.3, p.y - r * 1.6}});
        c.save();
        c.newPath();
        // The lid is clipped to the white grown by 1.2, so it also covers the outline. Its lower
        // edge is 1.0r above centre on the outer side and 0.1r on the nose side. For r = 10, the
        // left eye's edge runs from 10 above at x - 13 to 1 above at x + 13.
        c.ellipse(p, r + 1.2, r * 0.9 + 1.2);
        c.clip();
        c.newPath();
        c.polygon({{p.x - r * 1.3, p.y - r * (left ? 1.0 : 0.1)}, {p.x + r * 1.3, p.y - r * (left ? 0.1 : 1.0)},
                   {p.x + r * 1.3, p.y - r * 1.6}, {p.x - r * 1.3, p.y - r * 1.6}});
        c.fill(s::ink);
        c.restore();
        break;
    case Eye::sleepy:
        white(r, r);
        pupil({p.x, p.y + r * 0.25}, r * 0.5);
        c.save();
        c.newPath();
        c.ellipse(p, r + 1.2, r + 1.2);
        c.clip();
        c.newPath();
        // The lid runs from 1.5r above centre to 0.05r above it, covering the upper half of the
        // eye. Its colour is the iris darkened and mixed half and half with a fixed colour, and an
        // ink line marks its edge.
        c.rect(p.x - r * 1.5, p.y - r * 1.5, r * 3, r * 1.45);
        c.fill(iris.darker(0.55).mix(hex(0x8A6A5A), 0.5));
        c.newPath();
        c.moveTo({p.x - r * 1.2, p.y - r * 0.05});
        c.lineTo({p.x + r * 1.2, p.y - r * 0.05});
        c.stroke(s::ink, 2.5);
        c.restore();
        break;
    case Eye::scared:
        // A taller white with a bare ink dot of radius 0.22r instead of the layered pupil.
        white(r * 1.05, r * 1.25);
        c.newPath();
        c.circle({p.x, p.y + r * 0.1}, r * 0.22);
        c.fill(s::ink);
        break;
    case Eye::glow:
        c.glow([&] { c.ellipse(p, r, r * 0.75); }, 6, iris);
        c.newPath();
        c.ellipse(p, r, r * 0.75);
        c.strokePreserve(s::ink, 2.5);
        c.fill(Paint::radial(p, r, {{0, s::white}, {0.45, iris.lighter(0.5)}, {1, iris}}));
        break;
    case Eye::slit:
        c.newPath();
        c.ellipse(p, r, r * 0.8);
        c.strokePreserve(s::ink, 2.5);
        c.fill(Paint::radial(p, r, {{0, iris.lighter(0.5)}, {1, iris}}));
        c.newPath();
        c.ellipse(p, r * 0.16, r * 0.7);
        c.fill(s::ink);
        c.newPath();
        c.circle({p.x - r * 0.35, p.y - r * 0.3}, r * 0.16);
        c.fill(s::white);
        break;
    case Eye::stone:
        c.newPath();
        c.moveTo({p.x - r * 1.2, p.y});
        // The almond spans 2.4r. The upper curve's controls sit 0.9r up and the lower's 0.7r down,
        // so it is fuller on top.
        c.curveTo({p.x - r * 0.5, p.y - r * 0.9}, {p.x + r * 0.5, p.y - r * 0.9}, {p.x + r * 1.2, p.y});
        c.curveTo({p.x + r * 0.5, p.y + r * 0.7}, {p.x - r * 0.5, p.y + r * 0.7}, {p.x - r * 1.2, p.y});
        c.closePath();
        c.strokePreserve(s::ink, 2.5);
        c.fill(iris.darker(0.5));
        c.newPath();
        c.circle(p, r * 0.42);
        c.fill(Paint::radial({p.x - r * 0.1, p.y - r * 0.1}, r * 0.5, {{0, iris.lighter(0.7)}, {1, iris}}));
        break;
    case Eye::wink:
        // Only the right eye (left false) closes. The left eye recurses once as Eye::round, which
        // does not recurse again. The closed arc's control sits 0.8r up, so its peak is 0.4r above
        // centre.
        if (left) {
            eye(c, p, r, Eye::round, iris, left);
        } else {
            c.newPath();
            c.moveTo({p.x - r, p.y});
            c.quadTo({p.x, p.y - r * 0.8}, {p.x + r, p.y});
            c.stroke(s::ink, 4);
        }
        break;
    case Eye::dizzy:
        white(r, r);
        c.newPath();
        // t steps by 0.3 from 0 to below 4π, giving 42 points over two turns. The radius grows
        // from 0.1r to about 0.78r at t = 12.3. The exact t == 0 test holds because the first t is
        // the literal 0.
        for (double t = 0; t < 4 * kPi; t += 0.3) {
            const double rr = r * 0.1 + t * r * 0.055;
            const Pt q{p.x + rr * std::cos(t * side), p.y + rr * std::sin(t * side)};
            if (t == 0)
                c.moveTo(q);
            else
                c.lineTo(q);
        }
        c.stroke(s::ink, 2);
        break;
    case Eye::happy:
        c.newPath();
        c.moveTo({p.x - r, p.y + r * 0.2});
        // The corners sit 0.2r below centre and the control r above, so the peak is 0.4r above
        // centre.
        c.quadTo({p.x, p.y - r}, {p.x + r, p.y + r * 0.2});
        c.stroke(s::ink, 5);
        break;
    }
}

void eyes(Canvas& c, Pt centre, double spacing, double r, Eye kind, RGBA iris) {
    // The eye at centre.x - spacing/2 gets left = true, so wink, the angry lids and the dizzy spin
    // mirror across the centre.
    eye(c, {centre.x - spacing / 2, centre.y}, r, kind, iris, true);
    eye(c, {centre.x + spacing / 2, centre.y}, r, kind, iris, false);
}

void brows(Canvas& c, Pt centre, double spacing, double w, double tilt, RGBA color, double thick) {
    for (int side : {-1, 1}) {
        const Pt p{centre.x + side * spacing / 2, centre.y};
        // tilt > 0: inner ends down (angry); < 0: inner ends up (sad, scared).
        const Pt a{p.x - side * w / 2, p.y + tilt};
        const Pt b{p.x + side * w / 2, p.y - tilt};
        c.newPath();
        c.moveTo(a);
        c.quadTo({p.x, p.y - thick}, b);
        // Each brow is stroked twice along the same curve: ink at thick + 3, then the colour at
        // thick. This leaves a 1.5-wide ink border on each side. The control sits thick above p,
        // so the brow arches up.
        c.stroke(s::ink, thick + 3);
        c.newPath();
        c.moveTo(a);
        c.quadTo({p.x, p.y - thick}, b);
        c.stroke(color, thick);
    }
}

void mouth(Canvas& c, Pt p, double w, Mouth kind, RGBA lip) {
    // h is half of w and scales every vertical offset below; for w = 60, h = 30.
    const double h = w * 0.5;
    // The cavity is outlined, then filled with a vertical gradient between two fixed colours from
    // p.y - h to p.y + h.
    auto cavity = [&](const Canvas::Shape& shape) {
        c.newPath();
        shape();
        c.strokePreserve(s::ink, 3);
        c.fill(Paint::vertical(p.y - h, p.y + h, hex(0x5A1020), hex(0x2A0810)));
    };
    auto tongue = [&](Pt q, double tw) {
        c.newPath();
        c.ellipse(q, tw, tw * 0.55);
        c.fill(hex(0xF0607A));
    };
    switch (kind) {
    case Mouth::smile:
        // The corners sit 0.2h above p and the control h below, so the lowest point is (-0.2 + 2 -
        // 0.2)/4 = 0.4h below p.
        c.newPath();
        c.moveTo({p.x - w / 2, p.y - h * 0.2});
        c.quadTo({p.x, p.y + h}, {p.x + w / 2, p.y - h * 0.2});
        c.stroke(s::ink, 5);
        break;
    case Mouth::grin: {
        // The upper edge is almost flat, sagging to 0.175h above p. The lower curve reaches 0.5h
        // below p.
        auto shape = [&] {
            c.moveTo({p.x - w / 2, p.y - h * 0.3});
            c.quadTo({p.x, p.y - h * 0.05}, {p.x + w / 2, p.y - h * 0.3});
            c.quadTo({p.x, p.y + h * 1.3}, {p.x - w / 2, p.y - h * 0.3});
            c.closePath();
        };
        cavity(shape);
        c.save();
        c.newPath();
        shape();
        c.clip();
        c.newPath();
        // The teeth band runs from p.y - h to 0.15h above p, then the tongue is drawn, both
        // clipped to the grin. The outline is stroked again because the clipped fills covered its
        // inner half.
        c.rect(p.x - w / 2, p.y - h, w, h * 0.85);
        c.fill(s::white);
        tongue({p.x, p.y + h * 0.55}, w * 0.22);
        c.restore();
        c.newPath();
        shape();
        c.stroke(s::ink, 3);
        break;
    }
    case Mouth::teeth:
    case Mouth::wide:
    case Mouth::stitched: {
        // wide is 1.25 times wider and slightly taller (0.7h against 0.6h). For w = 60, teeth and
        // stitched are 60 × 18 with 6 teeth 10 wide; wide is 75 × 21 with 9 teeth about 8.3 wide.
        const double ww = kind == Mouth::wide ? w * 1.25 : w;
        const double hh = kind == Mouth::wide ? h * 0.7 : h * 0.6;
        auto shape = [&] { c.roundedRect(p.x - ww / 2, p.y - hh / 2, ww, hh, hh * 0.45); };
        cavity(shape);
        c.save();
        c.newPath();
        shape();
        c.clip();
        const int n = kind == Mouth::wide ? 9 : 6;
        const double tw = ww / n;
        for (int i = 0; i < n; ++i) {
            for (int row : {0, 1}) {
                c.newPath();
                const double x = p.x - ww / 2 + i * tw;
                // The upper row ends 0.08hh above p. The lower row is shifted half a tooth right
                // and runs from 0.08hh below p to the cavity bottom, which leaves a 0.16hh dark
                // gap. The last lower tooth passes the right side and is cut by the clip.
                if (row == 0)
                    c.rect(x, p.y - hh / 2, tw, hh * 0.42);
                else
                    c.rect(x + tw / 2, p.y + hh * 0.08, tw, hh * 0.42);
                c.strokePreserve(hex(0xB9B0A0), 1.2);
                c.fill(hex(0xFFFBEA));
            }
        }
        c.restore();
        c.newPath();
        shape();
        c.stroke(s::ink, 3);
        // Seven stitches at sixths of the width, from edge to edge. Each is 1.8hh long, so it
        // sticks out past the cavity, which is 0.5hh high on each side of p.
        if (kind == Mouth::stitched)
            for (int i = 0; i <= 6; ++i) {
                const double x = p.x - ww / 2 + i * ww / 6;
                c.newPath();
                c.moveTo({x, p.y - hh * 0.9});
                c.lineTo({x, p.y + hh * 0.9});
                c.stroke(s::ink, 2.5);
            }
        break;
    }
    case Mouth::bigTeeth: {
        c.newPath();
        c.moveTo({p.x - w / 2, p.y - h * 0.3});
        c.quadTo({p.x, p.y + h * 0.3}, {p.x + w / 2, p.y - h * 0.3});
        c.stroke(s::ink, 5);
        for (int side : {-1, 1}) {
            c.newPath();
            // The two teeth are each 0.2w - 0.5 wide. The left ends 0.5 before p.x and the right
            // starts 0.5 after, leaving a 1-unit gap.
            c.roundedRect(p.x + (side < 0 ? -w * 0.2 : 0.5), p.y - h * 0.05, w * 0.2 - 0.5, h * 0.9, 4);
            c.strokePreserve(s::ink, 2.5);
            c.fill(Paint::vertical(p.y, p.y + h, s::white, hex(0xE8E0CC)));
        }
        break;
    }
    case Mouth::open: {
        // The oval has half-axes 0.28w and 0.7h, with the tongue clipped inside it.
        auto shape = [&] { c.ellipse(p, w * 0.28, h * 0.7); };
        cavity(shape);
        c.save();
        c.newPath();
        shape();
        c.clip();
        tongue({p.x, p.y + h * 0.55}, w * 0.2);
        c.restore();
        break;
    }
    case Mouth::frown:
        c.newPath();
        c.moveTo({p.x - w / 2, p.y + h * 0.4});
        // The corners sit 0.4h below p and the control 0.6h above, so the arc peaks 0.1h above p.
        c.quadTo({p.x, p.y - h * 0.6}, {p.x + w / 2, p.y + h * 0.4});
        c.stroke(s::ink, 5);
        break;
    case Mouth::fangs: {
        c.newPath();
        c.moveTo({p.x - w / 2, p.y - h * 0.1});
        c.quadTo({p.x, p.y + h * 0.5}, {p.x + w / 2, p.y - h * 0.1});
        c.stroke(s::ink, 5);
        for (int side : {-1, 1}) {
            // The fangs' 10-unit base stays fixed, while their length of 0.55h scales with w.
            const double x = p.x + side * w * 0.25;
            const double y = p.y + h * 0.12;
            c.newPath();
            c.polygon({{x - 5, y - 1}, {x + 5, y - 1}, {x, y + h * 0.55}});
            c.strokePreserve(s::ink, 2);
            c.fill(s::white);
        }
        break;
    }
    case Mouth::zigzag: {
        c.newPath();
        const int n = 6;
        for (int i = 0; i <= n; ++i) {
            // Seven points: even i sit 0.25h above p and odd i 0.25h below, giving three teeth
            // from corner to corner.
            const Pt q{p.x - w / 2 + i * w / n, p.y + ((i % 2) ? h * 0.25 : -h * 0.25)};
            if (i == 0)
                c.moveTo(q);
            else
                c.lineTo(q);
        }
        c.stroke(s::ink, 5);
        break;
    }
    case Mouth::lips: {
        auto shape = [&] {
            c.moveTo({p.x - w / 2, p.y});
            c.curveTo({p.x - w * 0.3, p.y - h * 0.6}, {p.x - w * 0.08, p.y - h * 0.5}, {p.x, p.y - h * 0.3});
            c.curveTo({p.x + w * 0.08, p.y - h * 0.5}, {p.x + w * 0.3, p.y - h * 0.6}, {p.x + w / 2, p.y});
            c.curveTo({p.x + w * 0.3, p.y + h * 0.7}, {p.x - w * 0.3, p.y + h * 0.7}, {p.x - w / 2, p.y});
            c.closePath();
        };
        // blob shades the lips with light at the upper left and the default 3-wide outline. The
        // parting line and a lower-lip highlight go on top.
        blob(c, shape, lip, {p.x - w * 0.2, p.y - h * 0.3}, w * 0.7);
        c.newPath();
        c.moveTo({p.x - w * 0.45, p.y});
        c.quadTo({p.x, p.y + h * 0.12}, {p.x + w * 0.45, p.y});
        c.stroke(s::ink, 2.5);
        c.newPath();
        c.ellipse({p.x - w * 0.15, p.y + h * 0.25}, w * 0.08, h * 0.06);
        c.fill(s::white.withAlpha(0.7));
        break;
    }
    case Mouth::tongue: {
        c.newPath();
        c.moveTo({p.x - w / 2, p.y - h * 0.2});
        c.quadTo({p.x, p.y + h * 0.5}, {p.x + w / 2, p.y - h * 0.2});
        c.stroke(s::ink, 5);
        c.newPath();
        c.moveTo({p.x - w * 0.12, p.y + h * 0.12});
        c.lineTo({p.x - w * 0.12, p.y + h * 0.5});
        // The sides run from 0.12h to 0.5h below p. arcNegative from π to 0 turns through the
        // bottom in y-down space, rounding the tip with radius 0.12w.
        c.arcNegative({p.x, p.y + h * 0.5}, w * 0.12, kPi, 0);
        c.lineTo({p.x + w * 0.12, p.y + h * 0.12});
        c.closePath();
        c.strokePreserve(s::ink, 2.5);
        c.fill(hex(0xF0607A));
        break;
    }
    }
}

void cheeks(Canvas& c, Pt centre, double spacing, double r, RGBA color) {
    for (int side : {-1, 1}) {
        c.newPath();
        c.ellipse({centre.x + side * spacing / 2, centre.y}, r, r * 0.65);
        // The blush ovals are 0.65 as tall as wide, fading from 55 percent opacity to none at
        // radius r.
        c.fill(Paint::radial({centre.x + side * spacing / 2, centre.y}, r, {{0, color.withAlpha(0.55)}, {1, color.withAlpha(0)}}));
    }
}

void noseDot(Canvas& c, Pt p, double r, RGBA color) {
    // An oval 0.8 as tall as wide, lit from 0.4r up and to the left, with a thinner 2.5 outline.
    blob(c, [&] { c.ellipse(p, r, r * 0.8); }, color, {p.x - r * 0.4, p.y - r * 0.4}, r * 1.4, 2.5);
}

} // namespace art::face
