// The three wooden targets "ZM_Gameplay_Planet_Wood_<n>" and their broken pieces
// "ZM_Gameplay_Planet_Wood_Broken_<set><piece>".

#include "Registry.h"

#include <cmath>
#include <string>
#include <vector>

namespace art {

namespace {

namespace s = art::style;

constexpr double kSize = 287;      // target image, points
constexpr double kRadius = 140.5;  // the disc inside it

struct WoodLook {
    RGBA light, mid, dark, bark, barkDark;
    int rings;
    uint64_t seed;
    bool planks; // a board glued from planks instead of a log slice
};

const WoodLook kWood[3] = {
    {hex(0xF6CF92), hex(0xE3A864), hex(0xB7773C), hex(0x7A4524), hex(0x4E2A14), 7, 11, false},
    {hex(0xF9DDAA), hex(0xEAB979), hex(0xC48A4E), hex(0x8C5A30), hex(0x5A3518), 9, 23, false},
    {hex(0xE49A68), hex(0xC9713F), hex(0x8F4622), hex(0x5E2E16), hex(0x3A1A0A), 0, 37, true},
};

// The disc of a wooden target centred at (cx, cy).
void drawWood(Canvas& c, const WoodLook& w, Pt o) {
    const double R = kRadius;
    Rand r(w.seed);
    auto disc = [&] { c.circle(o, R); };
    // Bark ring.
    c.newPath();
    disc();
    c.fill(Paint::radial({o.x - 30, o.y - 40}, R * 1.3, {{0, w.bark.lighter(0.25)}, {0.75, w.bark}, {1, w.barkDark}}));
    const double inner = R - 13;
    c.save();
    c.newPath();
    c.circle(o, R - 1);
    c.clip();
    // Bark texture: short dark strokes around the ring.
    for (int i = 0; i < 90; ++i) {
        const double a = i * 2 * kPi / 90 + r.uniform(-0.02, 0.02);
        const double r0 = inner + r.uniform(1, 4), r1 = R - r.uniform(0, 3);
        c.newPath();
        c.moveTo({o.x + r0 * std::cos(a), o.y + r0 * std::sin(a)});
        c.lineTo({o.x + r1 * std::cos(a + 0.02), o.y + r1 * std::sin(a + 0.02)});
        c.stroke(w.barkDark.withAlpha(0.6), r.uniform(1, 2.2));
    }
    c.restore();
    // Face of the wood.
    auto face = [&] { c.circle(o, inner); };
    c.newPath();
    face();
    c.fill(Paint::radial({o.x - 25, o.y - 30}, inner * 1.15, {{0, w.light}, {0.6, w.mid}, {1, w.mid.darker(0.1)}}));
    c.save();
    c.newPath();
    face();
    c.clip();
    if (w.planks) {
        // Boards with their grain, divided by dark joints.
        const double bw = 52;
        for (int i = -3; i <= 3; ++i) {
            const double x = o.x + i * bw - bw / 2;
            const RGBA tone = (i % 2 == 0) ? w.mid : w.mid.lighter(0.12);
            c.newPath();
            c.rect(x, o.y - R, bw, 2 * R);
            c.fill(Paint::horizontal(x, x + bw, {{0, tone.lighter(0.15)}, {1, tone.darker(0.08)}}));
            for (int g = 0; g < 6; ++g) {
                const double gx = x + 5 + g * 8 + r.uniform(-2, 2);
                c.newPath();
                c.moveTo({gx, o.y - R});
                for (double y = o.y - R; y <= o.y + R; y += 10)
                    c.lineTo({gx + 2.5 * std::sin(y * 0.03 + g + i), y});
                c.stroke(w.dark.withAlpha(0.35), 1.2);
            }
            c.newPath();
            c.moveTo({x, o.y - R});
            c.lineTo({x, o.y + R});
            c.stroke(w.dark.darker(0.3).withAlpha(0.8), 2);
        }
        // A knot.
        c.newPath();
        c.ellipse({o.x + 38, o.y + 30}, 9, 14);
        c.fill(w.dark);
        c.newPath();
        c.ellipse({o.x + 38, o.y + 30}, 14, 22);
        c.stroke(w.dark.withAlpha(0.5), 1.5);
    } else {
        // Growth rings: slightly wobbly circles around an off-centre heart.
        const Pt heart{o.x + r.uniform(-8, 8), o.y + r.uniform(-8, 8)};
        for (int i = 1; i <= w.rings; ++i) {
            const double rr = inner * i / (w.rings + 0.6);
            std::vector<Pt> pts;
            const double ph = r.uniform(0, 6);
            for (int k = 0; k < 36; ++k) {
                const double a = k * 2 * kPi / 36;
                const double wob = 1 + 0.025 * std::sin(3 * a + ph) + 0.015 * std::sin(7 * a + ph * 2);
                pts.push_back({heart.x + rr * wob * std::cos(a), heart.y + rr * wob * std::sin(a)});
            }
            c.newPath();
            c.smoothPolygon(pts);
            c.stroke(w.dark.withAlpha(0.22 + 0.03 * (i % 3)), i % 3 == 0 ? 2.4 : 1.3);
        }
        c.newPath();
        c.circle(heart, 5);
        c.fill(w.dark.withAlpha(0.45));
        // Radial cracks from the heart.
        for (int i = 0; i < 4; ++i) {
            const double a = r.uniform(0, 2 * kPi);
            const double len = r.uniform(30, 70);
            c.newPath();
            c.moveTo({heart.x + 8 * std::cos(a), heart.y + 8 * std::sin(a)});
            c.lineTo({heart.x + (8 + len) * std::cos(a + 0.05), heart.y + (8 + len) * std::sin(a + 0.05)});
            c.stroke(w.dark.darker(0.2).withAlpha(0.55), 1.6);
        }
    }
    // Knife marks scattered over the face.
    for (int i = 0; i < 14; ++i) {
        const double a = r.uniform(0, 2 * kPi), d = r.uniform(10, inner - 15);
        const Pt p{o.x + d * std::cos(a), o.y + d * std::sin(a)};
        const double t = r.uniform(0, kPi), l = r.uniform(5, 11);
        c.newPath();
        c.moveTo({p.x - l * std::cos(t), p.y - l * std::sin(t)});
        c.lineTo({p.x + l * std::cos(t), p.y + l * std::sin(t)});
        c.stroke(w.dark.withAlpha(0.35), 1.1);
    }
    c.restore();
    // Inner edge of the bark and the soft light from the top left.
    c.newPath();
    face();
    c.stroke(w.barkDark.withAlpha(0.8), 2.2);
    c.innerShade([&] { face(); }, 10, w.dark.darker(0.3).withAlpha(0.45));
    c.save();
    c.newPath();
    disc();
    c.clip();
    c.newPath();
    c.circle({o.x - 40, o.y - 50}, R * 0.95);
    c.fill(Paint::radial({o.x - 40, o.y - 50}, R * 0.95, {{0, s::white.withAlpha(0.18)}, {1, s::white.withAlpha(0)}}));
    c.restore();
    c.newPath();
    disc();
    c.stroke(s::ink, s::outline);
}

// A broken piece: the polygon (in target coordinates) cut out of the target and drawn in its
// own bounding box.
struct Piece {
    const char* suffix;
    int wood;
    std::vector<Pt> cut; // in target coordinates, centre (0, 0), y down
};

// Jagged line from a to b (wood splinters).
std::vector<Pt> jag(Pt a, Pt b, uint64_t seed, int steps = 6) {
    Rand r(seed);
    std::vector<Pt> out;
    for (int i = 0; i < steps; ++i) {
        const double t = double(i) / steps;
        Pt p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        if (i > 0) {
            const double nx = -(b.y - a.y), ny = b.x - a.x, len = std::hypot(nx, ny);
            const double d = r.uniform(-6, 6);
            p = {p.x + nx / len * d, p.y + ny / len * d};
        }
        out.push_back(p);
    }
    return out;
}

// A wedge between the angles a0 and a1 (degrees, 0 = right, clockwise on screen) whose sides
// are jagged cuts from the centre point m.
std::vector<Pt> wedge(Pt m, double a0, double a1, uint64_t seed) {
    const double R = kRadius + 4;
    std::vector<Pt> pts;
    auto rim = [&](double a) { return Pt{R * std::cos(deg(a)), R * std::sin(deg(a))}; };
    for (const Pt& p : jag(m, rim(a0), seed))
        pts.push_back(p);
    for (double a = a0; a < a1; a += 6)
        pts.push_back(rim(a));
    pts.push_back(rim(a1));
    auto back = jag(rim(a1), m, seed + 1);
    for (size_t i = 1; i < back.size(); ++i)
        pts.push_back(back[i]);
    return pts;
}

std::vector<Piece> pieces() {
    std::vector<Piece> out;
    // Set 1: three wedges (a top, b left, c right).
    const Pt m1{4, 10};
    out.push_back({"1a", 0, wedge(m1, 210, 330, 101)});
    out.push_back({"1b", 0, wedge(m1, 90, 210, 102)});
    out.push_back({"1c", 0, wedge(m1, -30, 90, 103)});
    // Set 2: four quarters around an off-centre point.
    const Pt m2{-8, 6};
    out.push_back({"2a", 1, wedge(m2, 225, 315, 201)});
    out.push_back({"2b", 1, wedge(m2, 135, 225, 202)});
    out.push_back({"2c", 1, wedge(m2, 45, 135, 203)});
    out.push_back({"2d", 1, wedge(m2, -45, 45, 204)});
    // Set 3: four uneven pieces.
    const Pt m3{10, -6};
    out.push_back({"3a", 0, wedge(m3, 200, 290, 301)});
    out.push_back({"3b", 0, wedge(m3, 110, 200, 302)});
    out.push_back({"3c", 0, wedge(m3, 30, 110, 303)});
    out.push_back({"3d", 0, wedge(m3, -70, 30, 304)});
    // Set 4: the board target in four.
    const Pt m4{0, 0};
    out.push_back({"4a", 2, wedge(m4, 240, 320, 401)});
    out.push_back({"4b", 2, wedge(m4, 150, 240, 402)});
    out.push_back({"4c", 2, wedge(m4, 60, 150, 403)});
    out.push_back({"4d", 2, wedge(m4, -40, 60, 404)});
    return out;
}

} // namespace

ART_GROUP {
    for (int i = 0; i < 3; ++i) {
        add("ZM_Gameplay_Planet_Wood_" + std::to_string(i + 1), kSize, kSize,
            [i](Canvas& c) { drawWood(c, kWood[i], c.centre()); });
    }
    for (const Piece& p : pieces()) {
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const Pt& q : p.cut) {
            // Only the part inside the disc shows.
            const double d = std::hypot(q.x, q.y);
            const double k = d > kRadius ? kRadius / d : 1;
            x0 = std::min(x0, q.x * k);
            y0 = std::min(y0, q.y * k);
            x1 = std::max(x1, q.x * k);
            y1 = std::max(y1, q.y * k);
        }
        const double pad = 4;
        const double w = std::ceil(x1 - x0 + 2 * pad), h = std::ceil(y1 - y0 + 2 * pad);
        add(std::string("ZM_Gameplay_Planet_Wood_Broken_") + p.suffix, w, h, [p, x0, y0, pad](Canvas& c) {
            const Pt o{pad - x0, pad - y0}; // target centre in this image
            std::vector<Pt> cut;
            for (const Pt& q : p.cut)
                cut.push_back({q.x + o.x, q.y + o.y});
            c.save();
            c.newPath();
            c.polygon(cut);
            c.clip();
            drawWood(c, kWood[p.wood], o);
            c.restore();
            // The broken edges: lighter splintered wood with an outline.
            c.save();
            c.newPath();
            c.circle(o, kRadius);
            c.clip();
            c.newPath();
            c.polygon(cut);
            c.stroke(kWood[p.wood].light.lighter(0.2), 3);
            c.restore();
            c.save();
            c.newPath();
            c.circle(o, kRadius + 2);
            c.clip();
            c.newPath();
            c.polygon(cut);
            c.stroke(s::ink, 2);
            c.restore();
        });
    }
}

} // namespace art
