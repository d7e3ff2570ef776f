/*
 * Builds and checks the outline polygons of each knife image: a blade polygon and a hilt polygon
 * called main, with integer points in a 200-high image and the blade at larger y than the main.
 * Small helpers turn row tables (a height plus reach either side of an axis) into point lists, and
 * defs() holds every design. build() walks kOrder, gives each knife its index and texture name,
 * checks winding, point counts, bounds, the blade-to-main gap and uniqueness, and ends the process
 * at the first breach. knifeShapes() caches the result, and writeKnifeOutlines() writes it out as
 * JSON through a temporary file.
 */
#include "KnifeShapes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace art {

namespace {

using Pts = std::vector<IPt>;

// One row of a symmetric outline: its height and half width.
struct Row {
    double y, hw; // height and half width
};
// One row of an uneven outline: left and right reach may differ, and a negative reach puts that
// edge point across the axis.
struct Row3 {
    double y, l, r; // height, reach to the left and to the right of the axis
};

// Rounds half away from zero, so 27.5 becomes 28 and -0.5 becomes -1.
int whole(double v) { return int(std::lround(v)); }

// Tip, then the left edge top to bottom, then the right edge bottom to top.
Pts symBlade(double cx, double tipY, const std::vector<Row>& rows) {
    // The walk (tip, left edge by falling y, right edge by rising y) is counter-clockwise with y
    // growing toward the tip, as build() requires; rows must run from high y to low. symBlade(28,
    // 186, {{180, 6}, {90, 11}}) gives (28,186), (22,180), (17,90), (39,90), (34,180).
    Pts p{{whole(cx), whole(tipY)}};
    for (const Row& r : rows)
        p.push_back({whole(cx - r.hw), whole(r.y)});
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        p.push_back({whole(cx + it->hw), whole(it->y)});
    return p;
}

// Like symBlade, but each row has its own left and right reach and the tip may sit off the axis;
// "ring" gives a left reach of -2 at y 180, placing that point at x 30, right of the axis at 28.
Pts asymBlade(double tipX, double tipY, double cx, const std::vector<Row3>& rows) {
    Pts p{{whole(tipX), whole(tipY)}};
    for (const Row3& r : rows)
        p.push_back({whole(cx - r.l), whole(r.y)});
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        p.push_back({whole(cx + it->r), whole(it->y)});
    return p;
}

// Left edge top to bottom, then the right edge bottom to top; a row of half width 0 is one point.
Pts symMain(double cx, const std::vector<Row>& rows) {
    // A row of half width 0 yields one point, through the left loop only; every other row yields a
    // left and a right point. symMain(28, {{76, 10}, {5, 0}}) gives (18,76), (28,5), (38,76).
    Pts p;
    for (const Row& r : rows)
        p.push_back({whole(cx - r.hw), whole(r.y)});
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (it->hw > 0)
            p.push_back({whole(cx + it->hw), whole(it->y)});
    return p;
}

// The usual hilt: guard g wide from gy0 to gy1, grip h wide down to gripBottom, pommel p wide.
Pts stdMain(double cx, double g, double gy0, double gy1, double h, double gripBottom, double p) {
    // Seven rows from the guard down: guard top gy1 and bottom gy0 at g, grip from gy0 - 2 to
    // gripBottom + 2 at h, pommel at gripBottom with p, narrowing to p - 1 at y 7 and p - 4 at y
    // 4. stdMain(28, 15, 64, 72, 7, 16, 9) gives left points (13,72), (13,64), (21,62), (21,18),
    // (19,16), (20,7), (23,4) and their mirror on the right, 14 points in all.
    return symMain(cx, {{gy1, g}, {gy0, g}, {gy0 - 2, h}, {gripBottom + 2, h}, {gripBottom, p},
                        {7, p - 1}, {4, p - 4}});
}

// Blade whose axis bends: centre(y) and halfWidth(y) sampled at the given heights.
template <class Centre, class Half>
Pts bentBlade(double tipX, double tipY, const std::vector<double>& ys, Centre centre, Half half) {
    // centre(y) and half(y) are evaluated at each listed height, so the axis can curve; ys must
    // run from high y to low, as in symBlade.
    Pts p{{whole(tipX), whole(tipY)}};
    for (double y : ys)
        p.push_back({whole(centre(y) - half(y)), whole(y)});
    for (auto it = ys.rbegin(); it != ys.rend(); ++it)
        p.push_back({whole(centre(*it) + half(*it)), whole(*it)});
    return p;
}

// One design as written in defs(): image width, the two outlines, and three heights copied
// unchanged into KnifeShape; stdMain entries repeat the guard heights and grip bottom given to
// stdMain, and 0 appears where a design gives none.
struct Def {
    const char* name;
    int width;
    Pts blade, main;
    int guardLow = 0, guardHigh = 0, pommelHigh = 0;
};

// The order of entries here does not matter, since build() looks each design up by name and takes
// indexes from kOrder. Raw point lists stand in where the helpers' symmetry does not fit, and they
// too must start at the blade tip and wind counter-clockwise.
std::vector<Def> defs() {
    const double c = 28; // axis of the 56-point-wide images
    std::vector<Def> d;
    // The four rows fixed by the game data come first in their raw-value slots.
    d.push_back({"normal", 44, {{22, 192}, {14, 162}, {11, 125}, {9, 96}, {34, 98}, {32, 139}, {28, 163}},
                 {{5, 74}, {5, 68}, {11, 64}, {10, 19}, {13, 16}, {13, 7}, {22, 4}, {33, 9}, {32, 15}, {35, 18},
                  {32, 65}, {39, 66}, {39, 73}},
                 64, 74, 16});
    d.push_back({"blood", 54, {{27, 188}, {20, 161}, {20, 88}, {36, 89}, {35, 160}},
                 {{18, 70}, {20, 62}, {19, 25}, {16, 17}, {21, 9}, {33, 9}, {37, 17}, {35, 24}, {35, 61}, {36, 70}},
                 62, 70, 24});
    // The blade ends at y 90 and the main tops out at y 78, a gap of 12.
    d.push_back({"bone", 56, symBlade(c, 186, {{180, 6}, {168, 9}, {140, 10}, {120, 8}, {100, 10}, {90, 11}}),
                 symMain(c, {{78, 14}, {70, 14}, {64, 8}, {22, 8}, {14, 14}, {6, 14}, {4, 6}}), 64, 78, 14});
    d.push_back({"darkLight", 56, symBlade(c, 192, {{176, 5}, {150, 9}, {120, 11}, {96, 12}, {88, 9}}),
                 stdMain(c, 15, 64, 72, 7, 16, 9), 64, 72, 16});
    d.push_back({"diamond", 56, symBlade(c, 190, {{168, 12}, {140, 16}, {112, 14}, {90, 8}}),
                 symMain(c, {{76, 10}, {70, 16}, {64, 8}, {20, 8}, {12, 12}, {5, 0}}), 64, 76, 20});
    d.push_back({"doubleSide", 56,
                 symBlade(c, 194, {{180, 8}, {150, 12}, {128, 10}, {118, 13}, {94, 13}, {88, 11}}),
                 stdMain(c, 18, 62, 72, 8, 18, 10), 62, 72, 18});
    d.push_back({"eropi", 56, symBlade(c, 195, {{180, 4}, {140, 7}, {100, 8}, {86, 8}}),
                 symMain(c, {{74, 22}, {68, 22}, {66, 6}, {20, 6}, {16, 10}, {8, 10}, {5, 5}}), 66, 74, 16});
    d.push_back({"gold", 56, symBlade(c, 190, {{172, 9}, {140, 13}, {105, 14}, {90, 14}}),
                 stdMain(c, 19, 63, 74, 8, 16, 11), 63, 74, 16});
    d.push_back({"goldWing", 56, symBlade(c, 192, {{176, 7}, {140, 11}, {100, 12}, {92, 11}}),
                 symMain(c, {{80, 24}, {74, 25}, {68, 9}, {62, 7}, {18, 7}, {12, 10}, {5, 5}}), 62, 80, 18});
    d.push_back({"green", 56, symBlade(c, 188, {{172, 10}, {145, 15}, {115, 13}, {95, 8}, {88, 7}}),
                 stdMain(c, 13, 64, 72, 7, 15, 8), 64, 72, 15});
    d.push_back({"heart", 56, symBlade(c, 190, {{170, 8}, {130, 12}, {95, 12}, {88, 12}}),
                 symMain(c, {{76, 16}, {71, 20}, {65, 13}, {61, 7}, {20, 7}, {14, 11}, {8, 10}, {4, 0}}), 61, 76, 20});
    d.push_back({"holy", 56, symBlade(c, 194, {{184, 6}, {160, 9}, {100, 10}, {88, 10}}),
                 symMain(c, {{74, 24}, {66, 24}, {64, 6}, {22, 6}, {16, 9}, {8, 9}, {5, 4}}), 64, 74, 16});
    // Seven uneven rows plus the tip give a 15-point blade.
    d.push_back({"ice", 56,
                 asymBlade(c, 193, c,
                           {{176, 6, 8}, {165, 10, 6}, {150, 9, 12}, {135, 13, 9}, {118, 11, 14}, {100, 14, 12},
                            {88, 12, 12}}),
                 symMain(c, {{72, 16}, {64, 16}, {62, 8}, {16, 8}, {12, 10}, {4, 0}}), 62, 72, 16});
    d.push_back({"lightGreen", 56, symBlade(c, 194, {{190, 5}, {184, 8}, {95, 8}, {86, 8}}),
                 symMain(c, {{74, 11}, {66, 11}, {64, 9}, {14, 9}, {10, 11}, {4, 11}}), 64, 74, 14});
    d.push_back({"lightOrange", 56, asymBlade(30, 193, c, {{186, 6, 6}, {175, 9, 8}, {92, 9, 9}, {86, 9, 9}}),
                 symMain(c, {{76, 13}, {70, 13}, {68, 8}, {60, 10}, {52, 8}, {14, 8}, {8, 12}, {4, 12}}), 68, 76,
                 14});
    d.push_back({"lightWing", 56,
                 asymBlade(24, 194, c,
                           {{180, 4, 10}, {160, 6, 16}, {135, 7, 19}, {110, 8, 17}, {95, 8, 13}, {88, 8, 10}}),
                 stdMain(c, 15, 64, 74, 7, 17, 9), 64, 74, 17});
    d.push_back({"native", 56,
                 symBlade(c, 186, {{170, 9}, {160, 12}, {146, 14}, {130, 15}, {114, 13}, {100, 11}, {90, 8}}),
                 symMain(c, {{76, 9}, {70, 11}, {62, 8}, {20, 8}, {12, 9}, {4, 7}}), 62, 76, 12});
    d.push_back({"purple", 56, asymBlade(21, 192, c, {{176, 7, 8}, {120, 8, 8}, {88, 8, 8}}),
                 stdMain(c, 16, 63, 73, 7, 17, 9), 63, 73, 17});
    d.push_back({"quadraSide", 56,
                 symBlade(c, 194, {{178, 6}, {150, 8}, {146, 16}, {138, 16}, {132, 8}, {100, 10}, {88, 10}}),
                 stdMain(c, 17, 64, 72, 8, 17, 10), 64, 72, 17});
    d.push_back({"redDevil", 56, symBlade(c, 194, {{172, 12}, {168, 6}, {110, 9}, {90, 9}}),
                 symMain(c, {{80, 22}, {74, 14}, {68, 10}, {62, 7}, {18, 7}, {10, 10}, {4, 6}}), 62, 80, 18});
    d.push_back({"redJew", 56, symBlade(c, 190, {{174, 10}, {150, 14}, {110, 14}, {92, 13}}),
                 stdMain(c, 20, 62, 74, 9, 18, 12), 62, 74, 18});
    d.push_back({"ruby", 56, symBlade(c, 192, {{170, 9}, {150, 13}, {120, 12}, {100, 10}, {90, 7}}),
                 symMain(c, {{74, 14}, {68, 17}, {64, 8}, {20, 8}, {14, 12}, {8, 12}, {4, 5}}), 64, 74, 20});
    d.push_back({"star", 56, symBlade(c, 192, {{178, 6}, {140, 10}, {96, 11}, {88, 11}}),
                 symMain(c, {{78, 9}, {70, 20}, {66, 8}, {20, 8}, {12, 12}, {4, 4}}), 64, 78, 20});
    d.push_back({"sword", 56, symBlade(c, 195, {{184, 9}, {96, 9}, {90, 7}}),
                 symMain(c, {{74, 25}, {68, 25}, {66, 6}, {20, 6}, {16, 10}, {6, 10}, {4, 4}}), 66, 74, 16});
    // Ten rows give a 21-point blade, one under the limit of 22 that build() allows.
    d.push_back({"thorn", 56,
                 symBlade(c, 192, {{176, 6}, {168, 11}, {164, 7}, {150, 9}, {142, 14}, {138, 9}, {124, 10}, {116, 15},
                                   {112, 10}, {88, 10}}),
                 stdMain(c, 14, 63, 71, 8, 16, 9), 63, 71, 16});
    d.push_back({"tripleBlade", 56,
                 {{28, 194}, {24, 160}, {14, 178}, {11, 150}, {12, 100}, {14, 88}, {42, 88}, {44, 100}, {45, 150},
                  {42, 178}, {32, 160}},
                 stdMain(c, 19, 64, 74, 8, 17, 10), 64, 74, 17});
    {
        std::vector<double> ys{180, 168, 156, 144, 132, 120, 108, 96, 88};
        // At y = 156 the axis is 28 + 4 sin(38/24 pi), about 24.14, and the half width min(10,
        // 12.5) = 10, giving points at x 14 and 34; the sine repeats every 48 in y, so the blade
        // sways about twice between y 194 and 88.
        auto centre = [](double y) { return 28 + 4 * std::sin((194 - y) / 24.0 * 3.14159265); };
        auto half = [](double y) { return std::min(10.0, 3 + (194 - y) * 0.25); };
        d.push_back({"winding", 56, bentBlade(28, 194, ys, centre, half), stdMain(c, 16, 63, 72, 7, 16, 9), 63,
                     72, 16});
    }
    d.push_back({"aqua", 56, symBlade(c, 190, {{178, 8}, {156, 12}, {130, 12}, {108, 11}, {90, 10}}),
                 symMain(c, {{72, 14}, {66, 14}, {62, 7}, {30, 7}, {24, 11}, {14, 12}, {8, 9}, {4, 3}}), 62, 72, 30});
    d.push_back({"bigHilt", 56, symBlade(c, 170, {{156, 8}, {120, 10}, {100, 10}}),
                 symMain(c, {{84, 25}, {74, 25}, {70, 13}, {20, 13}, {12, 18}, {4, 18}}), 70, 84, 20});
    d.push_back({"brain", 56, symBlade(c, 190, {{170, 8}, {130, 11}, {96, 11}, {88, 10}}),
                 symMain(c, {{74, 14}, {68, 14}, {64, 7}, {40, 7}, {34, 15}, {26, 18}, {14, 18}, {6, 14}, {4, 8}}), 64,
                 74, 40});
    d.push_back({"fish", 56,
                 symBlade(c, 190, {{180, 9}, {164, 14}, {140, 15}, {116, 11}, {102, 5}, {92, 14}, {86, 16}}),
                 symMain(c, {{76, 8}, {68, 7}, {20, 7}, {14, 10}, {6, 10}, {4, 5}}), 0, 0, 20});
    d.push_back({"lightCore", 56, symBlade(c, 192, {{178, 9}, {160, 12}, {100, 12}, {88, 14}}),
                 symMain(c, {{76, 12}, {70, 15}, {64, 15}, {60, 8}, {18, 8}, {12, 11}, {4, 11}}), 60, 76, 18});
    d.push_back({"ring", 56,
                 asymBlade(36, 192, c, {{180, -2, 9}, {164, 2, 10}, {140, 6, 9}, {116, 9, 8}, {96, 10, 8}, {88, 10, 8}}),
                 symMain(c, {{74, 13}, {68, 13}, {64, 7}, {32, 7}, {28, 13}, {16, 14}, {6, 12}, {4, 6}}), 64, 74, 32});
    d.push_back({"spiral", 56, symBlade(c, 194, {{176, 7}, {150, 10}, {120, 12}, {96, 12}, {88, 11}}),
                 stdMain(c, 14, 62, 70, 7, 18, 10), 62, 70, 18});
    d.push_back({"wire", 56, symBlade(c, 191, {{176, 8}, {150, 11}, {100, 11}, {90, 11}}),
                 symMain(c, {{74, 15}, {68, 15}, {64, 9}, {18, 9}, {14, 11}, {6, 11}, {4, 7}}), 64, 74, 18});
    d.push_back({"zigzag", 56,
                 symBlade(c, 194, {{178, 5}, {168, 11}, {158, 6}, {146, 12}, {134, 7}, {122, 12}, {110, 7}, {98, 12},
                                   {88, 10}}),
                 stdMain(c, 15, 63, 72, 8, 16, 10), 63, 72, 16});
    d.push_back({"feathers", 56,
                 asymBlade(c, 194, c,
                           {{178, 6, 6}, {160, 10, 9}, {150, 8, 12}, {130, 12, 12}, {120, 9, 13}, {100, 11, 11},
                            {88, 6, 6}}),
                 symMain(c, {{74, 7}, {60, 9}, {40, 9}, {20, 7}, {8, 4}, {4, 2}}), 0, 0, 0});
    d.push_back({"missile", 56, symBlade(c, 192, {{182, 6}, {168, 10}, {150, 12}, {90, 12}}),
                 symMain(c, {{76, 12}, {40, 12}, {30, 22}, {14, 22}, {16, 10}, {4, 8}}), 0, 0, 16});
    // Width 64 and a four-point main, the fewest main points build() accepts.
    d.push_back({"tripleHeart", 64,
                 {{32, 194}, {26, 182}, {23, 152}, {19, 105}, {18, 88}, {45, 88}, {44, 104}, {41, 152}, {37, 183}},
                 {{19, 70}, {21, 11}, {42, 11}, {45, 70}}, 0, 0, 0});
    d.push_back({"bird", 56, asymBlade(20, 188, c, {{180, 3, 8}, {164, 6, 12}, {140, 8, 13}, {110, 10, 12}, {92, 10, 10}}),
                 symMain(c, {{76, 14}, {70, 16}, {60, 10}, {24, 8}, {14, 14}, {4, 14}}), 60, 76, 24});
    d.push_back({"wolverine", 56,
                 {{28, 194}, {24, 120}, {20, 120}, {15, 190}, {11, 120}, {10, 90}, {46, 90}, {45, 120}, {41, 190},
                  {36, 120}, {32, 120}},
                 symMain(c, {{78, 20}, {70, 22}, {60, 14}, {20, 12}, {10, 14}, {4, 10}}), 60, 78, 20});
    d.push_back({"scissors", 56, symBlade(c, 192, {{176, 5}, {130, 9}, {100, 10}, {90, 10}}),
                 symMain(c, {{76, 9}, {62, 9}, {56, 22}, {38, 24}, {22, 22}, {10, 16}, {4, 8}}), 0, 0, 62});
    d.push_back({"globeThorn", 56, symBlade(c, 190, {{176, 7}, {130, 10}, {96, 10}, {88, 9}}),
                 symMain(c, {{74, 12}, {68, 12}, {64, 7}, {38, 7}, {34, 16}, {26, 19}, {12, 17}, {4, 8}}), 64, 74, 38});
    // The right edge alternates between x 40 and 44 every 6 in y to form teeth; the tip at y 190
    // is still the highest point.
    d.push_back({"saw", 56,
                 {{22, 190}, {16, 170}, {14, 120}, {14, 92}, {40, 92}, {40, 100}, {44, 106}, {40, 112}, {44, 118},
                  {40, 124}, {44, 130}, {40, 136}, {44, 142}, {40, 148}, {44, 154}, {40, 160}, {38, 176}},
                 symMain(c, {{78, 16}, {72, 16}, {68, 10}, {14, 12}, {8, 14}, {4, 10}}), 68, 78, 0});
    d.push_back({"torch", 56,
                 asymBlade(30, 194, c,
                           {{182, 2, 8}, {170, 8, 6}, {158, 6, 13}, {140, 13, 9}, {125, 10, 15}, {108, 15, 14},
                            {96, 12, 12}, {88, 8, 8}}),
                 symMain(c, {{78, 14}, {70, 16}, {64, 8}, {10, 6}, {4, 5}}), 64, 78, 0});
    d.push_back({"pen", 56, symBlade(c, 188, {{176, 4}, {150, 9}, {120, 11}, {104, 11}, {92, 9}}),
                 symMain(c, {{78, 11}, {70, 11}, {66, 10}, {10, 10}, {4, 6}}), 66, 78, 10});
    d.push_back({"medicine", 56, symBlade(c, 194, {{150, 2}, {146, 5}, {140, 12}, {88, 12}}),
                 symMain(c, {{76, 14}, {72, 14}, {70, 5}, {16, 5}, {14, 16}, {6, 16}, {4, 12}}), 70, 76, 16});
    d.push_back({"axe", 56,
                 {{13, 195}, {8, 176}, {8, 150}, {12, 130}, {20, 140}, {25, 140}, {25, 96}, {33, 96}, {33, 150},
                  {42, 154}, {47, 168}, {42, 176}, {33, 178}, {33, 188}, {26, 190}, {19, 188}},
                 symMain(c, {{76, 5}, {12, 5}, {8, 6}, {4, 6}}), 0, 0, 12});
    // Width 45 and a three-point blade, the fewest blade points allowed.
    d.push_back({"plane", 45, {{22, 179}, {10, 94}, {35, 94}},
                 {{9, 83}, {0, 29}, {16, 28}, {22, 7}, {29, 29}, {45, 29}, {37, 83}}, 0, 0, 0});
    d.push_back({"candy", 56, {{28, 190}, {16, 92}, {40, 92}},
                 symMain(c, {{78, 10}, {66, 12}, {62, 7}, {18, 7}, {14, 12}, {4, 12}}), 62, 78, 18});
    d.push_back({"glass", 56, symBlade(c, 191, {{170, 10}, {130, 13}, {100, 12}, {88, 12}}),
                 symMain(c, {{74, 16}, {70, 16}, {66, 9}, {20, 9}, {16, 12}, {6, 12}, {4, 10}}), 66, 74, 16});
    d.push_back({"moss", 56, symBlade(c, 186, {{172, 9}, {156, 12}, {140, 14}, {118, 14}, {100, 13}, {88, 11}}),
                 symMain(c, {{74, 12}, {70, 14}, {64, 9}, {18, 9}, {12, 12}, {4, 9}}), 64, 74, 18});
    d.push_back({"landmark", 56, symBlade(c, 192, {{180, 7}, {140, 10}, {96, 10}, {90, 10}}),
                 symMain(c, {{78, 9}, {70, 9}, {64, 18}, {52, 21}, {38, 20}, {24, 13}, {10, 5}, {4, 0}}), 70, 78, 0});
    d.push_back({"awry", 56,
                 {{40, 190}, {31, 172}, {26, 150}, {22, 136}, {20, 100}, {20, 90}, {34, 90}, {34, 132}, {38, 146},
                  {44, 168}},
                 stdMain(c, 15, 63, 72, 7, 16, 9), 63, 72, 16});
    {
        std::vector<double> ys{186, 170, 150, 130, 110, 92, 86};
        // The axis grows with the square of the height above y 86, from 27 there to 34 at y 195;
        // at y 186 it is about 32.89 and, with half width 4.5 above y 180, the points land at x 28
        // and 37.
        auto centre = [](double y) { return 27 + 7 * std::pow((y - 86) / 109.0, 2); };
        auto half = [](double y) { return y > 180 ? 4.5 : 6.5; };
        d.push_back({"katana", 56, bentBlade(36, 195, ys, centre, half),
                     symMain(c, {{76, 15}, {72, 15}, {70, 7}, {10, 7}, {4, 6}}), 70, 76, 10});
    }
    d.push_back({"jade", 56, symBlade(c, 190, {{178, 8}, {160, 12}, {130, 13}, {100, 12}, {90, 9}}),
                 symMain(c, {{76, 16}, {70, 12}, {64, 8}, {22, 8}, {16, 12}, {10, 12}, {4, 8}}), 64, 76, 22});
    d.push_back({"freeze", 56, symBlade(c, 192, {{176, 8}, {146, 12}, {108, 12}, {92, 13}}),
                 symMain(c, {{74, 18}, {66, 18}, {62, 8}, {18, 8}, {12, 12}, {4, 12}}), 62, 74, 18});
    d.push_back({"hole", 56, {{40, 192}, {14, 190}, {12, 100}, {16, 88}, {44, 88}, {44, 180}},
                 stdMain(c, 17, 64, 74, 7, 16, 9), 64, 74, 16});
    d.push_back({"carving", 56, symBlade(c, 195, {{184, 5}, {150, 8}, {100, 9}, {88, 9}}),
                 symMain(c, {{74, 10}, {70, 12}, {64, 9}, {52, 11}, {40, 9}, {28, 11}, {16, 9}, {8, 11}, {4, 8}}), 64,
                 74, 8});
    d.push_back({"hammer", 56,
                 {{14, 194}, {12, 158}, {24, 158}, {24, 96}, {33, 96}, {33, 158}, {42, 160}, {50, 150}, {48, 170},
                  {42, 188}, {33, 193}},
                 symMain(c, {{76, 6}, {12, 6}, {8, 8}, {4, 8}}), 0, 0, 12});
    d.push_back({"shuttle", 56, {{28, 192}, {16, 190}, {10, 186}, {22, 104}, {22, 92}, {34, 92}, {34, 104}, {46, 186}, {40, 190}},
                 symMain(c, {{78, 11}, {70, 14}, {58, 16}, {40, 16}, {20, 13}, {8, 9}, {4, 4}}), 0, 0, 0});
    d.push_back({"mushroom", 56, symBlade(c, 190, {{176, 7}, {140, 10}, {100, 10}, {92, 10}}),
                 symMain(c, {{80, 8}, {77, 18}, {70, 24}, {64, 24}, {62, 8}, {12, 8}, {4, 9}}), 62, 80, 12});
    d.push_back({"wind", 56,
                 asymBlade(22, 192, c, {{178, 5, 4}, {160, 10, 6}, {140, 13, 6}, {120, 12, 8}, {100, 10, 10}, {88, 10, 10}}),
                 stdMain(c, 14, 64, 73, 7, 18, 9), 64, 73, 18});
    d.push_back({"spaceship", 56, symBlade(c, 192, {{180, 7}, {160, 12}, {130, 14}, {100, 13}, {90, 13}}),
                 symMain(c, {{78, 13}, {50, 13}, {36, 24}, {18, 24}, {16, 10}, {8, 12}, {4, 9}}), 0, 0, 16});
    d.push_back({"ocean", 56,
                 symBlade(c, 190, {{178, 8}, {166, 12}, {156, 10}, {144, 13}, {132, 11}, {120, 13}, {106, 12}, {90, 12}}),
                 stdMain(c, 16, 62, 72, 8, 18, 11), 62, 72, 18});
    d.push_back({"twoBlock", 56, {{26, 194}, {18, 190}, {18, 146}, {14, 146}, {14, 90}, {42, 90}, {42, 146}, {36, 146}, {36, 190}},
                 symMain(c, {{76, 18}, {66, 18}, {64, 9}, {14, 9}, {4, 9}}), 64, 76, 14});
    d.push_back({"doubleBlade", 56,
                 {{14, 192}, {10, 160}, {12, 100}, {16, 88}, {40, 88}, {44, 100}, {46, 160}, {42, 192}, {34, 150},
                  {28, 120}, {22, 150}},
                 stdMain(c, 20, 64, 74, 8, 17, 10), 64, 74, 17});
    d.push_back({"iceFire", 56,
                 asymBlade(c, 193, c,
                           {{178, 6, 9}, {166, 8, 7}, {150, 11, 12}, {136, 12, 9}, {120, 13, 14}, {104, 13, 11},
                            {88, 12, 12}}),
                 stdMain(c, 18, 63, 73, 8, 17, 10), 63, 73, 17});
    d.push_back({"kiwi", 56, symBlade(c, 190, {{176, 8}, {150, 11}, {110, 11}, {94, 10}}),
                 symMain(c, {{80, 14}, {76, 20}, {68, 22}, {62, 18}, {58, 8}, {16, 8}, {10, 10}, {4, 8}}), 58, 80, 16});
    d.push_back({"circus", 56, symBlade(c, 190, {{176, 9}, {140, 12}, {100, 12}, {90, 12}}),
                 symMain(c, {{76, 19}, {70, 19}, {66, 9}, {18, 9}, {12, 13}, {4, 11}}), 66, 76, 18});
    d.push_back({"blueEnergy", 56, {{36, 194}, {16, 146}, {27, 146}, {15, 96}, {42, 150}, {31, 150}, {44, 190}},
                 stdMain(c, 16, 62, 72, 8, 16, 9), 62, 72, 16});
    d.push_back({"rubyThorn", 56,
                 symBlade(c, 192, {{176, 7}, {166, 13}, {162, 8}, {146, 11}, {136, 16}, {132, 10}, {116, 12}, {104, 16},
                                   {100, 11}, {90, 11}}),
                 stdMain(c, 17, 63, 74, 8, 18, 10), 63, 74, 18});
    d.push_back({"tripleSlice", 56,
                 {{31, 194}, {22, 172}, {21, 160}, {18, 158}, {17, 130}, {14, 128}, {13, 96}, {14, 88}, {38, 88},
                  {39, 118}, {42, 120}, {42, 150}, {45, 152}, {40, 176}},
                 stdMain(c, 16, 64, 73, 7, 17, 10), 64, 73, 17});
    d.push_back({"spine", 56,
                 symBlade(c, 192, {{182, 7}, {174, 12}, {168, 7}, {158, 12}, {150, 7}, {140, 12}, {132, 7}, {122, 12},
                                   {114, 7}, {104, 12}}),
                 symMain(c, {{80, 10}, {72, 12}, {66, 7}, {20, 7}, {14, 11}, {4, 10}}), 66, 80, 14});
    d.push_back({"godEye", 56, symBlade(c, 192, {{178, 8}, {150, 12}, {110, 13}, {96, 13}}),
                 symMain(c, {{82, 6}, {70, 20}, {64, 20}, {62, 8}, {18, 8}, {12, 12}, {4, 6}}), 62, 82, 18});
    d.push_back({"sacredFire", 56,
                 asymBlade(26, 194, c,
                           {{180, 4, 9}, {168, 10, 7}, {154, 8, 13}, {138, 14, 10}, {122, 12, 15}, {104, 15, 13},
                            {92, 12, 12}}),
                 stdMain(c, 20, 64, 76, 8, 18, 11), 64, 76, 18});
    // A left reach of -5 at y 176 puts that point at x 33, and 0 at y 160 puts it on the axis.
    d.push_back({"fang", 56,
                 asymBlade(38, 190, c, {{176, -5, 11}, {160, 0, 12}, {140, 5, 12}, {118, 9, 11}, {100, 11, 11}, {92, 11, 11}}),
                 symMain(c, {{78, 15}, {72, 15}, {66, 9}, {20, 9}, {12, 14}, {4, 11}}), 66, 78, 20});
    d.push_back({"curtains", 56, symBlade(c, 190, {{180, 6}, {170, 12}, {120, 14}, {94, 14}}),
                 symMain(c, {{74, 14}, {68, 10}, {30, 8}, {22, 12}, {10, 12}, {4, 4}}), 68, 74, 30});
    d.push_back({"octopus", 56, symBlade(c, 190, {{176, 7}, {150, 11}, {110, 12}, {96, 12}}),
                 symMain(c, {{80, 20}, {72, 14}, {64, 9}, {44, 9}, {38, 14}, {26, 16}, {14, 15}, {6, 10}, {4, 4}}), 64,
                 80, 44});
    d.push_back({"seahorse", 56, symBlade(c, 190, {{176, 6}, {150, 10}, {110, 11}, {96, 10}}),
                 {{10, 78}, {12, 70}, {20, 66}, {22, 40}, {18, 26}, {22, 12}, {30, 6}, {36, 12}, {30, 16}, {30, 40},
                  {36, 60}, {40, 72}, {32, 80}},
                 0, 0, 0});
    // 22 blade points and 19 main points, the most build() accepts; the blade's lowest y 90 and
    // the main's highest y 80 leave a gap of 10, the smallest allowed.
    d.push_back({"gecko", 56,
                 {{28, 194}, {24, 189}, {22, 176}, {13, 181}, {10, 177}, {21, 166}, {21, 128}, {13, 120}, {11, 114},
                  {21, 112}, {23, 96}, {28, 90}, {33, 96}, {35, 112}, {45, 114}, {43, 120}, {35, 128}, {35, 166},
                  {46, 177}, {43, 181}, {34, 176}, {32, 189}},
                 {{22, 78}, {22, 70}, {20, 58}, {16, 46}, {14, 34}, {16, 22}, {22, 12}, {30, 8}, {38, 12}, {40, 20},
                  {34, 24}, {30, 18}, {24, 22}, {22, 32}, {24, 44}, {28, 56}, {32, 68}, {34, 78}, {28, 80}},
                 0, 0, 0});
    return d;
}

// A knife's index is its position here, starting at 0 for "normal"; each name needs a design in
// defs(), and a design not named here is never built.
const char* const kOrder[] = {
    "normal", "blood", "bone", "darkLight", "diamond", "doubleSide", "eropi", "gold", "goldWing", "green",
    "heart", "holy", "ice", "lightGreen", "lightOrange", "lightWing", "native", "purple", "quadraSide",
    "redDevil", "redJew", "ruby", "star", "sword", "thorn", "tripleBlade", "winding", "aqua", "bigHilt",
    "brain", "fish", "lightCore", "ring", "spiral", "wire", "zigzag", "feathers", "missile", "tripleHeart",
    "bird", "wolverine", "scissors", "globeThorn", "saw", "torch", "pen", "medicine", "axe", "plane",
    "candy", "glass", "moss", "landmark", "awry", "katana", "jade", "freeze", "hole", "carving", "hammer",
    "shuttle", "mushroom", "wind", "spaceship", "ocean", "twoBlock", "doubleBlade", "iceFire", "kiwi",
    "circus", "blueEnergy", "rubyThorn", "tripleSlice", "spine", "godEye", "sacredFire", "fang", "curtains",
    "octopus", "seahorse", "gecko"};

// Shoelace formula, positive for counter-clockwise winding with y growing toward the tip: for
// (0,0), (10,0), (0,10) the terms are 0, 100 and 0, so the area is 50. An empty list gives 0.
double signedArea(const Pts& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const IPt& u = p[i];
        const IPt& v = p[(i + 1) % p.size()];
        a += double(u.x) * v.y - double(v.x) * u.y;
    }
    return a / 2;
}

// Prints the knife and the reason to stderr and exits with status 3, so the first bad outline
// stops the whole run, even inside the first call to knifeShapes().
[[noreturn]] void fail(const std::string& knife, const char* what) {
    std::fprintf(stderr, "artgen: knife outline %s: %s\n", knife.c_str(), what);
    std::exit(3);
}

std::vector<KnifeShape> build() {
    std::vector<Def> all = defs();
    std::vector<KnifeShape> out;
    int index = 0;
    for (const char* name : kOrder) {
        // Linear search by name; if two designs share a name, the first in defs() wins.
        auto it = std::find_if(all.begin(), all.end(), [&](const Def& d) { return std::string(d.name) == name; });
        if (it == all.end())
            fail(name, "no design");
        KnifeShape k;
        k.index = index++;
        k.name = name;
        std::string cap = name;
        // Only the first letter is raised, so "darkLight" gets the texture
        // "ZM_Gameplay_Knife_DarkLight".
        cap[0] = char(std::toupper(static_cast<unsigned char>(cap[0])));
        k.texture = "ZM_Gameplay_Knife_" + cap;
        k.width = it->width;
        // Every knife gets height 200, whatever its width.
        k.height = 200;
        k.blade = it->blade;
        k.main = it->main;
        k.guardLow = it->guardLow;
        k.guardHigh = it->guardHigh;
        k.pommelHigh = it->pommelHigh;
        // The physics layer relies on these rules.
        if (signedArea(k.blade) <= 0 || signedArea(k.main) <= 0)
            fail(name, "not counter-clockwise");
        // Winding is tested before counts, so a two-point outline, whose area is 0, fails as not
        // counter-clockwise. Blades need 3 to 22 points, mains 4 to 19.
        if (k.blade.size() < 3 || k.blade.size() > 22 || k.main.size() < 4 || k.main.size() > 19)
            fail(name, "point count out of range");
        // Start values lie outside every allowed coordinate, so the first point sets each.
        int bladeLow = 1000, mainHigh = -1000;
        for (const IPt& p : k.blade) {
            // Blade points must lie in x 8 to 51 and y 83 to 195.
            if (p.x < 8 || p.x > 51 || p.y < 83 || p.y > 195)
                fail(name, "blade point out of bounds");
            // No blade point may be higher than the first, so the tip comes first; points level
            // with it pass.
            if (p.y > k.blade[0].y)
                fail(name, "blade does not start at its top");
            bladeLow = std::min(bladeLow, p.y);
        }
        for (const IPt& p : k.main) {
            // Main points must lie in x 0 to 53 and y 4 to 87.
            if (p.x < 0 || p.x > 53 || p.y < 4 || p.y > 87)
                fail(name, "main point out of bounds");
            mainHigh = std::max(mainHigh, p.y);
        }
        // The gap from the main's highest point up to the blade's lowest must be 10 to 37;
        // "bigHilt" has 100 - 84 = 16.
        if (bladeLow - mainHigh < 10 || bladeLow - mainHigh > 37)
            fail(name, "gap between blade and main out of range");
        out.push_back(std::move(k));
    }
    // Every pair is compared, so the work grows with the square of the knife count; a pair fails
    // if either blades or mains match point for point, and the later knife is named.
    for (size_t i = 0; i < out.size(); ++i)
        for (size_t j = i + 1; j < out.size(); ++j)
            if (out[i].blade == out[j].blade || out[i].main == out[j].main)
                fail(out[j].name, "outline shared with another knife");
    return out;
}

} // namespace

const std::vector<KnifeShape>& knifeShapes() {
    // A function-local static: built once on the first call, with the language's thread-safe
    // initialisation, then the same vector is returned on every call.
    static const std::vector<KnifeShape> shapes = build();
    return shapes;
}

bool writeKnifeOutlines(const std::string& path) {
    // One knife per line, in raw-value order.
    auto points = [](const std::vector<IPt>& pts) {
        std::string a = "[";
        for (size_t i = 0; i < pts.size(); ++i)
            a += (i ? ",[" : "[") + std::to_string(pts[i].x) + "," + std::to_string(pts[i].y) + "]";
        return a + "]";
    };
    std::string text = "{\n";
    // Building the shapes here means any outline breach exits before a file is opened.
    const auto& shapes = knifeShapes();
    for (size_t i = 0; i < shapes.size(); ++i) {
        const KnifeShape& k = shapes[i];
        text += " \"" + k.name + "\": {\"index\": " + std::to_string(k.index) +
                ", \"blade\": " + points(k.blade) + ", \"main\": " + points(k.main) + "}";
        // The last entry gets no comma, keeping the object valid JSON.
        text += i + 1 < shapes.size() ? ",\n" : "\n";
    }
    text += "}\n";
    // Writing to a side file first means path is replaced only once the full text is written.
    const std::string tmp = path + ".tmp";
    {
        // The inner scope closes the stream before the rename; a failed open or write returns
        // false and leaves path as it was.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f)
            return false;
        f << text;
        if (!f)
            return false;
    }
    // True only when the rename succeeds.
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

} // namespace art
