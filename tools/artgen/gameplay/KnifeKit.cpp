/*
 * Paints one knife image from a KnifeShape's integer blade and hilt polygons, its guard and pommel
 * heights, and a Look of materials, flags and callbacks. paintKnife flips the canvas so y grows
 * upward from the bottom row. It then builds a Ctx holding the canvas, the float polygons, their
 * vertical extents and a derived neck joining blade to hilt. It layers, in order: glow, the under
 * callback, one shared outline, material fills, blade shading, hilt bands and highlight, a thin
 * hilt outline and the motif callback. Ctx's helpers give those callbacks material fills, clips
 * and small ornaments in the same y-up space.
 */
#include "KnifeKit.h"

#include <algorithm>
#include <cmath>

namespace art::knife {

namespace {

constexpr double kOutline = 2.2;

std::vector<Pt> toPts(const std::vector<IPt>& in) {
    std::vector<Pt> out;
    for (const IPt& p : in)
        out.push_back({double(p.x), double(p.y)});
    return out;
}

// x of the polygon's edges crossing height y, sorted.
std::vector<double> crossings(const std::vector<Pt>& poly, double y) {
    std::vector<double> xs;
    // The half-open test (one end at or below y, the other above) counts a vertex lying exactly at
    // y only once. Horizontal edges never pass, so the division never sees b.y == a.y. For a
    // square from 0 to 10 and y = 5, the result is {0, 10}.
    for (size_t i = 0; i < poly.size(); ++i) {
        Pt a = poly[i], b = poly[(i + 1) % poly.size()];
        if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y))
            xs.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

Paint across(double x0, double x1, std::vector<Paint::Stop> stops) { return Paint::horizontal(x0, x1, std::move(stops)); }

} // namespace

std::pair<double, double> Ctx::bladeSpan(double y) const {
    // Only the outermost crossings are used, so a notch in a concave blade is spanned over. When y
    // misses the blade, the result is zero width at cx.
    auto xs = crossings(blade, y);
    if (xs.empty())
        return {cx, cx};
    return {xs.front(), xs.back()};
}

// x0..x1 is the gradient's horizontal range, and y0..y1 bounds the crystal, wood and wrap
// patterns. Each clip rebuilds the shape. Kind::none clears the path and paints nothing.
void Ctx::fillMat(const Canvas::Shape& s, const Mat& m, double x0, double x1, double y0, double y1) const {
    const RGBA b = m.base;
    c.newPath();
    s();
    switch (m.kind) {
    case Kind::none:
        c.newPath();
        return;
    case Kind::metal:
        // The stops jump between 0.49 and 0.51, drawing a sharp bevel line down the middle between
        // the light left and the dark right.
        c.fill(across(x0, x1,
                      {{0, b.lighter(0.6)}, {0.3, b.lighter(0.2)}, {0.49, b}, {0.51, b.darker(0.14)}, {1, b.darker(0.32)}}));
        break;
    case Kind::plain:
        c.fill(across(x0, x1, {{0, b.lighter(0.3)}, {0.45, b}, {1, b.darker(0.28)}}));
        break;
    case Kind::bone:
        c.fill(across(x0, x1, {{0, b.lighter(0.4)}, {0.5, b}, {1, m.accent}}));
        break;
    case Kind::crystal: {
        c.fill(across(x0, x1, {{0, b.lighter(0.45)}, {0.5, b}, {1, b.darker(0.25)}}));
        // Facets: bright and dark triangles fanning from the centre line.
        c.save();
        c.newPath();
        s();
        c.clip();
        const double mid = (x0 + x1) / 2;
        const double step = 16;
        int i = 0;
        // Rows are 16 units tall, going up from y0. The left triangle points from just outside x0
        // to the centre line, the right from the centre line outward, and row parity alternates
        // their strength.
        for (double y = y0; y < y1; y += step, ++i) {
            c.newPath();
            c.polygon({{mid, y + step / 2}, {x0 - 2, y}, {x0 - 2, y + step}});
            c.fill(b.lighter(i % 2 ? 0.55 : 0.25).withAlpha(0.55));
            c.newPath();
            c.polygon({{mid, y}, {x1 + 2, y + step / 2}, {mid, y + step}});
            c.fill(b.darker(i % 2 ? 0.22 : 0.08).withAlpha(0.5));
        }
        c.newPath();
        c.moveTo({mid, y0});
        c.lineTo({mid, y1});
        c.stroke(style::white.withAlpha(0.6), 0.8);
        c.restore();
        break;
    }
    case Kind::glow:
        c.fill(across(x0, x1, {{0, b}, {0.3, b.lighter(0.45)}, {0.5, m.accent}, {0.7, b.lighter(0.45)}, {1, b}}));
        break;
    case Kind::wood: {
        c.fill(across(x0, x1, {{0, b.lighter(0.28)}, {0.45, b}, {1, b.darker(0.3)}}));
        c.save();
        c.newPath();
        s();
        c.clip();
        // The seed mixes the Ctx seed with x0 and y0, so separate wooden parts get different but
        // repeatable grain.
        Rand r(uint64_t(seed) * 7919 + uint64_t(x0 * 13 + y0));
        // Grain lines sit every 3.5 units. Each is a sine wave with a random amplitude from 0.5 to
        // 1.4 and a random phase, sampled every 4 units of y.
        for (double x = x0 + 2.5; x < x1 - 1; x += 3.5) {
            c.newPath();
            c.moveTo({x, y0});
            const double a = r.uniform(0.5, 1.4), ph = r.uniform(0, 6);
            for (double y = y0; y <= y1; y += 4)
                c.lineTo({x + a * std::sin(y * 0.22 + ph), y});
            c.stroke(m.accent.withAlpha(0.35), 0.7);
        }
        c.restore();
        break;
    }
    case Kind::wrap: {
        c.fill(across(x0, x1, {{0, b.lighter(0.3)}, {0.45, b}, {1, b.darker(0.3)}}));
        c.save();
        c.newPath();
        s();
        c.clip();
        // Bands 3.2 thick repeat every 7 units, each rising 0.55 of the width across. Starting a
        // full width below y0 and ending 8 past y1 lets the slanted bands cover the corners at
        // both ends.
        for (double y = y0 - (x1 - x0); y < y1 + 8; y += 7) {
            c.newPath();
            c.polygon({{x0 - 1, y}, {x1 + 1, y + (x1 - x0) * 0.55}, {x1 + 1, y + (x1 - x0) * 0.55 + 3.2}, {x0 - 1, y + 3.2}});
            c.fill(across(x0, x1, {{0, m.accent.lighter(0.3)}, {0.5, m.accent}, {1, m.accent.darker(0.3)}}));
            c.newPath();
            c.moveTo({x0 - 1, y});
            c.lineTo({x1 + 1, y + (x1 - x0) * 0.55});
            c.stroke(style::ink.withAlpha(0.45), 0.6);
        }
        c.restore();
        break;
    }
    }
}

// The stroke is twice kOutline wide, and fillMat then covers its inner half, leaving a
// kOutline-wide line outside the shape. With Kind::none, the whole stroke stays visible.
void Ctx::part(const Canvas::Shape& s, const Mat& m, double x0, double x1, double y0, double y1) const {
    c.newPath();
    s();
    c.stroke(style::ink, kOutline * 2);
    fillMat(s, m, x0, x1, y0, y1);
}

void Ctx::gem(Pt p, double r, RGBA color) const {
    c.newPath();
    c.circle(p, r);
    c.strokePreserve(style::ink, 1.6);
    // In paintKnife's flipped space y grows upward, so offsets such as p.y + r * 0.35 put the
    // light above centre.
    c.fill(Paint::radial({p.x - r * 0.3, p.y + r * 0.35}, r * 1.3,
                         {{0, color.lighter(0.7)}, {0.45, color}, {1, color.darker(0.45)}}));
    c.newPath();
    c.ellipse({p.x - r * 0.3, p.y + r * 0.4}, r * 0.38, r * 0.25);
    c.fill(style::white.withAlpha(0.85));
}

void Ctx::rivet(Pt p, double r, RGBA color) const {
    c.newPath();
    c.circle(p, r);
    c.strokePreserve(style::ink, 1.0);
    c.fill(Paint::radial({p.x - r * 0.35, p.y + r * 0.35}, r * 1.4, {{0, color.lighter(0.6)}, {1, color.darker(0.3)}}));
}

void Ctx::star(Pt p, double r, RGBA color, int points) const {
    c.newPath();
    c.star(p, r, r * 0.48, points, kPi, 0.25); // rotated: y is up here
    c.strokePreserve(style::ink, 1.4);
    c.fill(Paint::radial({p.x - r * 0.2, p.y + r * 0.3}, r * 1.2, {{0, color.lighter(0.5)}, {1, color.darker(0.15)}}));
}

void Ctx::heart(Pt p, double w, RGBA color) const {
    c.save();
    c.translate(p.x, p.y);
    // The local flip undoes the outer one, so the highlight at negative offsets lands at the upper
    // left.
    c.scale(1, -1); // hearts are drawn y down
    c.newPath();
    c.heart({0, 0}, w);
    c.strokePreserve(style::ink, 1.4);
    c.fill(Paint::radial({-w * 0.15, -w * 0.15}, w * 0.8, {{0, color.lighter(0.45)}, {1, color.darker(0.2)}}));
    c.newPath();
    c.ellipse({-w * 0.2, -w * 0.15}, w * 0.1, w * 0.07);
    c.fill(style::white.withAlpha(0.8));
    c.restore();
}

void Ctx::flame(Pt base, double w, double h, RGBA outer, RGBA inner) const {
    // base is the flame's foot, and the flame grows toward +y, which is up in paintKnife space.
    // The inner flame reuses the outline at 55 percent from the same base.
    auto shape = [&](double k) {
        const double ww = w * k, hh = h * k;
        c.newPath();
        c.moveTo({base.x, base.y});
        c.curveTo({base.x - ww * 0.75, base.y}, {base.x - ww * 0.6, base.y + hh * 0.55}, {base.x - ww * 0.1, base.y + hh});
        c.curveTo({base.x - ww * 0.05, base.y + hh * 0.6}, {base.x + ww * 0.2, base.y + hh * 0.65},
                  {base.x + ww * 0.25, base.y + hh * 0.82});
        c.curveTo({base.x + ww * 0.7, base.y + hh * 0.45}, {base.x + ww * 0.7, base.y}, {base.x, base.y});
        c.closePath();
    };
    shape(1);
    c.strokePreserve(style::ink, 1.4);
    c.fill(Paint::vertical(base.y, base.y + h, outer, outer.lighter(0.3)));
    shape(0.55);
    c.fill(inner);
}

void Ctx::drip(Pt top, double w, double len, RGBA color) const {
    c.newPath();
    c.moveTo({top.x - w / 2, top.y});
    c.lineTo({top.x - w / 2, top.y - len});
    // The drip hangs len below top, toward -y. arcNegative from π to 0 passes through -π/2,
    // rounding the bottom with radius w/2, where the highlight sits.
    c.arcNegative({top.x, top.y - len}, w / 2, kPi, 0);
    c.lineTo({top.x + w / 2, top.y});
    c.closePath();
    c.fill(Paint::horizontal(top.x - w / 2, top.x + w / 2, {{0, color.lighter(0.25)}, {1, color.darker(0.2)}}));
    c.newPath();
    c.circle({top.x - w * 0.15, top.y - len}, w * 0.16);
    c.fill(style::white.withAlpha(0.7));
}

void Ctx::hairline(const std::vector<Pt>& line, RGBA color, double width) const {
    // An empty line draws nothing; otherwise the points are joined in order as one open stroke.
    if (line.empty())
        return;
    c.newPath();
    c.moveTo(line[0]);
    for (size_t i = 1; i < line.size(); ++i)
        c.lineTo(line[i]);
    c.stroke(color, width);
}

void Ctx::clipBlade(const std::function<void()>& body) const {
    // Clips to the blade and neck together so body can shade them as one piece. The clip is lifted
    // before returning.
    c.save();
    c.newPath();
    c.polygon(blade);
    c.polygon(neck);
    c.clip();
    body();
    c.restore();
}

void Ctx::clipMain(const std::function<void()>& body) const {
    c.save();
    c.newPath();
    c.polygon(main);
    c.clip();
    body();
    c.restore();
}

void paintKnife(Canvas& c, const KnifeShape& shape, const Look& look) {
    // From here, y = 0 is the image's bottom row and y grows upward, matching the shape's
    // coordinates; the Ctx helpers' offsets assume this.
    c.translate(0, shape.height);
    c.scale(1, -1);

    // The extents start at ±1e9, so the loops below replace them with the polygons' real lowest
    // and highest y.
    Ctx k{c, shape, shape.width / 2.0, toPts(shape.blade), toPts(shape.main), {}, 1e9, -1e9, 1e9, -1e9, shape.index + 1};
    for (const Pt& p : k.blade) {
        k.bladeLow = std::min(k.bladeLow, p.y);
        k.bladeHigh = std::max(k.bladeHigh, p.y);
    }
    for (const Pt& p : k.main) {
        k.mainLow = std::min(k.mainLow, p.y);
        k.mainHigh = std::max(k.mainHigh, p.y);
    }
    // The neck joins the blade's foot to the hilt: the blade's width just above its lowest
    // point, carried down into the guard.
    {
        // The span is measured 2.5 above the lowest point, because at a lowest vertex both edges
        // give the same x and the span would be zero.
        auto [l, r] = k.bladeSpan(k.bladeLow + 2.5);
        double nl = l, nr = r;
        // With neckHalf set, the neck's bottom is 2·neckHalf wide about the blade's middle, and
        // its top is never wider than the blade. For a span of 10..30 and neckHalf 6, both ends
        // become 14..26. With neckHalf 15, the top stays 10..30 and the bottom widens to 5..35.
        if (look.neckHalf > 0) {
            const double m = (l + r) / 2;
            nl = m - look.neckHalf;
            nr = m + look.neckHalf;
            l = std::max(l, nl);
            r = std::min(r, nr);
        }
        // The top overlaps the blade by 3 and the bottom sinks 4 into the hilt, so no gap shows.
        // Later code relies on the order: neck[0] and neck[3] are the top, neck[1] and neck[2] the
        // bottom.
        k.neck = {{l, k.bladeLow + 3}, {nl, k.mainHigh - 4}, {nr, k.mainHigh - 4}, {r, k.bladeLow + 3}};
    }
    double bx0 = 1e9, bx1 = -1e9;
    for (const Pt& p : k.blade) {
        bx0 = std::min(bx0, p.x);
        bx1 = std::max(bx1, p.x);
    }
    double mx0 = 1e9, mx1 = -1e9;
    for (const Pt& p : k.main) {
        mx0 = std::min(mx0, p.x);
        mx1 = std::max(mx1, p.x);
    }

    // The halo goes first so everything else paints over it.
    if (look.blade.kind == Kind::glow) {
        c.glow([&] { c.polygon(k.blade); c.polygon(k.neck); }, 6, look.blade.base.withAlpha(0.9));
    }
    if (look.under)
        look.under(k);

    // One outline around the whole silhouette: stroke every part, then fill over.
    c.newPath();
    c.polygon(k.blade);
    c.polygon(k.neck);
    c.polygon(k.main);
    // The fills below cover the inner half of this stroke, which hides the seams where the parts
    // overlap.
    c.stroke(style::ink, kOutline * 2);

    // A neck with no material of its own takes the blade's, since fillMat paints nothing for
    // Kind::none. The neck is filled before the blade, so the blade covers their overlap.
    const Mat& neckMat = look.neck.kind == Kind::none ? look.blade : look.neck;
    k.fillMat([&] { c.polygon(k.neck); }, neckMat, k.neck[1].x, k.neck[2].x, k.mainHigh - 4, k.bladeLow + 3);
    k.fillMat([&] { c.polygon(k.blade); }, look.blade, bx0, bx1, k.bladeLow, k.bladeHigh);
    if (look.neck.kind != Kind::none) {
        c.newPath();
        c.moveTo(k.neck[0]);
        c.lineTo(k.neck[3]);
        c.stroke(style::ink, style::outlineHair);
    }

    // Blade shading: bright inner edge band, centre ridge, a glint near the tip.
    if (look.blade.kind != Kind::glow && look.blade.kind != Kind::none) {
        k.clipBlade([&] {
            if (look.edge) {
                // Every edge of the silhouette except the blade's foot, which the neck continues.
                c.newPath();
                // Edges with both ends within 3.5 of the lowest point form the blade's foot and
                // are skipped; the neck's two sides are added instead. The 3.2-wide stroke is
                // centred on the edges, so the clip leaves a 1.6-wide band inside.
                for (size_t i = 0; i < k.blade.size(); ++i) {
                    const Pt a = k.blade[i], b = k.blade[(i + 1) % k.blade.size()];
                    if (a.y <= k.bladeLow + 3.5 && b.y <= k.bladeLow + 3.5)
                        continue;
                    c.moveTo(a);
                    c.lineTo(b);
                }
                c.moveTo(k.neck[0]);
                c.lineTo(k.neck[1]);
                c.moveTo(k.neck[2]);
                c.lineTo(k.neck[3]);
                c.stroke(style::white.withAlpha(0.55), 3.2);
            }
            if (look.ridge) {
                std::vector<Pt> ridge;
                // Ridge points run every 4 units from 8 below the tip down into the hilt overlap,
                // at the middle of the span. Below bladeLow, the span at bladeLow + 2.5 is reused,
                // so the ridge runs straight down the neck.
                for (double y = k.bladeHigh - 8; y >= k.mainHigh - 4; y -= 4) {
                    auto [l, r] = y > k.bladeLow ? k.bladeSpan(y) : k.bladeSpan(k.bladeLow + 2.5);
                    ridge.push_back({(l + r) / 2, y});
                }
                k.hairline(ridge, look.blade.base.darker(0.45).withAlpha(0.7), 1.0);
            }
            // Glint: a short bright streak on the left, near the tip.
            const double gy = k.bladeHigh - (k.bladeHigh - k.bladeLow) * 0.32;
            auto [l, r] = k.bladeSpan(gy);
            c.newPath();
            c.ellipse({l + (r - l) * 0.28, gy}, std::max(1.0, (r - l) * 0.09), 9);
            c.fill(style::white.withAlpha(0.7));
        });
    } else if (look.blade.kind == Kind::glow) {
        // Glowing blades skip the shading and get only a light rim, of which half the 2.4 width
        // survives the clip.
        k.clipBlade([&] {
            c.newPath();
            c.polygon(k.blade);
            c.stroke(look.blade.base.lighter(0.6).withAlpha(0.8), 2.4);
        });
    }

    // Hilt: grip material, then the guard and pommel bands over it.
    k.fillMat([&] { c.polygon(k.main); }, look.grip, mx0, mx1, k.mainLow, k.mainHigh);
    k.clipMain([&] {
        // The guard band is drawn only when guardHigh is above guardLow. Its rectangle is padded 1
        // on each side and 10 above, the hilt clip trims it, and a hairline marks its lower edge.
        if (shape.guardHigh > shape.guardLow) {
            c.newPath();
            c.rect(mx0 - 1, shape.guardLow, mx1 - mx0 + 2, shape.guardHigh - shape.guardLow + 10);
            k.fillMat([&] { c.rect(mx0 - 1, shape.guardLow, mx1 - mx0 + 2, shape.guardHigh - shape.guardLow + 10); },
                      look.guard, mx0, mx1, shape.guardLow, shape.guardHigh);
            k.hairline({{mx0, double(shape.guardLow)}, {mx1, double(shape.guardLow)}});
        }
        // The pommel band runs from the image bottom up to pommelHigh; a value of zero or less
        // means no pommel.
        if (shape.pommelHigh > 0) {
            k.fillMat([&] { c.rect(mx0 - 1, 0, mx1 - mx0 + 2, shape.pommelHigh); }, look.pommel, mx0, mx1, 0,
                      shape.pommelHigh);
            k.hairline({{mx0, double(shape.pommelHigh)}, {mx1, double(shape.pommelHigh)}});
        }
        // Soft shade on the right half and a highlight strip on the left for roundness.
        c.newPath();
        // The strip is clear except for a peak of 28 percent white at 18 percent of the hilt
        // width, gone by 32 percent. The rectangle reaches 100 up and is trimmed by the hilt clip.
        c.rect(mx0, 0, mx1 - mx0, 100);
        c.fill(Paint::horizontal(mx0, mx1, {{0, style::white.withAlpha(0.0)}, {0.18, style::white.withAlpha(0.28)},
                                            {0.32, style::white.withAlpha(0.0)}, {1, style::white.withAlpha(0.0)}}));
    });

    c.newPath();
    c.polygon(k.main);
    // A thin outline over the bands and highlight, which covered the inner half of the earlier
    // thick stroke.
    c.stroke(style::ink, style::outlineHair);

    // motif draws last, on top of the whole knife.
    if (look.motif)
        look.motif(k);
}

} // namespace art::knife
