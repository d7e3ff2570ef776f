/*
 * Shared drawing pieces for the UI images: raised button bodies, framed boards, ribbons, plaques,
 * outlined lettering, a set of icons and small decorations. buttonBody and roundBody work out the
 * face box for an area and hand it to raised, which draws lip and face and returns the face so
 * callers can place labels and icons on it, pressed or not. letter fits text to a width and draws
 * shadow, outline and gradient fill inside a cairo save/restore. icon builds a Pen and runs glyph
 * through it twice: the first pass draws every part's ink outline, the second the fills and
 * details. addPressable pairs each button with its "_Hover" image.
 */
#include "UiKit.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace art::ui {

// The box at the canvas origin covering the whole image, used as the area for bodies that fill
// their image.
Box whole(const Canvas& c) { return {0, 0, c.width(), c.height()}; }

// Registers two images of the same size: `name`, drawn with pressed = false, and `name` +
// "_Hover", drawn with pressed = true. Each lambda holds its own copy of `draw`.
void addPressable(const std::string& name, double w, double h, std::function<void(Canvas&, bool)> draw) {
    add(name, w, h, [draw](Canvas& c) { draw(c, false); });
    add(name + "_Hover", w, h, [draw](Canvas& c) { draw(c, true); });
}

// ---- Bodies ----------------------------------------------------------------------------------

namespace {
// These four together fix the face height: face = area height - 2*2 - 7 - 5 = area height - 16, so
// a 104-high button has an 88-high face.
constexpr double kLip = 7;     // depth of the button's side under its face
constexpr double kSink = 5;    // how far the face sinks when pressed
constexpr double kShadow = 5;  // room below for the soft shadow
constexpr double kMargin = 2;  // room around for the outline
} // namespace

namespace {

// The lip under the face, then the glossy face; `shape` builds the outline of a box.
Box raised(Canvas& c, Box face, RGBA colour, bool pressed, const std::function<void(Box)>& shape) {
    // The face is moved down by the sink, and the lip is then placed kLip - sink below it. The lip
    // therefore stays 7 below the unpressed face: pressed, the face drops 5 and only 2 of the lip
    // remain visible.
    const double sink = pressed ? kSink : 0;
    face = face.moved(0, sink);
    Box lip = face.moved(0, kLip - sink);
    // A pressed button sits lower, so its shadow is nearer and softer.
    c.shadow([&] { shape(lip); }, 0, pressed ? 1.5 : 3.5, pressed ? 2.5 : 4.5);
    c.newPath();
    shape(lip);
    // The lip is drawn first, darker and outlined, so the face drawn after covers all of it but
    // the strip below.
    c.fillOutlined(colour.darker(0.38));
    const RGBA base = pressed ? colour.darker(0.1) : colour;
    // The returned face is the moved one, so anything drawn on it sinks with the press.
    c.glossy([&] { shape(face); }, base, face.x, face.y, face.w, face.h);
    return face;
}

} // namespace

Box buttonBody(Canvas& c, Box area, RGBA colour, bool pressed, double radius) {
    // Example, 290 x 104 button: faceH = 104 - 4 - 7 - 5 = 88, face box (2, 2, 286, 88). With a
    // negative radius the corners are faceH / 2 = 44, a full pill.
    const double faceH = area.h - 2 * kMargin - kLip - kShadow;
    const double r = radius < 0 ? faceH / 2 : radius;
    return raised(c, {area.x + kMargin, area.y + kMargin, area.w - 2 * kMargin, faceH}, colour, pressed,
                  [&](Box b) { c.roundedRect(b.x, b.y, b.w, b.h, r); });
}

Box roundBody(Canvas& c, Box area, RGBA colour, bool pressed) {
    // The circle's diameter is the smaller of the usable width and the face height, and it is
    // centred across. For 112 x 122: min(108, 106) = 106, so x = (112 - 106) / 2 = 3 and the face
    // is (3, 2, 106, 106).
    const double d = std::min(area.w - 2 * kMargin, area.h - 2 * kMargin - kLip - kShadow);
    return raised(c, {area.x + (area.w - d) / 2, area.y + kMargin, d, d}, colour, pressed,
                  [&](Box b) { c.circle(b.centre(), b.w / 2); });
}

void board(Canvas& c, Box b, RGBA frame, RGBA inner, double radius) {
    // The frame is cut 6 shorter so the shadow, offset 6 downward, stays inside the image.
    Box outer = b.inset(3);
    outer.h -= 6;
    auto outerShape = [&] { c.roundedRect(outer.x, outer.y, outer.w, outer.h, radius); };
    c.shadow(outerShape, 0, 6, 8);
    c.glossy(outerShape, frame, outer.x, outer.y, outer.w, outer.h);
    // A light bevel just inside the frame's edge.
    c.newPath();
    // The bevel ring is 3.5 in from the frame's edge with the radius reduced by 3 to follow the
    // corner.
    c.roundedRect(outer.x + 3.5, outer.y + 3.5, outer.w - 7, outer.h - 7, radius - 3);
    c.stroke(frame.lighter(0.3).withAlpha(0.6), 2);
    // Inner panel, sunk into the frame.
    const double rim = std::clamp(std::min(outer.w, outer.h) * 0.05, 16.0, 28.0);
    Box in = outer.inset(rim);
    // Moving the top down 3 and the height down 4 raises the bottom by 1, so the frame shows 3
    // thicker above the panel and 1 thicker below it.
    in.y += 3;
    in.h -= 4;
    auto innerShape = [&] { c.roundedRect(in.x, in.y, in.w, in.h, radius * 0.6); };
    c.newPath();
    innerShape();
    // Lighter at the top fading to `inner` at the bottom, then the inner shade and a dark stroke
    // make the panel look sunk.
    c.fill(Paint::vertical(in.y, in.y + in.h, inner.lighter(0.35), inner));
    c.innerShade(innerShape, 8, style::ink.withAlpha(0.35));
    c.newPath();
    innerShape();
    c.stroke(frame.darker(0.45), style::outlineThin);
}

void ribbon(Canvas& c, Box b, RGBA colour) {
    // The band takes 72% of the height and the tails hang the rest (`drop`) lower. Example {60, 0,
    // 500, 116}: tail 70, band 83.52, drop 32.48; the band runs from x 110.4 to 509.6 and from y 2
    // to 81.52.
    const double tail = b.w * 0.14, bandH = b.h * 0.72, drop = b.h - bandH;
    const double x0 = b.x + tail * 0.72, x1 = b.x + b.w - tail * 0.72;
    const double bandTop = b.y + 2, bandBottom = bandTop + bandH - 4;
    const RGBA back = colour.darker(0.3), fold = colour.darker(0.55);
    // Left (-1) and right (+1) tails. Each reaches from the outer edge to half a tail inside the
    // band's end, so the band covers its inner end; `side * -tail * 0.35` pushes the middle point
    // inward on both sides, cutting the notch.
    for (int side : {-1, 1}) {
        const double outerX = side < 0 ? b.x + 2 : b.x + b.w - 2;
        const double innerX = side < 0 ? x0 + tail * 0.5 : x1 - tail * 0.5;
        const double top = bandTop + drop, bottom = bandBottom + drop;
        auto tailShape = [&, outerX, innerX, top, bottom, side] {
            c.polygon({{innerX, top}, {outerX, top}, {outerX + side * -tail * 0.35, (top + bottom) / 2},
                       {outerX, bottom}, {innerX, bottom}});
        };
        // Tails go first so the band drawn later lies over them.
        c.shadow(tailShape, 0, 3, 3);
        c.newPath();
        tailShape();
        c.fillOutlined(Paint::vertical(top, bottom, back.lighter(0.1), back.darker(0.1)));
        // The fold where the band turns under.
        const double edge = side < 0 ? x0 : x1;
        c.newPath();
        c.polygon({{edge, bandBottom}, {innerX, bandBottom + drop}, {innerX, bandBottom}});
        c.fillOutlined(fold, style::outlineThin);
    }
    // The band is drawn last, on top of tails and folds.
    auto band = [&] { c.roundedRect(x0, bandTop, x1 - x0, bandBottom - bandTop, 6); };
    c.shadow(band, 0, 3, 4);
    c.glossy(band, colour, x0, bandTop, x1 - x0, bandBottom - bandTop);
    // Stitching along the band.
    c.scoped([&] {
        const double inset = 6;
        c.newPath();
        c.moveTo({x0 + inset, bandTop + inset});
        c.lineTo({x1 - inset, bandTop + inset});
        c.moveTo({x0 + inset, bandBottom - inset});
        c.lineTo({x1 - inset, bandBottom - inset});
        const double dashes[] = {6, 5};
        cairo_set_dash(c.cr(), dashes, 2, 0);
        c.stroke(colour.lighter(0.45).withAlpha(0.8), 1.6);
    });
}

void plaque(Canvas& c, Box b, RGBA fill, bool outlined) {
    // A pill: the corner radius is half the height. The gradient runs dark at the top to light at
    // the bottom, so the plaque reads as sunk; the outline is optional.
    auto shape = [&] { c.roundedRect(b.x, b.y, b.w, b.h, b.h / 2); };
    c.newPath();
    shape();
    c.fill(Paint::vertical(b.y, b.y + b.h, fill.darker(0.15), fill.lighter(0.08)));
    c.innerShade(shape, 4, style::ink.withAlpha(0.4));
    if (outlined) {
        c.newPath();
        shape();
        c.stroke(style::ink, style::outlineThin);
    }
}

// ---- Lettering -------------------------------------------------------------------------------

void letter(Canvas& c, const std::string& text, Pt at, Lettering l) {
    // Font, size and path are set on the cairo context directly, so save and restore keep them
    // from reaching later drawing.
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // Always bold; only the slant follows the lettering.
    cairo_select_font_face(cr, l.family, l.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_BOLD);
    double size = l.size;
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Text wider than maxWidth, outline included, is shrunk by the ratio and measured again.
    // Example: width 500, outline 9, maxWidth 460 gives 509 > 460, so size 96 becomes 96 * 460 /
    // 509 ≈ 86.8. A maxWidth of 0 or less turns the fit off.
    if (l.maxWidth > 0 && ext.width + l.outline > l.maxWidth) {
        size *= l.maxWidth / (ext.width + l.outline);
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text.c_str(), &ext);
    }
    // The height of "H" sets the baseline at at.y + cap / 2, so capitals are centred on `at`
    // whatever descenders the text has.
    cairo_text_extents_t cap;
    cairo_text_extents(cr, "H", &cap);
    // Subtracting x_bearing centres the ink itself, not the advance, on at.x.
    const double x = at.x - ext.x_bearing - ext.width / 2;
    const double y = at.y + cap.height / 2;
    auto path = [&](double dy) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, y + dy);
        cairo_text_path(cr, text.c_str());
    };
    // The drop shadow is filled and stroked in ink, shifted down by `drop`, before anything else
    // so the letters cover it.
    if (l.drop > 0) {
        path(l.drop);
        c.fillPreserve(style::ink);
        c.stroke(style::ink, l.outline);
    }
    // The stroke is centred on the glyph edges and the fill below covers its inner half, so the
    // visible outline is half of `outline` wide.
    if (l.outline > 0) {
        path(0);
        c.stroke(style::ink, l.outline);
    }
    path(0);
    // The gradient spans the cap height around at.y, so capitals go from `top` at their tops to
    // `bottom` at the baseline.
    c.fill(Paint::vertical(at.y - cap.height / 2, at.y + cap.height / 2, l.top, l.bottom));
    cairo_restore(cr);
}

void buttonText(Canvas& c, const std::string& text, Pt at, double size, double maxWidth) {
    // Outline and drop grow with size but never fall below 3 and 2: size 40 gives 5.6 and 3.2,
    // size 20 gives 3 and 2.
    letter(c, text, at,
           {.family = style::fontLabel, .size = size, .top = style::white, .bottom = style::cream,
            .outline = std::max(3.0, size * 0.14), .drop = std::max(2.0, size * 0.08), .maxWidth = maxWidth});
}

// ---- Icons -----------------------------------------------------------------------------------

namespace {

// Draws a glyph in two passes: first every part's ink outline, then the fills, so touching parts
// share one clean silhouette. Parts are given in unit coordinates (-1..1 across the icon).
class Pen {
public:
    // half_ is half the icon size, so unit coordinates -1..1 map onto the whole icon box.
    Pen(Canvas& c, Pt at, double size, const IconLook& look) : c_(c), at_(at), half_(size / 2), look_(look) {}

    // Maps a unit point into canvas space, flipping x around the centre when mirrored. Example: at
    // (100, 50), size 40, p(0.5, -1) is (110, 30), or (90, 30) mirrored.
    Pt p(double x, double y) const { return {at_.x + (look_.mirror ? -x : x) * half_, at_.y + y * half_}; }
    double len(double v) const { return v * half_; }
    // A natural look keeps each part's own colour; otherwise every part takes the one flat colour.
    RGBA tone(RGBA natural) const { return look_.natural ? natural : look_.flat; }
    RGBA hole() const { return look_.hole; }
    bool natural() const { return look_.natural; }
    // The natural colour in a natural look, else `flat` (for details that need a contrast).
    RGBA naturalOr(RGBA natural, RGBA flat) const { return look_.natural ? natural : flat; }
    Canvas& canvas() { return c_; }
    // Pass 0 draws outlines, pass 1 draws fills; run sets it.
    bool outlinePass() const { return pass_ == 0; }

    // A filled part.
    void shape(const std::function<void()>& path, const Paint& fill) {
        // In pass 0 the part is stroked in ink at twice the look's outline, and the fill in pass 1
        // hides the inner half. A look with outline 0 draws nothing in pass 0.
        c_.newPath();
        path();
        if (pass_ == 0) {
            if (look_.outline > 0) c_.stroke(style::ink, 2 * look_.outline);
        } else {
            c_.fill(fill);
        }
    }
    // A stroked part (arcs, stems, beams), `width` in unit coordinates.
    void line(const std::function<void()>& path, double width, const Paint& colour) {
        // The outline stroke is the line's width plus twice the look's outline, so it shows
        // `outline` beyond each side. Example: size 30 (half 15), width 0.22, outline 1.8 gives
        // 3.3 for the line and 6.9 for the outline under it.
        c_.newPath();
        path();
        if (pass_ == 0) {
            if (look_.outline > 0) c_.stroke(style::ink, len(width) + 2 * look_.outline);
        } else {
            c_.stroke(colour, len(width));
        }
    }
    // Details inside the silhouette, drawn over the fills only.
    void detail(const std::function<void()>& path, const Paint& fill) {
        // Details are skipped in pass 0, so they get no outline and, drawn in pass 1, land over
        // fills already drawn.
        if (pass_ == 0) return;
        c_.newPath();
        path();
        c_.fill(fill);
    }
    void detailLine(const std::function<void()>& path, double width, const Paint& colour) {
        if (pass_ == 0) return;
        c_.newPath();
        path();
        c_.stroke(colour, len(width));
    }

    // The glyph is called twice with the same pen. Every part must build the same path in both
    // passes, and all outlines are laid before any fill, so parts that touch merge into one
    // silhouette.
    void run(const std::function<void(Pen&)>& glyph) {
        for (pass_ = 0; pass_ < 2; ++pass_) glyph(*this);
    }

private:
    Canvas& c_;
    Pt at_;
    double half_;
    IconLook look_;
    int pass_ = 0;
};

// Converts unit pairs through p, so polygons mirror with the pen.
void poly(Pen& pen, std::initializer_list<std::pair<double, double>> pts) {
    std::vector<Pt> v;
    for (auto [x, y] : pts) v.push_back(pen.p(x, y));
    pen.canvas().polygon(v);
}

// min and fabs give a positive box even when mirroring swaps the corners' order.
void rrect(Pen& pen, double x0, double y0, double x1, double y1, double r) {
    Pt a = pen.p(x0, y0), b = pen.p(x1, y1);
    pen.canvas().roundedRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y), pen.len(r));
}

// Radius is scaled by len, which ignores the mirror.
void disc(Pen& pen, double x, double y, double r) { pen.canvas().circle(pen.p(x, y), pen.len(r)); }

// A vertical gradient between unit heights y0 and y1, lighter above and darker below. The base
// goes through tone, so flat icons keep the shading in their flat colour.
Paint shaded(const Pen& pen, RGBA base, double y0, double y1) {
    RGBA b = pen.tone(base);
    return Paint::vertical(pen.p(0, y0).y, pen.p(0, y1).y, b.lighter(0.18), b.darker(0.12));
}

// Each case lists its parts in drawing order within a pass; a part listed later fills over earlier
// ones.
void glyph(Pen& pen, Icon kind) {
    Canvas& c = pen.canvas();
    const RGBA white = style::white;
    switch (kind) {
    case Icon::home:
        pen.shape([&] { poly(pen, {{0, -0.86}, {0.92, -0.02}, {0.66, -0.02}, {0.66, 0.8}, {-0.66, 0.8}, {-0.66, -0.02}, {-0.92, -0.02}}); },
                  shaded(pen, white, -0.86, 0.8));
        pen.detail([&] { rrect(pen, -0.2, 0.22, 0.2, 0.8, 0.12); }, pen.hole());
        break;
    case Icon::restart:
        // An open arc, from -40 to 230 degrees, with an arrowhead drawn as a separate filled part.
        pen.line([&] { c.arc(pen.p(0, 0.05), pen.len(0.62), deg(-40), deg(230)); }, 0.3, pen.tone(white));
        pen.shape([&] { poly(pen, {{0.25, -0.62}, {0.9, -0.78}, {0.72, -0.12}}); }, pen.tone(white));
        break;
    case Icon::settings:
        pen.shape([&] {
            // Eight flat-topped teeth around a wheel.
            std::vector<Pt> pts;
            for (int i = 0; i < 8; ++i) {
                const double a = 2 * kPi * i / 8, w = 2 * kPi / 8;
                for (auto [da, r] : {std::pair{-0.5, 0.7}, {-0.26, 0.96}, {0.26, 0.96}, {0.5, 0.7}})
                    pts.push_back(pen.p(r * std::cos(a + da * w), r * std::sin(a + da * w)));
            }
            c.polygon(pts);
        }, shaded(pen, white, -0.95, 0.95));
        // The hub hole is a detail, so it sits over the wheel's fill without an outline.
        pen.detail([&] { disc(pen, 0, 0, 0.3); }, pen.hole());
        break;
    case Icon::leaderboard:
        pen.shape([&] { rrect(pen, -0.95, -0.05, -0.35, 0.8, 0.08); }, shaded(pen, white, -0.05, 0.8));
        pen.shape([&] { rrect(pen, -0.3, -0.5, 0.3, 0.8, 0.08); }, shaded(pen, white, -0.5, 0.8));
        pen.shape([&] { rrect(pen, 0.35, 0.15, 0.95, 0.8, 0.08); }, shaded(pen, white, 0.15, 0.8));
        // The small star sits above the middle bar, which is the tallest.
        pen.shape([&] { c.star(pen.p(0, -0.78), pen.len(0.26), pen.len(0.12), 5, 0, 0.2); }, pen.tone(style::gold));
        break;
    case Icon::star:
        pen.shape([&] { c.star(pen.p(0, 0.06), pen.len(0.98), pen.len(0.46), 5, 0, 0.28); }, shaded(pen, style::gold, -0.9, 0.9));
        break;
    case Icon::knife:
        // A broad kitchen knife, blade up-right, handle down-left.
        pen.shape([&] {
            c.newPath();
            c.moveTo(pen.p(-0.3, 0.12));
            c.lineTo(pen.p(0.42, -0.6));
            c.curveTo(pen.p(0.62, -0.8), pen.p(0.85, -0.92), pen.p(0.95, -0.95));
            c.curveTo(pen.p(0.92, -0.7), pen.p(0.75, -0.3), pen.p(0.38, 0.0));
            c.lineTo(pen.p(-0.08, 0.34));
            c.closePath();
        }, shaded(pen, style::steel, -0.95, 0.34));
        // The edge highlight is white in the natural look; flat icons use a mid steel so it still
        // shows against the flat blade.
        pen.detailLine([&] {
            c.moveTo(pen.p(-0.1, 0.1));
            c.lineTo(pen.p(0.6, -0.6));
        }, 0.06, pen.naturalOr(style::white, style::steelMid));
        // Bolster and handle come after the blade, so they fill over its lower end.
        pen.shape([&] { poly(pen, {{-0.46, 0.02}, {0.02, 0.5}, {-0.1, 0.62}, {-0.58, 0.14}}); }, pen.tone(style::steelDark));
        pen.shape([&] {
            c.newPath();
            c.moveTo(pen.p(-0.3, 0.44));
            c.lineTo(pen.p(-0.74, 0.9));
            c.curveTo(pen.p(-0.84, 0.98), pen.p(-0.98, 0.84), pen.p(-0.9, 0.74));
            c.lineTo(pen.p(-0.44, 0.3));
            c.closePath();
        }, pen.tone(style::leather));
        break;
    case Icon::share:
        pen.line([&] {
            c.moveTo(pen.p(0.55, -0.55));
            c.lineTo(pen.p(-0.5, 0));
            c.lineTo(pen.p(0.55, 0.55));
        }, 0.16, pen.tone(white));
        // x and y are captured by value for each disc's path.
        for (auto [x, y] : {std::pair{0.55, -0.55}, {-0.5, 0.0}, {0.55, 0.55}})
            pen.shape([&, x, y] { disc(pen, x, y, 0.3); }, pen.tone(white));
        break;
    case Icon::back:
        pen.shape([&] { poly(pen, {{-0.9, 0}, {-0.1, -0.78}, {-0.1, -0.34}, {0.85, -0.34}, {0.85, 0.34}, {-0.1, 0.34}, {-0.1, 0.78}}); },
                  shaded(pen, white, -0.78, 0.78));
        break;
    case Icon::next:
        pen.shape([&] { poly(pen, {{0.9, 0}, {0.1, -0.78}, {0.1, -0.34}, {-0.85, -0.34}, {-0.85, 0.34}, {0.1, 0.34}, {0.1, 0.78}}); },
                  shaded(pen, white, -0.78, 0.78));
        break;
    case Icon::pause:
        pen.shape([&] { rrect(pen, -0.66, -0.8, -0.16, 0.8, 0.14); }, shaded(pen, white, -0.8, 0.8));
        pen.shape([&] { rrect(pen, 0.16, -0.8, 0.66, 0.8, 0.14); }, shaded(pen, white, -0.8, 0.8));
        break;
    case Icon::close:
        pen.line([&] {
            c.moveTo(pen.p(-0.62, -0.62));
            c.lineTo(pen.p(0.62, 0.62));
            c.moveTo(pen.p(0.62, -0.62));
            c.lineTo(pen.p(-0.62, 0.62));
        }, 0.38, pen.tone(white));
        break;
    case Icon::play:
        pen.shape([&] {
            c.newPath();
            c.moveTo(pen.p(-0.45, -0.9));
            c.curveTo(pen.p(-0.6, -0.9), pen.p(-0.62, -0.8), pen.p(-0.62, -0.7));
            c.lineTo(pen.p(-0.62, 0.7));
            c.curveTo(pen.p(-0.62, 0.8), pen.p(-0.6, 0.9), pen.p(-0.45, 0.9));
            c.lineTo(pen.p(0.82, 0.12));
            c.curveTo(pen.p(0.92, 0.05), pen.p(0.92, -0.05), pen.p(0.82, -0.12));
            c.closePath();
        }, shaded(pen, white, -0.9, 0.9));
        break;
    case Icon::video:
        pen.shape([&] { rrect(pen, -0.95, -0.55, 0.38, 0.6, 0.2); }, shaded(pen, white, -0.55, 0.6));
        pen.shape([&] { poly(pen, {{0.3, -0.05}, {0.95, -0.48}, {0.95, 0.52}, {0.3, 0.1}}); }, pen.tone(white));
        // The lens dot is red in the natural look and the hole colour otherwise.
        pen.detail([&] { disc(pen, -0.58, -0.22, 0.12); }, pen.naturalOr(style::red, pen.hole()));
        break;
    case Icon::gift:
        pen.shape([&] { rrect(pen, -0.8, -0.18, 0.8, 0.9, 0.1); }, shaded(pen, style::red, -0.18, 0.9));
        pen.shape([&] { rrect(pen, -0.92, -0.45, 0.92, -0.1, 0.1); }, shaded(pen, style::red.lighter(0.1), -0.45, -0.1));
        // The vertical strap is a detail over both box parts; the bow loops are lines and get
        // outlines.
        pen.detail([&] { rrect(pen, -0.16, -0.45, 0.16, 0.9, 0.02); }, pen.tone(style::gold));
        pen.line([&] {
            c.moveTo(pen.p(0, -0.45));
            c.curveTo(pen.p(-0.2, -1.0), pen.p(-0.75, -0.9), pen.p(-0.45, -0.5));
            c.moveTo(pen.p(0, -0.45));
            c.curveTo(pen.p(0.2, -1.0), pen.p(0.75, -0.9), pen.p(0.45, -0.5));
        }, 0.16, pen.tone(style::gold));
        break;
    case Icon::heart:
        pen.shape([&] { c.heart(pen.p(0, 0.04), pen.len(1.9)); }, shaded(pen, style::red, -0.85, 0.9));
        // In a flat look the highlight's alpha is 0, so it draws nothing.
        pen.detail([&] { c.ellipse(pen.p(-0.45, -0.38), pen.len(0.2), pen.len(0.13)); }, style::white.withAlpha(pen.natural() ? 0.7 : 0.0));
        break;
    case Icon::heartBroken:
        pen.shape([&] {
            c.heart(pen.p(0, 0.04), pen.len(1.9));
        }, shaded(pen, style::red, -0.85, 0.9));
        // The crack is always ink, in either look.
        pen.detailLine([&] {
            c.moveTo(pen.p(0.02, -0.62));
            c.lineTo(pen.p(-0.18, -0.2));
            c.lineTo(pen.p(0.16, 0.12));
            c.lineTo(pen.p(-0.06, 0.5));
            c.lineTo(pen.p(0.02, 0.86));
        }, 0.14, style::ink);
        break;
    case Icon::chestnut: {
        // A glossy brown nut with a pointed tip and a pale base.
        auto body = [&] {
            c.newPath();
            c.moveTo(pen.p(0, -0.95));
            c.curveTo(pen.p(0.2, -0.75), pen.p(0.95, -0.45), pen.p(0.92, 0.2));
            c.curveTo(pen.p(0.9, 0.75), pen.p(0.45, 0.95), pen.p(0, 0.95));
            c.curveTo(pen.p(-0.45, 0.95), pen.p(-0.9, 0.75), pen.p(-0.92, 0.2));
            c.curveTo(pen.p(-0.95, -0.45), pen.p(-0.2, -0.75), pen.p(0, -0.95));
            c.closePath();
        };
        // Each stop goes through tone, so in a flat look all three stops are the flat colour and
        // the nut is filled in one colour.
        pen.shape(body, Paint::radial(pen.p(-0.3, -0.3), pen.len(1.4),
                                      {{0, pen.tone(hex(0xB0652E))}, {0.6, pen.tone(hex(0x7A3A17))}, {1, pen.tone(hex(0x4E220C))}}));
        pen.detail([&] {
            c.moveTo(pen.p(-0.88, 0.42));
            c.curveTo(pen.p(-0.4, 0.3), pen.p(0.4, 0.3), pen.p(0.88, 0.42));
            c.curveTo(pen.p(0.8, 0.82), pen.p(0.4, 0.95), pen.p(0, 0.95));
            c.curveTo(pen.p(-0.4, 0.95), pen.p(-0.8, 0.82), pen.p(-0.88, 0.42));
            c.closePath();
        }, pen.tone(hex(0xE9C79A)));
        // The shine is semi-transparent white in both looks.
        pen.detail([&] { c.ellipse(pen.p(-0.35, -0.25), pen.len(0.18), pen.len(0.3)); },
                   style::white.withAlpha(0.45));
        break;
    }
    case Icon::lock:
        // The shackle is an arc over the top half (180 to 360 degrees with y pointing down) plus
        // two straight legs, drawn before the body so the body covers the legs' lower ends.
        pen.line([&] { c.arc(pen.p(0, -0.25), pen.len(0.42), deg(180), deg(360)); }, 0.22, pen.tone(style::steelMid));
        pen.line([&] {
            c.moveTo(pen.p(-0.42, -0.25));
            c.lineTo(pen.p(-0.42, 0.0));
            c.moveTo(pen.p(0.42, -0.25));
            c.lineTo(pen.p(0.42, 0.0));
        }, 0.22, pen.tone(style::steelMid));
        pen.shape([&] { rrect(pen, -0.75, -0.1, 0.75, 0.92, 0.18); }, shaded(pen, style::gold, -0.1, 0.92));
        // The keyhole is a disc and a tapering slot in one path, filled in the hole colour.
        pen.detail([&] {
            disc(pen, 0, 0.3, 0.15);
            poly(pen, {{-0.08, 0.32}, {0.08, 0.32}, {0.12, 0.66}, {-0.12, 0.66}});
        }, pen.hole());
        break;
    case Icon::sound:
        pen.shape([&] { poly(pen, {{-0.92, -0.32}, {-0.5, -0.32}, {0.05, -0.8}, {0.05, 0.8}, {-0.5, 0.32}, {-0.92, 0.32}}); },
                  shaded(pen, white, -0.8, 0.8));
        // Two sound waves of the same angle, 0.42 and 0.78 from the speaker's front.
        pen.line([&] { c.arc(pen.p(0.05, 0), pen.len(0.42), deg(-45), deg(45)); }, 0.16, pen.tone(white));
        pen.line([&] { c.arc(pen.p(0.05, 0), pen.len(0.78), deg(-45), deg(45)); }, 0.16, pen.tone(white));
        break;
    case Icon::music:
        pen.line([&] {
            c.moveTo(pen.p(-0.28, 0.55));
            c.lineTo(pen.p(-0.28, -0.62));
            c.lineTo(pen.p(0.72, -0.86));
            c.lineTo(pen.p(0.72, 0.35));
        }, 0.17, pen.tone(white));
        pen.shape([&] { c.ellipse(pen.p(-0.52, 0.6), pen.len(0.34), pen.len(0.26)); }, pen.tone(white));
        pen.shape([&] { c.ellipse(pen.p(0.48, 0.4), pen.len(0.34), pen.len(0.26)); }, pen.tone(white));
        break;
    case Icon::vibrate:
        pen.shape([&] { rrect(pen, -0.42, -0.85, 0.42, 0.85, 0.16); }, shaded(pen, white, -0.85, 0.85));
        pen.detail([&] { rrect(pen, -0.28, -0.62, 0.28, 0.5, 0.06); }, pen.hole());
        // `side` is captured by value so each zigzag keeps its own side.
        for (int side : {-1, 1})
            pen.line([&, side] {
                c.moveTo(pen.p(side * 0.62, -0.45));
                c.lineTo(pen.p(side * 0.8, -0.22));
                c.lineTo(pen.p(side * 0.62, 0.0));
                c.lineTo(pen.p(side * 0.8, 0.22));
                c.lineTo(pen.p(side * 0.62, 0.45));
            }, 0.11, pen.tone(white));
        break;
    case Icon::like:
        pen.shape([&] { rrect(pen, -0.95, -0.1, -0.5, 0.85, 0.1); }, shaded(pen, white, -0.1, 0.85));
        pen.shape([&] {
            c.newPath();
            c.moveTo(pen.p(-0.4, -0.08));
            c.lineTo(pen.p(-0.12, -0.62));
            c.curveTo(pen.p(-0.05, -0.9), pen.p(0.28, -0.92), pen.p(0.24, -0.55));
            c.lineTo(pen.p(0.16, -0.18));
            c.lineTo(pen.p(0.72, -0.18));
            c.curveTo(pen.p(0.98, -0.18), pen.p(0.98, 0.1), pen.p(0.82, 0.16));
            c.curveTo(pen.p(0.95, 0.25), pen.p(0.92, 0.45), pen.p(0.76, 0.5));
            c.curveTo(pen.p(0.86, 0.62), pen.p(0.78, 0.85), pen.p(0.6, 0.85));
            c.lineTo(pen.p(-0.4, 0.85));
            c.closePath();
        }, shaded(pen, white, -0.9, 0.85));
        break;
    case Icon::chat:
        // Bubble and tail are built into one path, so they get one fill and one shared outline.
        pen.shape([&] {
            c.newPath();
            rrect(pen, -0.92, -0.78, 0.92, 0.5, 0.38);
            poly(pen, {{-0.5, 0.3}, {-0.1, 0.4}, {-0.62, 0.9}});
        }, shaded(pen, white, -0.78, 0.9));
        // Three dots at x -0.45, 0 and 0.45, captured by value.
        for (double x : {-0.45, 0.0, 0.45}) pen.detail([&, x] { disc(pen, x, -0.14, 0.12); }, pen.hole());
        break;
    case Icon::camera:
        pen.shape([&] { rrect(pen, -0.9, -0.8, 0.9, 0.8, 0.36); }, shaded(pen, white, -0.8, 0.8));
        pen.detail([&] { disc(pen, 0, 0.02, 0.42); }, pen.hole());
        pen.detail([&] { disc(pen, 0, 0.02, 0.24); }, pen.tone(white));
        pen.detail([&] { disc(pen, 0.52, -0.46, 0.1); }, pen.hole());
        break;
    case Icon::cup:
        // The handles are arcs on opposite halves, drawn before the bowl so the bowl covers their
        // inner ends.
        pen.line([&] { c.arc(pen.p(-0.62, -0.42), pen.len(0.28), deg(90), deg(270)); }, 0.14, pen.tone(style::goldDark));
        pen.line([&] { c.arc(pen.p(0.62, -0.42), pen.len(0.28), deg(-90), deg(90)); }, 0.14, pen.tone(style::goldDark));
        pen.shape([&] { rrect(pen, -0.55, 0.62, 0.55, 0.92, 0.08); }, shaded(pen, style::goldDark, 0.62, 0.92));
        pen.shape([&] { poly(pen, {{-0.14, 0.1}, {0.14, 0.1}, {0.2, 0.66}, {-0.2, 0.66}}); }, pen.tone(style::gold));
        pen.shape([&] {
            c.newPath();
            c.moveTo(pen.p(-0.68, -0.9));
            c.lineTo(pen.p(0.68, -0.9));
            c.curveTo(pen.p(0.68, -0.1), pen.p(0.35, 0.2), pen.p(0, 0.2));
            c.curveTo(pen.p(-0.35, 0.2), pen.p(-0.68, -0.1), pen.p(-0.68, -0.9));
            c.closePath();
        }, shaded(pen, style::gold, -0.9, 0.2));
        pen.detail([&] { c.star(pen.p(0, -0.42), pen.len(0.24), pen.len(0.11), 5, 0, 0.2); }, pen.tone(style::white));
        break;
    case Icon::skull:
        pen.shape([&] {
            c.newPath();
            c.moveTo(pen.p(-0.42, 0.92));
            c.lineTo(pen.p(-0.42, 0.6));
            c.curveTo(pen.p(-0.95, 0.45), pen.p(-0.95, -0.1), pen.p(-0.88, -0.3));
            c.curveTo(pen.p(-0.75, -0.95), pen.p(0.75, -0.95), pen.p(0.88, -0.3));
            c.curveTo(pen.p(0.95, -0.1), pen.p(0.95, 0.45), pen.p(0.42, 0.6));
            c.lineTo(pen.p(0.42, 0.92));
            c.closePath();
        }, shaded(pen, hex(0xF4EEDC), -0.9, 0.92));
        pen.detail([&] {
            c.ellipse(pen.p(-0.38, 0.02), pen.len(0.24), pen.len(0.28));
            c.ellipse(pen.p(0.38, 0.02), pen.len(0.24), pen.len(0.28));
            poly(pen, {{0, 0.3}, {0.12, 0.5}, {-0.12, 0.5}});
        }, pen.hole());
        pen.detailLine([&] {
            for (double x : {-0.14, 0.14}) {
                c.moveTo(pen.p(x, 0.68));
                c.lineTo(pen.p(x, 0.92));
            }
        }, 0.07, pen.hole());
        break;
    case Icon::grid:
        // Four squares of 0.8 centred at ±0.5, each with its own gradient.
        for (double x : {-0.5, 0.5})
            for (double y : {-0.5, 0.5})
                pen.shape([&, x, y] { rrect(pen, x - 0.4, y - 0.4, x + 0.4, y + 0.4, 0.14); }, shaded(pen, white, y - 0.4, y + 0.4));
        break;
    case Icon::flag:
        pen.line([&] {
            c.moveTo(pen.p(-0.62, 0.92));
            c.lineTo(pen.p(-0.62, -0.88));
        }, 0.15, pen.tone(style::steelMid));
        pen.shape([&] {
            c.newPath();
            c.moveTo(pen.p(-0.55, -0.85));
            c.curveTo(pen.p(-0.1, -1.0), pen.p(0.3, -0.6), pen.p(0.9, -0.78));
            c.lineTo(pen.p(0.9, 0.05));
            c.curveTo(pen.p(0.3, 0.22), pen.p(-0.1, -0.18), pen.p(-0.55, -0.04));
            c.closePath();
        }, shaded(pen, style::red, -0.9, 0.1));
        break;
    case Icon::check:
        pen.line([&] {
            c.moveTo(pen.p(-0.72, 0.02));
            c.lineTo(pen.p(-0.2, 0.55));
            c.lineTo(pen.p(0.78, -0.6));
        }, 0.34, pen.tone(style::green));
        break;
    case Icon::hand:
        // An open hand, thumb to the left (mirror for the other hand).
        for (auto [x, top] : {std::pair{-0.3, -0.72}, {0.02, -0.92}, {0.34, -0.82}, {0.62, -0.58}})
            pen.shape([&, x, top] { rrect(pen, x - 0.15, top, x + 0.15, 0.1, 0.15); }, pen.tone(hex(0xFFD2A8)));
        // The palm's top edge is at -0.1 and the fingers run down to 0.1, so the palm fill covers
        // the fingers' bases and the hand reads as one shape.
        pen.shape([&] {
            c.newPath();
            c.moveTo(pen.p(-0.45, -0.05));
            c.lineTo(pen.p(-0.8, -0.38));
            c.curveTo(pen.p(-0.98, -0.5), pen.p(-1.02, -0.2), pen.p(-0.9, -0.05));
            c.lineTo(pen.p(-0.5, 0.5));
            c.curveTo(pen.p(-0.4, 0.85), pen.p(-0.1, 0.95), pen.p(0.2, 0.95));
            c.curveTo(pen.p(0.6, 0.95), pen.p(0.78, 0.6), pen.p(0.78, 0.2));
            c.lineTo(pen.p(0.78, -0.1));
            c.lineTo(pen.p(-0.45, -0.1));
            c.closePath();
        }, shaded(pen, hex(0xFFD2A8), -0.4, 0.95));
        break;
    case Icon::clock:
        // The hands are detail lines in the hole colour over the white face.
        pen.shape([&] { disc(pen, 0, 0.05, 0.88); }, shaded(pen, white, -0.85, 0.95));
        pen.detailLine([&] {
            c.moveTo(pen.p(0, -0.5));
            c.lineTo(pen.p(0, 0.05));
            c.lineTo(pen.p(0.38, 0.28));
        }, 0.14, pen.hole());
        break;
    case Icon::plus:
        pen.line([&] {
            c.moveTo(pen.p(0, -0.7));
            c.lineTo(pen.p(0, 0.7));
            c.moveTo(pen.p(-0.7, 0));
            c.lineTo(pen.p(0.7, 0));
        }, 0.36, pen.tone(white));
        break;
    case Icon::fromStart:
        // Back to the beginning: a bar and two arrowheads pointing at it.
        pen.shape([&] { rrect(pen, -0.86, -0.7, -0.58, 0.7, 0.1); }, shaded(pen, white, -0.7, 0.7));
        // The two arrowheads overlap, so their outlines merge with the bar's into one silhouette.
        pen.shape([&] { poly(pen, {{-0.52, 0}, {0.16, -0.7}, {0.16, 0.7}}); }, shaded(pen, white, -0.7, 0.7));
        pen.shape([&] { poly(pen, {{0.1, 0}, {0.86, -0.7}, {0.86, 0.7}}); }, shaded(pen, white, -0.7, 0.7));
        break;
    }
}

} // namespace

void icon(Canvas& c, Icon kind, Pt at, double size, IconLook look) {
    // The pen is built for this call only and drawing runs inside scoped.
    c.scoped([&] {
        Pen pen(c, at, size, look);
        pen.run([&](Pen& p) { glyph(p, kind); });
    });
}

// ---- Decorations -----------------------------------------------------------------------------

void sunburst(Canvas& c, Pt at, double radius, int rays, RGBA colour) {
    // Each ray is a wedge from the centre spanning half of the angular step, so rays and gaps are
    // equal: 18 rays give 10-degree wedges every 20 degrees.
    c.newPath();
    for (int i = 0; i < rays; ++i) {
        double a0 = 2 * kPi * i / rays, a1 = a0 + kPi / rays;
        c.moveTo(at);
        c.arc(at, radius, a0, a1);
        c.closePath();
    }
    // Full colour at the centre, half alpha at 55% of the radius, clear at the rim.
    c.fill(Paint::radial(at, radius, {{0, colour}, {0.55, colour.withAlpha(colour.a * 0.5)}, {1, colour.withAlpha(0)}}));
}

void twinkle(Canvas& c, Pt at, double size, RGBA colour) {
    // A four-pointed star: each tip joins the next through a control point at ±k, 16% of the
    // radius from the centre, which pinches the sides. Size 52 gives r = 26 and k = 4.16.
    const double r = size / 2, k = r * 0.16;
    c.newPath();
    c.moveTo({at.x, at.y - r});
    c.quadTo({at.x + k, at.y - k}, {at.x + r, at.y});
    c.quadTo({at.x + k, at.y + k}, {at.x, at.y + r});
    c.quadTo({at.x - k, at.y + k}, {at.x - r, at.y});
    c.quadTo({at.x - k, at.y - k}, {at.x, at.y - r});
    c.closePath();
    c.fill(colour);
}

void glowDot(Canvas& c, Pt at, double radius, RGBA colour) {
    c.newPath();
    c.circle(at, radius);
    // Fades from the colour at the centre to 55% of its alpha at 35% of the radius and to clear at
    // the edge.
    c.fill(Paint::radial(at, radius, {{0, colour}, {0.35, colour.withAlpha(colour.a * 0.55)}, {1, colour.withAlpha(0)}}));
}

} // namespace art::ui
