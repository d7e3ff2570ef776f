#pragma once
#include "Canvas.h"
#include "KnifeShapes.h"

#include <functional>
#include <vector>

// Painting kit for the knife images. Knives are drawn in image points with y up (the outline
// space), so the polygons of KnifeShapes are used as they stand.

namespace art::knife {

enum class Kind { metal, plain, wood, wrap, crystal, glow, bone, none };

struct Mat {
    Kind kind = Kind::none;
    RGBA base;
    RGBA accent; // wrap bands, wood grain, glow core
};

inline Mat metal(RGBA base) { return {Kind::metal, base, base}; }
inline Mat plain(RGBA base) { return {Kind::plain, base, base}; }
inline Mat wood(RGBA base) { return {Kind::wood, base, base.darker(0.35)}; }
inline Mat wrap(RGBA base, RGBA band) { return {Kind::wrap, base, band}; }
inline Mat crystal(RGBA base) { return {Kind::crystal, base, base}; }
inline Mat glow(RGBA base, RGBA core = style::white) { return {Kind::glow, base, core}; }
inline Mat bone() { return {Kind::bone, hex(0xF4EAD2), hex(0xC9B48E)}; }
inline Mat none() { return {}; }
inline const Mat kSteel = metal(style::steel.darker(0.04));
inline const Mat kGold = metal(style::gold);

struct Ctx;
using Motif = std::function<void(Ctx&)>;

struct Look {
    Mat blade = kSteel;
    Mat grip = wood(style::woodDark);
    Mat guard = metal(style::greyDark);
    Mat pommel = metal(style::greyDark);
    Mat neck = none();   // none: the blade's material
    double neckHalf = 0; // 0: as wide as the blade's foot
    bool ridge = true;   // a centre line down the blade
    bool edge = true;    // a bright band inside the blade's edge
    Motif under;         // drawn before everything (glows, shapes behind)
    Motif motif;         // drawn last
};

struct Ctx {
    Canvas& c;
    const KnifeShape& shape;
    double cx;
    std::vector<Pt> blade, main, neck;
    double bladeLow, bladeHigh, mainLow, mainHigh;
    int seed;

    // Outline-and-fill of any shape in the house style (thin outline).
    void part(const Canvas::Shape& s, const Mat& m, double x0, double x1, double y0, double y1) const;
    void fillMat(const Canvas::Shape& s, const Mat& m, double x0, double x1, double y0, double y1) const;
    // Small shapes on top.
    void gem(Pt p, double r, RGBA color) const;
    void rivet(Pt p, double r, RGBA color = style::steel) const;
    void star(Pt p, double r, RGBA color, int points = 5) const;
    void heart(Pt p, double w, RGBA color) const;
    void flame(Pt base, double w, double h, RGBA outer, RGBA inner) const;
    void drip(Pt top, double w, double len, RGBA color) const;
    void hairline(const std::vector<Pt>& line, RGBA color = style::ink, double width = style::outlineHair) const;
    void clipBlade(const std::function<void()>& body) const;
    void clipMain(const std::function<void()>& body) const;
    // Half width of the blade at height y (from the polygon's edges), and its centre.
    std::pair<double, double> bladeSpan(double y) const;
};

// Draws one knife with its look.
void paintKnife(Canvas& c, const KnifeShape& shape, const Look& look);

} // namespace art::knife
