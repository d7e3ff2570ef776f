/*
 * Wraps one cairo context in drawing helpers for generated art. Path builders only append segments
 * or closed sub-paths; painters turn a Paint into a fresh cairo pattern, set it as the source and
 * then fill, stroke, clip or paint, consuming the path unless the name ends in Preserve. Effects
 * take a Shape callback and run it again into a separate device-sized A8 mask, which is blurred
 * with three box passes and then painted through in device space. Text calls pick the font inside
 * save/restore, and Rand gives a repeatable stream of numbers from a seed.
 */
#include "Canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace art {

// ---- Paint ---------------------------------------------------------------------------------

Paint::Paint(RGBA color) : kind_(Kind::solid), color_(color) {}

// The default constructor is private, so factories start from a solid default and overwrite kind,
// end points and stops; stop offsets run from 0 at from to 1 at to.
Paint Paint::linear(Pt from, Pt to, std::vector<Stop> stops) {
    Paint p;
    p.kind_ = Kind::linear;
    p.p0_ = from;
    p.p1_ = to;
    p.stops_ = std::move(stops);
    return p;
}

Paint Paint::radial(Pt centre, double radius, std::vector<Stop> stops) {
    // One-circle form: the inner circle is a point at the same centre, so offset 0 is the centre
    // and offset 1 lies on the radius.
    return radial(centre, 0, centre, radius, std::move(stops));
}

Paint Paint::radial(Pt innerCentre, double innerRadius, Pt outerCentre, double outerRadius,
                    std::vector<Stop> stops) {
    Paint p;
    p.kind_ = Kind::radial;
    p.p0_ = innerCentre;
    p.r0_ = innerRadius;
    p.p1_ = outerCentre;
    p.r1_ = outerRadius;
    p.stops_ = std::move(stops);
    return p;
}

Paint Paint::vertical(double y0, double y1, std::vector<Stop> stops) {
    // Both ends share x = 0, and a linear gradient varies only along the from-to direction, so
    // colour depends on y alone, offset 0 at y0 and 1 at y1.
    return linear({0, y0}, {0, y1}, std::move(stops));
}

Paint Paint::vertical(double y0, double y1, RGBA top, RGBA bottom) {
    // Two stops: the top colour at offset 0 and the bottom colour at offset 1.
    return vertical(y0, y1, {{0, top}, {1, bottom}});
}

Paint Paint::horizontal(double x0, double x1, std::vector<Stop> stops) {
    // Both ends sit at y = 0, so colour depends only on x.
    return linear({x0, 0}, {x1, 0}, std::move(stops));
}

// Returns a new pattern holding one reference, which the caller must destroy; solid paints return
// early with no stops and no extend mode.
cairo_pattern_t* Paint::make() const {
    cairo_pattern_t* pat = nullptr;
    switch (kind_) {
    case Kind::solid:
        return cairo_pattern_create_rgba(color_.r, color_.g, color_.b, color_.a);
    case Kind::linear:
        pat = cairo_pattern_create_linear(p0_.x, p0_.y, p1_.x, p1_.y);
        break;
    case Kind::radial:
        pat = cairo_pattern_create_radial(p0_.x, p0_.y, r0_, p1_.x, p1_.y, r1_);
        break;
    }
    for (const Stop& s : stops_)
        cairo_pattern_add_color_stop_rgba(pat, s.offset, s.color.r, s.color.g, s.color.b, s.color.a);
    // PAD continues the end colours past the gradient's range: for vertical(10, 30, top, bottom),
    // everything above y = 10 is plain top colour and everything below y = 30 plain bottom colour,
    // not transparent.
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    return pat;
}

// ---- Canvas --------------------------------------------------------------------------------

Canvas::Canvas(cairo_t* cr, double width, double height, double pixelsPerPoint)
    : cr_(cr), width_(width), height_(height), ppp_(pixelsPerPoint) {
    // Round joins and caps are set once when the canvas is made and are not changed elsewhere
    // here, so they hold for every stroke and text outline.
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

void Canvas::save() { cairo_save(cr_); }
void Canvas::restore() { cairo_restore(cr_); }
void Canvas::translate(double dx, double dy) { cairo_translate(cr_, dx, dy); }
void Canvas::rotate(double radians) { cairo_rotate(cr_, radians); }
void Canvas::scale(double sx, double sy) { cairo_scale(cr_, sx, sy); }

// The body may use its own save/restore pairs as long as they balance, since this pair wraps them.
void Canvas::scoped(const std::function<void()>& body) {
    cairo_save(cr_);
    body();
    cairo_restore(cr_);
}

void Canvas::newPath() { cairo_new_path(cr_); }
void Canvas::moveTo(Pt p) { cairo_move_to(cr_, p.x, p.y); }
void Canvas::lineTo(Pt p) { cairo_line_to(cr_, p.x, p.y); }
void Canvas::curveTo(Pt c1, Pt c2, Pt p) { cairo_curve_to(cr_, c1.x, c1.y, c2.x, c2.y, p.x, p.y); }

void Canvas::quadTo(Pt c, Pt p) {
    double x0 = 0, y0 = 0;
    // Needs a current point to start from; cairo reports (0, 0) when there is none.
    cairo_get_current_point(cr_, &x0, &y0);
    // A quadratic becomes an exact cubic by putting each cubic control two thirds of the way from
    // its end point toward c; from (0,0) with c = (3,3) and p = (6,0) the controls are (2,2) and
    // (4,2).
    cairo_curve_to(cr_, x0 + 2.0 / 3.0 * (c.x - x0), y0 + 2.0 / 3.0 * (c.y - y0), p.x + 2.0 / 3.0 * (c.x - p.x),
                   p.y + 2.0 / 3.0 * (c.y - p.y), p.x, p.y);
}

void Canvas::closePath() { cairo_close_path(cr_); }

void Canvas::arc(Pt centre, double radius, double fromRadians, double toRadians) {
    cairo_arc(cr_, centre.x, centre.y, radius, fromRadians, toRadians);
}

void Canvas::arcNegative(Pt centre, double radius, double fromRadians, double toRadians) {
    cairo_arc_negative(cr_, centre.x, centre.y, radius, fromRadians, toRadians);
}

void Canvas::rect(double x, double y, double w, double h) { cairo_rectangle(cr_, x, y, w, h); }

void Canvas::roundedRect(double x, double y, double w, double h, double radius) {
    // The radius is clamped to [0, half the shorter side]; w = 10, h = 4, radius 5 gives r = 2, so
    // the short ends become full semicircles.
    double r = std::max(0.0, std::min({radius, w / 2, h / 2}));
    // A new sub-path stops the first arc from being joined by a line to whatever current point
    // came before.
    cairo_new_sub_path(cr_);
    // Corners go clockwise on screen with y down: top-right, bottom-right, bottom-left, top-left;
    // each later arc adds the straight side leading to it and the close adds the top side.
    cairo_arc(cr_, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr_, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr_, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr_);
}

void Canvas::circle(Pt centre, double radius) {
    // Same sub-path rule as roundedRect, so a circle added after other pieces stays its own closed
    // loop.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, centre.x, centre.y, radius, 0, 2 * kPi);
    cairo_close_path(cr_);
}

void Canvas::ellipse(Pt centre, double rx, double ry) {
    // A zero or negative radius adds nothing, as scaling the matrix by 0 would make it
    // non-invertible.
    if (rx <= 0 || ry <= 0)
        return;
    // The scale maps a unit circle onto the ellipse; restore undoes only the transform, and the
    // path built under it stays in place.
    cairo_save(cr_);
    cairo_translate(cr_, centre.x, centre.y);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr_);
    cairo_restore(cr_);
}

void Canvas::polygon(const std::vector<Pt>& points) {
    // An empty list adds nothing; a single point gives just a move and a close.
    if (points.empty())
        return;
    cairo_new_sub_path(cr_);
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr_, points[i].x, points[i].y);
    cairo_close_path(cr_);
}

void Canvas::smoothPolygon(const std::vector<Pt>& p, double tension) {
    const size_t n = p.size();
    // With fewer than 3 points there are no neighbours to take tangents from, so straight edges
    // are used.
    if (n < 3) {
        polygon(p);
        return;
    }
    // Each control lies tension/3 along the chord between the neighbours of its end point; the
    // default 0.5 gives k = 1/6. For p0 = (0,0), p1 = (6,0), p2 = (12,6): c1 = (6 + 12/6, 0 + 6/6)
    // = (8, 1).
    const double k = tension / 3.0;
    cairo_new_sub_path(cr_);
    cairo_move_to(cr_, p[0].x, p[0].y);
    // n segments are drawn, the last from p[n-1] back to p[0] using wrapped neighbours, so the
    // close only ends the sub-path at its start.
    for (size_t i = 0; i < n; ++i) {
        const Pt& p0 = p[(i + n - 1) % n];
        const Pt& p1 = p[i];
        const Pt& p2 = p[(i + 1) % n];
        const Pt& p3 = p[(i + 2) % n];
        Pt c1{p1.x + (p2.x - p0.x) * k, p1.y + (p2.y - p0.y) * k};
        Pt c2{p2.x - (p3.x - p1.x) * k, p2.y - (p3.y - p1.y) * k};
        cairo_curve_to(cr_, c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
    }
    cairo_close_path(cr_);
}

void Canvas::star(Pt c, double outer, double inner, int points, double rotationRadians, double roundness) {
    std::vector<Pt> pts;
    // Vertices alternate outer and inner radius, 2 * points of them, stepping pi / points; i = 0
    // lies at -pi/2, straight up with y down. Five points step 36 degrees; a points value of 0 or
    // less gives no vertices, and polygon then adds nothing.
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2 == 0) ? outer : inner;
        double a = -kPi / 2 + rotationRadians + i * kPi / points;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    // Zero or negative roundness keeps sharp corners through polygon.
    if (roundness <= 0) {
        polygon(pts);
        return;
    }
    // Round each tip: cut the corner and join with a curve through the tip.
    const size_t n = pts.size();
    cairo_new_sub_path(cr_);
    for (size_t i = 0; i < n; ++i) {
        const Pt& prev = pts[(i + n - 1) % n];
        const Pt& cur = pts[i];
        const Pt& next = pts[(i + 1) % n];
        // a and b lie roundness/2 of the way from the corner toward each neighbour, inner corners
        // included; with roundness 1 they are the edge midpoints and the outline is all curves.
        Pt a{cur.x + (prev.x - cur.x) * roundness * 0.5, cur.y + (prev.y - cur.y) * roundness * 0.5};
        Pt b{cur.x + (next.x - cur.x) * roundness * 0.5, cur.y + (next.y - cur.y) * roundness * 0.5};
        // The first cut point starts the sub-path; later ones are reached by straight lines along
        // the edges.
        if (i == 0)
            cairo_move_to(cr_, a.x, a.y);
        else
            cairo_line_to(cr_, a.x, a.y);
        // Both controls sit on the corner, so the curve bends toward it without reaching it.
        cairo_curve_to(cr_, cur.x, cur.y, cur.x, cur.y, b.x, b.y);
    }
    cairo_close_path(cr_);
}

void Canvas::heart(Pt c, double w) {
    // Height is 0.9 of the width; the outline starts at the bottom point c.y + h/2 and runs four
    // cubics (left lower side, left lobe into the notch at top + 0.2h, right lobe, right lower
    // side), mirrored about c.x.
    const double h = w * 0.9;
    const double top = c.y - h / 2;
    cairo_new_sub_path(cr_);
    cairo_move_to(cr_, c.x, c.y + h / 2);
    cairo_curve_to(cr_, c.x - w * 0.15, c.y + h * 0.3, c.x - w / 2, c.y + h * 0.1, c.x - w / 2, top + h * 0.28);
    cairo_curve_to(cr_, c.x - w / 2, top - h * 0.02, c.x - w * 0.08, top - h * 0.06, c.x, top + h * 0.2);
    cairo_curve_to(cr_, c.x + w * 0.08, top - h * 0.06, c.x + w / 2, top - h * 0.02, c.x + w / 2, top + h * 0.28);
    cairo_curve_to(cr_, c.x + w / 2, c.y + h * 0.1, c.x + w * 0.15, c.y + h * 0.3, c.x, c.y + h / 2);
    cairo_close_path(cr_);
}

void Canvas::bolt(double x, double y, double w, double h) {
    // Seven vertices at fixed fractions of the box, so the bolt stretches with w and h.
    polygon({{x + w * 0.62, y},
             {x + w * 0.08, y + h * 0.56},
             {x + w * 0.45, y + h * 0.56},
             {x + w * 0.30, y + h},
             {x + w * 0.92, y + h * 0.40},
             {x + w * 0.55, y + h * 0.40},
             {x + w * 0.78, y}});
}

void Canvas::applySource(const Paint& paint) {
    // cairo_set_source takes its own reference, so the pattern made here is released at once and
    // lives on only as the source.
    cairo_pattern_t* pat = paint.make();
    cairo_set_source(cr_, pat);
    cairo_pattern_destroy(pat);
}

void Canvas::fill(const Paint& paint) {
    applySource(paint);
    cairo_fill(cr_);
}

void Canvas::fillPreserve(const Paint& paint) {
    applySource(paint);
    cairo_fill_preserve(cr_);
}

void Canvas::stroke(const Paint& paint, double width) {
    applySource(paint);
    // The width stays set on the context after the call and is read at the current transform.
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::strokePreserve(const Paint& paint, double width) {
    applySource(paint);
    cairo_set_line_width(cr_, width);
    cairo_stroke_preserve(cr_);
}

void Canvas::clip() { cairo_clip(cr_); }
void Canvas::clipPreserve() { cairo_clip_preserve(cr_); }

void Canvas::paintAll(const Paint& paint, double alpha) {
    applySource(paint);
    // Covers the whole current clip with the source, scaled by alpha, leaving the path untouched.
    cairo_paint_with_alpha(cr_, alpha);
}

void Canvas::fillOutlined(const Paint& paint, double outlineWidth, RGBA outline) {
    // fillPreserve keeps the path so the outline traces the same edge; the stroke is centred on
    // the edge, so its inner half lies over the fill's border.
    fillPreserve(paint);
    stroke(outline, outlineWidth);
}

namespace {

// Three box blurs in a row approximate a gaussian; works on an A8 surface in place.
void boxBlurA8(cairo_surface_t* s, int radius) {
    // A radius of 0 or less leaves the mask as it is. Flushing before reading raw bytes and
    // marking dirty afterwards keep cairo's view of the surface in step with the edits.
    if (radius <= 0)
        return;
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s);
    const int h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    // One scratch buffer long enough for a row or a column serves both directions; results go
    // there first because the sliding sum still reads unblurred pixels behind and ahead.
    std::vector<unsigned char> tmp(size_t(std::max(w, h)));
    // The window is 2 * radius + 1 pixels; samples past an edge are clamped to the edge pixel.
    const int win = radius * 2 + 1;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            unsigned char* row = data + size_t(y) * stride;
            int sum = 0;
            // The sum starts as the window around x = 0; each step then adds the pixel entering on
            // the right and drops the one leaving on the left. With radius 1, the row 0, 255, 0
            // has a sum of 255 at every x and becomes 85, 85, 85 after the truncating division by
            // 3.
            for (int i = -radius; i <= radius; ++i)
                sum += row[std::clamp(i, 0, w - 1)];
            for (int x = 0; x < w; ++x) {
                tmp[size_t(x)] = static_cast<unsigned char>(sum / win);
                sum += row[std::min(x + radius + 1, w - 1)] - row[std::max(x - radius, 0)];
            }
            // Only the first w bytes of each row are written; stride padding is left alone.
            std::memcpy(row, tmp.data(), size_t(w));
        }
        // The same sliding sum runs down each column, stepping by stride between pixels.
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += data[size_t(std::clamp(i, 0, h - 1)) * stride + x];
            for (int y = 0; y < h; ++y) {
                tmp[size_t(y)] = static_cast<unsigned char>(sum / win);
                sum += data[size_t(std::min(y + radius + 1, h - 1)) * stride + x] -
                       data[size_t(std::max(y - radius, 0)) * stride + x];
            }
            for (int y = 0; y < h; ++y)
                data[size_t(y) * stride + x] = tmp[size_t(y)];
        }
    }
    cairo_surface_mark_dirty(s);
}

} // namespace

void Canvas::maskBlurred(const Shape& shape, double dx, double dy, double blur, RGBA color, bool inverse) {
    // Draw the silhouette into a device-sized alpha surface with the same transform, blur it,
    // then use it as a mask over the real surface.
    cairo_surface_t* target = cairo_get_target(cr_);
    // The mask takes the target's image size, so it matches the target pixel for pixel in device
    // space.
    const int pw = cairo_image_surface_get_width(target);
    const int ph = cairo_image_surface_get_height(target);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, pw, ph);
    cairo_t* mcr = cairo_create(mask);
    cairo_matrix_t m;
    // cairo_matrix_multiply applies its first operand and then its second, so the offset is added
    // after the canvas transform, in device pixels: dx and dy are points times pixelsPerPoint and
    // do not rotate or scale with the canvas.
    cairo_get_matrix(cr_, &m);
    cairo_matrix_t shifted;
    cairo_matrix_init_translate(&shifted, dx * ppp_, dy * ppp_);
    cairo_matrix_multiply(&m, &m, &shifted);
    cairo_set_matrix(mcr, &m);
    // Swapping cr_ lets the shape callback use the ordinary path methods while they draw into the
    // mask; cr_ is put back before anything touches the real context again.
    cairo_t* saved = cr_;
    cr_ = mcr;
    cairo_new_path(cr_);
    shape();
    cr_ = saved;
    // An opaque fill makes the silhouette 255 in the mask and leaves the rest 0.
    cairo_set_source_rgba(mcr, 0, 0, 0, 1);
    cairo_fill(mcr);
    cairo_destroy(mcr);
    // Blur in points becomes a pixel radius divided by 1.7 for each of the three passes: blur 6 at
    // 2 pixels per point gives lround(7.06) = 7.
    boxBlurA8(mask, int(std::lround(blur * ppp_ / 1.7)));
    // Inversion flips every byte, stride padding included: outside the shape turns opaque and the
    // blurred edge fades inward, which innerShade confines with a clip.
    if (inverse) {
        cairo_surface_flush(mask);
        unsigned char* d = cairo_image_surface_get_data(mask);
        const size_t bytes = size_t(cairo_image_surface_get_stride(mask)) * size_t(ph);
        for (size_t i = 0; i < bytes; ++i)
            d[i] = static_cast<unsigned char>(255 - d[i]);
        cairo_surface_mark_dirty(mask);
    }
    cairo_save(cr_);
    // The identity matrix puts mask pixel (0,0) on device pixel (0,0); restore brings back the
    // caller's transform. Any clip the caller set still limits what gets painted.
    cairo_identity_matrix(cr_);
    cairo_set_source_rgba(cr_, color.r, color.g, color.b, color.a);
    // At each pixel the colour's alpha is multiplied by the mask value.
    cairo_mask_surface(cr_, mask, 0, 0);
    cairo_restore(cr_);
    cairo_surface_destroy(mask);
}

void Canvas::shadow(const Shape& shape, double dx, double dy, double blur, RGBA color) {
    // The real context ends with an empty path; the shape itself is built only on the mask
    // context. Draw this before the shape so the shape covers it.
    cairo_new_path(cr_);
    maskBlurred(shape, dx, dy, blur, color, false);
}

void Canvas::glow(const Shape& shape, double blur, RGBA color) {
    cairo_new_path(cr_);
    // With no offset, the blurred silhouette spreads evenly around the shape.
    maskBlurred(shape, 0, 0, blur, color, false);
}

void Canvas::innerShade(const Shape& shape, double blur, RGBA color) {
    // The shape is built on the real context and clipped to first, so the inverted mask shows only
    // inside it, darkest near the edge; restore drops the clip.
    cairo_save(cr_);
    cairo_new_path(cr_);
    shape();
    cairo_clip(cr_);
    maskBlurred(shape, 0, 0, blur, color, true);
    cairo_restore(cr_);
}

void Canvas::highlight(const Shape& shape, double x, double y, double w, double h, double alpha,
                       double heightFraction) {
    // Clipping to the shape keeps the highlight inside its outline wherever the rounded box pokes
    // past it.
    cairo_save(cr_);
    cairo_new_path(cr_);
    shape();
    cairo_clip(cr_);
    // The inset is 6% of the shorter side. For w = 40, h = 20 and heightFraction 0.5: inset 1.2,
    // hh 10, a box at (x + 1.2, y + 0.84) of 37.6 by 10 with corner radius min(10, 18.8) * 0.9 =
    // 9.
    const double inset = std::min(w, h) * 0.06;
    const double hh = h * heightFraction;
    cairo_new_path(cr_);
    roundedRect(x + inset, y + inset * 0.7, w - 2 * inset, hh, std::min(hh, w / 2 - inset) * 0.9);
    // White fades from alpha at y to 15% of it at y + inset + hh, just below the box's bottom
    // edge.
    fill(Paint::vertical(y, y + inset + hh,
                         {{0, style::white.withAlpha(alpha)}, {1, style::white.withAlpha(alpha * 0.15)}}));
    cairo_restore(cr_);
}

void Canvas::glossy(const Shape& shape, RGBA base, double x, double y, double w, double h, double outlineWidth) {
    // The shape runs again before each painter because fill and stroke consume the path.
    cairo_new_path(cr_);
    shape();
    // Stops: lighter base at the top, plain base at 55% of the box height, darker base at the
    // bottom.
    fill(Paint::vertical(y, y + h,
                         {{0, base.lighter(style::glossTop)}, {0.55, base}, {1, base.darker(style::glossBottom)}}));
    highlight(shape, x, y, w, h);
    // An outline width of 0 or less skips the outline.
    if (outlineWidth > 0) {
        cairo_new_path(cr_);
        shape();
        stroke(style::ink, outlineWidth);
    }
}

void Canvas::selectFont(const TextStyle& ts) {
    // Uses cairo's toy font API, choosing family, slant and weight on every call.
    cairo_select_font_face(cr_, ts.family, ts.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           ts.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, ts.size);
}

void Canvas::text(const std::string& utf8, Pt at, const TextStyle& ts) {
    cairo_save(cr_);
    // Everything runs inside save/restore, so font, source and line width changes end with the
    // call.
    selectFont(ts);
    cairo_text_extents_t ext;
    // ext is the ink box of the string; cap measures a capital H, whose height sets the vertical
    // placement.
    cairo_text_extents(cr_, utf8.c_str(), &ext);
    cairo_text_extents_t cap;
    cairo_text_extents(cr_, "H", &cap);
    // Subtracting x_bearing puts the left of the ink, not the pen origin, at at.x; centre and
    // right alignment also subtract half or all of the ink width.
    double x = at.x - ext.x_bearing;
    if (ts.align == Align::center)
        x = at.x - ext.x_bearing - ext.width / 2;
    else if (ts.align == Align::right)
        x = at.x - ext.x_bearing - ext.width;
    // The baseline goes half a capital height below at.y, centring capitals on it: if H measures
    // 17 high, the baseline is at at.y + 8.5.
    const double y = at.y + cap.height / 2;
    // Rebuilds the text path at an offset each time, because each painter below consumes it.
    auto path = [&](double ox, double oy) {
        cairo_new_path(cr_);
        cairo_move_to(cr_, x + ox, y + oy);
        cairo_text_path(cr_, utf8.c_str());
    };
    // The drop is the outline colour, filled and also stroked when there is an outline, shifted
    // down by shadowDy; zero or negative draws none.
    if (ts.shadowDy > 0) {
        path(0, ts.shadowDy);
        fillPreserve(ts.outline);
        if (ts.outlineWidth > 0)
            stroke(ts.outline, ts.outlineWidth);
    }
    // The outline goes first and the fill on top, so the fill covers the stroke's inner half and
    // only the outer half shows.
    if (ts.outlineWidth > 0) {
        path(0, 0);
        stroke(ts.outline, ts.outlineWidth);
    }
    path(0, 0);
    fill(ts.color);
    cairo_restore(cr_);
}

double Canvas::textWidth(const std::string& utf8, const TextStyle& ts) {
    cairo_save(cr_);
    selectFont(ts);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, utf8.c_str(), &ext);
    cairo_restore(cr_);
    // Returns the pen advance, which counts side bearings, not the ink width text() aligns by, so
    // the two can differ.
    return ext.x_advance;
}

// ---- Rand ----------------------------------------------------------------------------------

uint64_t Rand::next() {
    // splitmix64
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    // Each call adds a fixed increment to the state, then scrambles the sum with two
    // xor-shift-multiply rounds and a final xor-shift; equal seeds give equal sequences.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits of a draw and scales them into [0, 1), so the result lies in [lo, hi).
double Rand::uniform(double lo, double hi) { return lo + (hi - lo) * double(next() >> 11) * (1.0 / 9007199254740992.0); }

int Rand::range(int lo, int hiInclusive) {
    // Both bounds are inclusive: range(1, 6) returns 1 + next() % 6, one of 1 to 6.
    return lo + int(next() % uint64_t(hiInclusive - lo + 1));
}

} // namespace art
