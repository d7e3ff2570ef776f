// The 81 knife images "ZM_Gameplay_Knife_<Name>": upright, blade up, drawn over the outline
// polygons of KnifeShapes (image points, y up).

#include "KnifeKit.h"
#include "Registry.h"

#include <cmath>
#include <map>
#include <string>

namespace art::knife {

namespace {

namespace s = art::style;

// Paints a band across the blade (clipped to it) between heights y0 and y1.
void bladeBand(Ctx& k, double y0, double y1, const Paint& p) {
    // The rectangle spans the full image width, so only the heights y0 and y1 shape the band.
    // Clipping to the blade trims its sides to the blade outline. For example, missile's band from
    // 160 to 200 covers just the blade above height 160.
    k.clipBlade([&] {
        k.c.newPath();
        k.c.rect(0, y0, k.shape.width, y1 - y0);
        k.c.fill(p);
    });
}

// A cartoon eye: white with a dark pupil.
void eye(Ctx& k, Pt p, double r, Pt pupil, double pr) {
    // The outline is stroked first and the same path is then filled. The white fill therefore lies
    // over the inner half of the 1.1-wide ink ring. The pupil is a separate path filled last, so a
    // pupil centre offset from p makes the eye look sideways.
    k.c.newPath();
    k.c.circle(p, r);
    k.c.strokePreserve(s::ink, 1.1);
    k.c.fill(s::white);
    k.c.newPath();
    k.c.circle(pupil, pr);
    k.c.fill(s::ink);
}

// Sparkle: a four-pointed white glint.
void sparkle(Ctx& k, Pt p, double r, RGBA color = s::white) {
    // Four points with an inner radius of a quarter of r give a thin cross-shaped glint. For r = 5
    // the tips reach 5 from p and the waist is 1.25.
    k.c.newPath();
    k.c.star(p, r, r * 0.25, 4);
    k.c.fill(color);
}

// Strokes the blade polygon while clipped to that same polygon, so only the inner half of the
// stroke is visible. A width of 2.6 leaves a 1.3-wide line just inside the edge, and a width of 3
// leaves 1.5.
void edgeLine(Ctx& k, RGBA color, double width) {
    k.clipBlade([&] {
        k.c.newPath();
        k.c.polygon(k.blade);
        k.c.stroke(color, width);
    });
}

// Diagonal stripes over the blade.
void bladeStripes(Ctx& k, RGBA color, double gap, double w, double slope = 0.6) {
    // Each stripe is a parallelogram from x = 0 to the full image width whose lower edge climbs
    // width * slope. With a 56-wide image and slope 0.5, that is 28 units across.
    k.clipBlade([&] {
        // The run starts 40 below mainHigh and ends 20 past bladeHigh, so the sloping stripes fill
        // the blade's whole span and the ends are trimmed by the clip. Stripe starts step by gap,
        // so gap 12 with w 4 leaves 8 units between stripes along the left edge.
        for (double y = k.mainHigh - 40; y < k.bladeHigh + 20; y += gap) {
            k.c.newPath();
            k.c.polygon({{0, y}, {double(k.shape.width), y + k.shape.width * slope},
                         {double(k.shape.width), y + k.shape.width * slope + w}, {0, y + w}});
            k.c.fill(color);
        }
    });
}

// Little dots scattered over the blade.
void bladeDots(Ctx& k, RGBA color, int n, double r0, double r1, uint64_t seed) {
    // The generator is created outside the clip lambda and captured by reference. Every draw
    // inside the loop advances the same sequence, which depends on the seed the caller passes in.
    Rand r(seed);
    k.clipBlade([&] {
        for (int i = 0; i < n; ++i) {
            // Heights keep 4 units off the low end and 12 off the high end of the blade range
            // before bladeSpan gives the bounds used for x.
            const double y = r.uniform(k.bladeLow + 4, k.bladeHigh - 12);
            auto [l, rr] = k.bladeSpan(y);
            k.c.newPath();
            // The upper bound is at least l + 2.1, so the x range never inverts or collapses where
            // the blade is narrower than 4 units. For example, l = 20 and rr = 21 gives the range
            // 22 to 22.1 instead of 22 to 19.
            k.c.circle({r.uniform(l + 2, std::max(l + 2.1, rr - 2)), y}, r.uniform(r0, r1));
            k.c.fill(color);
        }
    });
}

// A bright round jewel set in the centre of the guard.
Motif guardGem(RGBA color, double r = 4.5) {
    // Captures color and r by value, so the returned Motif still holds them when paintKnife calls
    // it later. The gem sits on the knife's centre line, halfway between the shape's guardLow and
    // guardHigh.
    return [=](Ctx& k) {
        k.gem({k.cx, (k.shape.guardLow + k.shape.guardHigh) / 2.0}, r, color);
    };
}

// Builds the table from knife name to Look. The designated initializers must name Look's fields in
// declaration order: blade, grip, guard, pommel, neck, neckHalf, ridge, edge, under, motif. Any
// field left out keeps its default member value, so a missing .blade stays kSteel and a missing
// .ridge stays true.
std::map<std::string, Look> looks() {
    std::map<std::string, Look> L;
    // Only the darkLight blade uses this colour.
    const RGBA dark = hex(0x2B2540);

    // No blade is given, so this look keeps the default steel blade, ridge and edge band. Two
    // rivets on the grip's centre line are drawn over the finished knife.
    L["normal"] = {.grip = wood(hex(0x7A4526)), .guard = metal(hex(0x3D3F4A)), .pommel = metal(hex(0x3D3F4A)),
                   .motif = [](Ctx& k) {
                       k.rivet({22, 30}, 2.2);
                       k.rivet({22, 48}, 2.2);
                   }};
    // The motif paints a blood cap over the top of the blade. It adds two drips and puts a red gem
    // on the guard.
    L["blood"] = {.grip = wrap(hex(0x5A1018), hex(0x8C1C24)), .guard = metal(hex(0x8C1C24)),
                  .pommel = metal(hex(0x8C1C24)), .motif = [](Ctx& k) {
                      // Blood over the tip, running down in drips.
                      k.clipBlade([&] {
                          // The region runs from height 160 up to 200 across x 0 to 54. Its lower
                          // border is two Bezier waves dipping to about 150, and the blade clip
                          // cuts it to the blade's tip.
                          k.c.newPath();
                          k.c.moveTo({0, 200});
                          k.c.lineTo({0, 160});
                          k.c.curveTo({16, 150}, {22, 168}, {30, 156});
                          k.c.curveTo({36, 148}, {44, 162}, {54, 150});
                          k.c.lineTo({54, 200});
                          k.c.closePath();
                          // The horizontal gradient runs from bright red at x 18 to dark red at x
                          // 38, which shades the blood across the blade's width.
                          k.c.fill(Paint::horizontal(18, 38, {{0, hex(0xE0282E)}, {1, hex(0x9A0E16)}}));
                      });
                      // Each drip starts at a height on the wavy lower border near its x, so it
                      // seems to run out of the cap. The second drip is longer, 30 against 18.
                      k.drip({24, 158}, 3.5, 18, hex(0xC81E26));
                      k.drip({31, 156}, 3, 30, hex(0xC81E26));
                      k.gem({27, 66}, 3.2, s::red);
                  }};
    // Every part uses bone(), so blade, grip, guard and pommel share its pale base and darker
    // accent. The hairlines drawn later act as cracks and joints in a darker tone.
    L["bone"] = {.blade = bone(), .grip = bone(), .guard = bone(), .pommel = bone(), .ridge = false,
                 .motif = [](Ctx& k) {
                     k.hairline({{24, 150}, {27, 140}, {25, 132}}, hex(0x9C8562), 1);
                     k.hairline({{31, 118}, {29, 110}}, hex(0x9C8562), 1);
                     k.hairline({{20, 66}, {36, 66}}, hex(0x9C8562), 1);
                     k.hairline({{20, 22}, {36, 22}}, hex(0x9C8562), 1);
                 }};
    // This blade alone uses the dark colour declared above, and it is set off by a cyan glow and a
    // cyan edge line.
    L["darkLight"] = {.blade = metal(dark), .grip = wrap(hex(0x1C1830), hex(0x5B3FA8)),
                      .guard = metal(hex(0x6B4BD6)), .pommel = metal(hex(0x6B4BD6)),
                      .under = [](Ctx& k) {
                          // The glow is built from the blade polygon in the under motif, so it is
                          // painted before the blade and only shows as a halo around its outline.
                          // It uses radius 5 and a cyan whose second hex argument is 0.9.
                          k.c.glow([&] { k.c.polygon(k.blade); }, 5, hex(0x5CF2FF, 0.9));
                      },
                      .motif = [](Ctx& k) {
                          // The outline line covers the whole knife drawing; the gem goes on the
                          // guard's centre.
                          edgeLine(k, hex(0x7CF6FF), 2.6);
                          k.gem({28, 68}, 3.5, hex(0x5CF2FF));
                      }};
    // Ridge and edge are both off, so nothing lies over the crystal fill except the three
    // sparkles.
    L["diamond"] = {.blade = crystal(hex(0xEAF6FF)), .grip = metal(hex(0x9AA6C8)), .guard = kGold,
                    .pommel = crystal(hex(0xEAF6FF)), .ridge = false, .edge = false, .motif = [](Ctx& k) {
                        sparkle(k, {22, 160}, 5);
                        sparkle(k, {34, 122}, 4);
                        sparkle(k, {28, 12}, 3);
                    }};
    // The motif tints part of the blade and sets a blue gem on the guard.
    L["doubleSide"] = {.grip = wrap(hex(0x1F3F8A), hex(0x3B6FD8)), .guard = kGold, .pommel = kGold,
                       .motif = [](Ctx& k) {
                           // The rectangle starts at x = 28, the centre line these looks draw on,
                           // and reaches past the image edge. Only the right half of the blade
                           // gets the translucent blue.
                           k.clipBlade([&] {
                               k.c.newPath();
                               k.c.rect(28, 0, 30, 200);
                               k.c.fill(hex(0x3B6FD8, 0.35));
                           });
                           k.gem({28, 67}, 3.5, s::blue);
                       }};
    L["eropi"] = {.grip = wrap(hex(0x9C1B26), hex(0xE3B341)), .guard = kGold, .pommel = kGold,
                  .motif = [](Ctx& k) {
                      // Swept quillons curling at both ends.
                      for (int side : {-1, 1}) {
                          k.c.newPath();
                          k.c.circle({28 + side * 21.0, 77}, 3);
                          k.c.strokePreserve(s::ink, 1.4);
                          k.c.fill(s::gold);
                      }
                      k.gem({28, 70}, 3.5, hex(0x2E7BF0));
                      k.gem({28, 10}, 3, hex(0x2E7BF0));
                  }};
    L["gold"] = {.blade = metal(hex(0xFFD24A)), .grip = metal(hex(0xC7820E)), .guard = kGold, .pommel = kGold,
                 .motif = [](Ctx& k) {
                     k.gem({28, 68}, 4, s::red);
                     k.gem({28, 10}, 3.2, s::red);
                     sparkle(k, {22, 168}, 4.5);
                 }};
    // The grip wrap is white with gold bands.
    L["goldWing"] = {.blade = metal(hex(0xF8E7B0)), .grip = wrap(s::white, s::gold), .guard = kGold, .pommel = kGold,
                     .motif = [](Ctx& k) {
                         // Feather lines across the wings.
                         for (int side : {-1, 1})
                             for (int i = 0; i < 3; ++i)
                                 k.hairline({{28 + side * (10.0 + i * 5), 66.0 + i}, {28 + side * (14.0 + i * 5), 78.0 - i}},
                                            s::goldDark, 1.1);
                         k.gem({28, 70}, 3.5, s::blue);
                     }};
    // The guard gem is drawn at radius 3.2 instead of guardGem's default of 4.5.
    L["green"] = {.blade = metal(hex(0x6EDB5A)), .grip = wrap(hex(0x1F6B2A), hex(0xA8F06A)), .guard = kGold,
                  .pommel = kGold, .motif = guardGem(s::green, 3.2)};
    L["heart"] = {.blade = metal(hex(0xFFC0D8)), .grip = wrap(hex(0xE8457E), hex(0xFFA3C4)),
                  .guard = plain(hex(0xFF5C93)), .pommel = plain(hex(0xFF5C93)), .motif = [](Ctx& k) {
                      // Three hearts shrink from the guard (width 14) to the blade (11) to the
                      // pommel (9).
                      k.heart({28, 70}, 14, hex(0xFF3D7F));
                      k.heart({28, 128}, 11, hex(0xFF3D7F));
                      k.heart({28, 9}, 9, hex(0xFF3D7F));
                  }};
    // The white blade is given a pale yellow glow underneath and a blue gem with a gold cross on
    // top.
    L["holy"] = {.blade = metal(hex(0xF6F3FF)), .grip = wrap(s::white, s::gold), .guard = kGold, .pommel = kGold,
                 .under = [](Ctx& k) {
                     // Same halo method as darkLight, with radius 6 and a pale yellow.
                     k.c.glow([&] { k.c.polygon(k.blade); }, 6, hex(0xFFF2A8, 0.9));
                 },
                 .motif = [](Ctx& k) {
                     k.gem({28, 69}, 3.5, hex(0x6FD3FF));
                     // A small cross on the blade.
                     k.c.newPath();
                     // Both rectangles are added to one path before a single gold fill. The
                     // vertical bar covers x 26.5 to 29.5 and y 118 to 134, and the crossbar
                     // covers x 23 to 33 and y 127 to 130.
                     k.c.rect(26.5, 118, 3, 16);
                     k.c.rect(23, 127, 10, 3);
                     k.c.fill(s::gold);
                 }};
    // Every part is crystal and the ridge is off, but the default edge band still applies.
    L["ice"] = {.blade = crystal(hex(0xA8E9FF)), .grip = crystal(hex(0x58B7F0)), .guard = crystal(hex(0xD8F6FF)),
                .pommel = crystal(hex(0xD8F6FF)), .ridge = false, .motif = [](Ctx& k) {
                    sparkle(k, {24, 170}, 4.5);
                    sparkle(k, {33, 112}, 3.5);
                    // Eight dots with radii between 0.7 and 1.4 come from seed 12. Changing the
                    // count or seed changes where the frost specks land.
                    bladeDots(k, s::white.withAlpha(0.7), 8, 0.7, 1.4, 12);
                }};
    L["lightGreen"] = {.blade = glow(hex(0x42F05A), hex(0xEFFFEF)), .grip = metal(hex(0x8A95A6)),
                       .guard = metal(hex(0x3D4250)), .pommel = metal(hex(0x3D4250)), .ridge = false,
                       .motif = [](Ctx& k) {
                           // A dark rounded plate, 8 wide and 14 high with its corner at (24, 36),
                           // is drawn first. The green gem at height 46 then sits inside its upper
                           // part.
                           k.c.newPath();
                           k.c.roundedRect(24, 36, 8, 14, 2);
                           k.c.strokePreserve(s::ink, 1.2);
                           k.c.fill(hex(0x2A2F3A));
                           k.gem({28, 46}, 2.2, hex(0x42F05A));
                       }};
    L["lightOrange"] = {.blade = glow(hex(0xFF8A1F), hex(0xFFF4DC)), .grip = metal(hex(0x4A4F5E)),
                        .guard = metal(hex(0xFF8A1F)), .pommel = metal(hex(0xFF8A1F)), .ridge = false,
                        .motif = [](Ctx& k) {
                            // Three orange rings across the grip at heights 24, 34 and 44, each
                            // spanning x 20 to 36.
                            for (double y : {24.0, 34.0, 44.0})
                                k.hairline({{20, y}, {36, y}}, hex(0xFF8A1F), 2);
                        }};
    // Grip wrap is light blue with white bands; gold guard and pommel.
    L["lightWing"] = {.blade = plain(hex(0xF4FBFF)), .grip = wrap(hex(0x7CC8FF), s::white), .guard = kGold,
                      .pommel = kGold, .ridge = false, .motif = [](Ctx& k) {
                          // Feather: a shaft near the left edge and barbs to the right.
                          k.hairline({{24, 190}, {24, 90}}, hex(0xA9C7E0), 1.4);
                          // Barbs start every 9 units from 100 while below 178, giving nine lines.
                          // Each rises 12 while moving 16 to the right from the shaft at x = 24.
                          for (double y = 100; y < 178; y += 9)
                              k.hairline({{24, y}, {40, y + 12}}, hex(0xBFD6EA), 1);
                          k.gem({28, 69}, 3, s::blue);
                      }};
    // The guard swaps the grip's colours, so its base is the grip's band colour and its bands are
    // the grip's base.
    L["native"] = {.blade = crystal(hex(0x8A8F9C)), .grip = wrap(hex(0x8A5528), hex(0xE9D3A8)),
                   .guard = wrap(hex(0xE9D3A8), hex(0x8A5528)), .pommel = wood(hex(0x8A5528)), .ridge = false,
                   .motif = [](Ctx& k) {
                       // A feather hanging from the pommel.
                       k.c.newPath();
                       // The ellipse spans heights -1 to 17, so the red-to-white gradient over 0
                       // to 17 covers nearly all of it. The short line from (33, 11) ties it to
                       // the pommel.
                       k.c.ellipse({40, 8}, 4, 9);
                       k.c.strokePreserve(s::ink, 1.2);
                       k.c.fill(Paint::vertical(0, 17, hex(0xE63B2E), s::white));
                       k.hairline({{33, 11}, {40, 14}}, s::ink, 1);
                   }};
    // The purple gem uses radius 3.5.
    L["purple"] = {.blade = metal(hex(0xC7A6FF)), .grip = wrap(hex(0x4B2A8A), hex(0x9B6BF0)), .guard = kGold,
                   .pommel = kGold, .motif = guardGem(s::purple, 3.5)};
    // The only extra is a small teal gem high on the blade at height 142.
    L["quadraSide"] = {.grip = wrap(hex(0x0F6B66), hex(0x22C3B5)), .guard = metal(s::teal), .pommel = metal(s::teal),
                       .motif = [](Ctx& k) { k.gem({28, 142}, 3, s::teal); }};
    // The motif draws two yellow eye shapes on the guard.
    L["redDevil"] = {.blade = metal(hex(0xFF5A4A)), .grip = plain(hex(0x3A1020)), .guard = plain(hex(0xC51F2A)),
                     .pommel = plain(hex(0xC51F2A)), .motif = [](Ctx& k) {
                         // Eyes on the guard.
                         for (int side : {-1, 1}) {
                             k.c.newPath();
                             // Each triangle is mirrored about x = 28 by side. The right one has
                             // points (31, 72), (36, 74) and (35, 70), which gives slanted eye
                             // shapes.
                             k.c.polygon({{28 + side * 3.0, 72}, {28 + side * 8.0, 74}, {28 + side * 7.0, 70}});
                             k.c.fill(s::yellow);
                         }
                     }};
    // Red gems are placed across the guard, on the pommel and on the blade.
    L["redJew"] = {.grip = wrap(hex(0x7A1020), s::gold), .guard = kGold, .pommel = kGold, .motif = [](Ctx& k) {
                       // The largest gem (radius 5) marks the guard's centre, with smaller ones 13
                       // units to each side.
                       k.gem({28, 68}, 5, s::red);
                       k.gem({15, 68}, 3, s::red);
                       k.gem({41, 68}, 3, s::red);
                       k.gem({28, 11}, 4, s::red);
                       k.gem({28, 104}, 3.5, s::red);
                   }};
    // The ruby blade is crystal without a ridge, with a sparkle near the tip and a red gem on the
    // pommel.
    L["ruby"] = {.blade = crystal(hex(0xF0304A)), .grip = plain(hex(0x6A0E1E)), .guard = kGold, .pommel = kGold,
                 .ridge = false, .motif = [](Ctx& k) {
                     sparkle(k, {24, 166}, 4.5);
                     k.gem({28, 13}, 3.5, s::red);
                 }};
    // Grip is navy with yellow bands; yellow guard and pommel.
    L["star"] = {.grip = wrap(s::navy, s::yellow), .guard = plain(s::yellow), .pommel = plain(s::yellow),
                 .motif = [](Ctx& k) {
                     // The five-pointed stars shrink up the knife: radius 9 on the guard, then 4
                     // at height 118 and 5 at 150.
                     k.star({28, 71}, 9, s::yellow);
                     k.star({28, 150}, 5, s::yellow);
                     k.star({28, 118}, 4, s::yellow);
                 }};
    L["sword"] = {.grip = wrap(hex(0x6B3E1F), hex(0x3E2412)), .guard = metal(hex(0x9AA6B8)),
                  .pommel = metal(hex(0x9AA6B8)), .motif = [](Ctx& k) {
                      // Fuller: a groove down the middle of the blade.
                      k.c.newPath();
                      // The groove is 3 wide, from x 26.5 to 29.5, and runs from 96 to 176.
                      k.c.roundedRect(26.5, 96, 3, 80, 1.5);
                      // The gradient spans exactly the groove's width, dark on the left and
                      // lighter on the right, so it reads as a recess.
                      k.c.fill(Paint::horizontal(26.5, 29.5, {{0, s::steelDark}, {1, s::steelMid}}));
                      k.gem({28, 70}, 3, s::red);
                  }};
    // Green blade, wood grip, green guard and pommel.
    L["thorn"] = {.blade = metal(hex(0x7DC050)), .grip = wood(hex(0x5A3A1E)), .guard = plain(hex(0x3E7A2A)),
                  .pommel = plain(hex(0x3E7A2A)), .motif = [](Ctx& k) {
                      // The zigzag crosses the grip from x 21 to 35 four times between heights 20
                      // and 56, as a vine.
                      k.hairline({{21, 20}, {35, 28}, {21, 38}, {35, 46}, {21, 56}}, hex(0x4CAF3A), 2);
                  }};
    // The blue gem uses radius 3.5.
    L["tripleBlade"] = {.grip = wrap(hex(0x1F4FA0), hex(0x64B0FF)), .guard = kGold, .pommel = kGold,
                        .motif = guardGem(s::blue, 3.5)};
    // The motif traces faint wavy lines over the blade.
    L["winding"] = {.grip = wood(hex(0x5E3418)), .guard = kGold, .pommel = kGold, .motif = [](Ctx& k) {
                        // Patterned steel: faint wavy lines.
                        k.clipBlade([&] {
                            for (double x = 16; x < 42; x += 4) {
                                std::vector<Pt> line;
                                for (double y = 84; y < 196; y += 4)
                                    line.push_back({x + 4 * std::sin((194 - y) / 24.0 * 3.14159) + std::sin(y * 0.5), y});
                                // All seven lines are drawn inside the blade clip at low opacity,
                                // so they appear only on the steel.
                                k.hairline(line, s::steelDark.withAlpha(0.35), 0.8);
                            }
                        });
                    }};
    // Cyan blade, blue-banded grip, blue guard, light blue pommel.
    L["aqua"] = {.blade = metal(hex(0x5FE0E8)), .grip = wrap(hex(0x1F7FB8), hex(0x7FE8F0)), .guard = metal(s::blue),
                 .pommel = plain(hex(0x40C8F0)), .motif = [](Ctx& k) {
                     // Each tuple gives the x, y and radius of a bubble. Every bubble gets a white
                     // ring and a quarter-opaque white fill.
                     for (auto [x, y, r] : {std::tuple{24.0, 150.0, 2.6}, {31.0, 132.0, 1.8}, {26.0, 116.0, 2.2},
                                            {32.0, 166.0, 1.5}}) {
                         k.c.newPath();
                         k.c.circle({x, y}, r);
                         k.c.strokePreserve(s::white, 0.9);
                         k.c.fill(s::white.withAlpha(0.25));
                     }
                 }};
    // A wide gold hilt with red gems and gold rivets.
    L["bigHilt"] = {.grip = wrap(hex(0x3E2412), hex(0x7A4526)), .guard = kGold, .pommel = kGold,
                    .motif = [](Ctx& k) {
                        k.gem({28, 78}, 5, s::red);
                        // The rivets at x 10 and 46 sit 18 units each side of the centre line,
                        // near the guard's ends.
                        k.rivet({10, 79}, 2.2, s::gold);
                        k.rivet({46, 79}, 2.2, s::gold);
                        k.gem({28, 12}, 4, s::red);
                    }};
    // Grey grip, dark guard, pink pommel.
    L["brain"] = {.grip = plain(hex(0x8A95A6)), .guard = metal(hex(0x4A4F5E)), .pommel = plain(hex(0xFF9EBB)),
                  .motif = [](Ctx& k) {
                      // Folds of the brain.
                      k.hairline({{18, 30}, {22, 34}, {26, 28}, {30, 34}, {34, 28}, {38, 33}}, hex(0xC4567A), 1.4);
                      // The two wavy lines and the vertical line at x = 28 split the pink pommel
                      // into folds and halves.
                      k.hairline({{14, 20}, {19, 24}, {24, 18}, {29, 24}, {34, 17}, {40, 22}}, hex(0xC4567A), 1.4);
                      k.hairline({{28, 8}, {28, 38}}, hex(0xC4567A), 1.2);
                  }};
    // No guard is given, so it keeps the default dark metal.
    L["fish"] = {.blade = plain(hex(0xFF9A3C)), .grip = wood(hex(0xD9A066)), .pommel = wood(hex(0xB9804A)),
                 .ridge = false, .motif = [](Ctx& k) {
                     // Scales, eye and mouth; tail fin at the foot.
                     k.clipBlade([&] {
                         // Rows start at 112 and step by 9 while below 168, and columns start at
                         // 18 and step by 7 while below 40.
                         for (double y = 112; y < 168; y += 9)
                             for (double x = 18; x < 40; x += 7) {
                                 k.c.newPath();
                                 // int(y) % 2 alternates between rows because the step of 9 is
                                 // odd: 112 gives 0, 121 gives 1, 130 gives 0. Every other row
                                 // therefore shifts 3.5 to the right. Each scale is a half circle
                                 // of radius 4 between angles pi and 2pi.
                                 k.c.arc({x + (int(y) % 2) * 3.5, y}, 4, kPi, 2 * kPi);
                                 k.c.stroke(hex(0xC8621A), 1);
                             }
                         k.c.newPath();
                         // The band runs from 86 to 102 across the full width and is painted after
                         // the scales. It is still clipped to the blade.
                         k.c.rect(0, 86, 56, 16);
                         k.c.fill(hex(0xFFC04A));
                     });
                     // The pupil is offset by 0.6 in both x and y from the eye centre at (28,
                     // 174).
                     eye(k, {28, 174}, 3.6, {28.6, 174.6}, 1.8);
                 }};
    // Light steel blade with a dark grip.
    L["lightCore"] = {.blade = metal(hex(0xBFD8F0)), .grip = plain(hex(0x2A3346)), .guard = metal(hex(0x5A6C86)),
                      .pommel = metal(hex(0x5A6C86)), .motif = [](Ctx& k) {
                          // The glow comes from a radius 7 circle, then the core is drawn just
                          // inside it at radius 6.5. The radial gradient fades from white at the
                          // centre, through pale cyan at half radius, to blue at radius 7.
                          k.c.glow([&] { k.c.circle({28, 68}, 7); }, 5, hex(0x5CF2FF));
                          k.c.newPath();
                          k.c.circle({28, 68}, 6.5);
                          k.c.strokePreserve(s::ink, 1.4);
                          k.c.fill(Paint::radial({28, 68}, 7, {{0, s::white}, {0.5, hex(0x9FF8FF)}, {1, hex(0x2FB8E8)}}));
                          // A thin cyan line runs from the guard area up the blade, from 86 to
                          // 176.
                          k.hairline({{28, 86}, {28, 176}}, hex(0x5CF2FF), 1.6);
                      }};
    // Dark banded grip and gold pommel.
    L["ring"] = {.grip = wrap(hex(0x22252E), hex(0x4A4F5E)), .guard = metal(hex(0x4A4F5E)), .pommel = kGold,
                 .motif = [](Ctx& k) {
                     k.c.newPath();
                     // A dark disk at (28, 18) on the pommel reads as the ring's opening.
                     k.c.circle({28, 18}, 6);
                     k.c.strokePreserve(s::ink, 1.4);
                     k.c.fill(hex(0x3A2A10));
                 }};
    // Orange grip with grey guard and pommel.
    L["spiral"] = {.grip = plain(hex(0xFF8A2A)), .guard = metal(hex(0x4A4F5E)), .pommel = metal(hex(0x4A4F5E)),
                   .ridge = false, .motif = [](Ctx& k) {
                       // Both passes use the same gap of 12 and slope of 0.5 and start at the same
                       // height. Each thin white stripe therefore lies along the lower edge of a
                       // wider dark stripe and lights it.
                       bladeStripes(k, s::steelDark.withAlpha(0.45), 12, 4, 0.5);
                       bladeStripes(k, s::white.withAlpha(0.4), 12, 1.5, 0.5);
                   }};
    // Copper banded grip with copper guard and pommel.
    L["wire"] = {.grip = wrap(hex(0x8A4A1A), hex(0xE08A3C)), .guard = metal(hex(0xC86A2A)), .pommel = metal(hex(0xC86A2A)),
                 .motif = [](Ctx& k) {
                     // The zigzag at heights 80 to 84 crosses the guard from x 12 to 44.
                     k.hairline({{12, 80}, {18, 84}, {24, 80}, {30, 84}, {36, 80}, {44, 84}}, hex(0xE08A3C), 1.6);
                 }};
    // Yellow blade, dark grip, orange guard and pommel.
    L["zigzag"] = {.blade = metal(hex(0xFFE04A)), .grip = plain(hex(0x22252E)), .guard = plain(hex(0xFFB020)),
                   .pommel = plain(hex(0xFFB020)), .motif = [](Ctx& k) {
                       // A yellow zigzag crosses the grip between heights 22 and 58.
                       k.hairline({{21, 22}, {35, 30}, {21, 40}, {35, 50}, {21, 58}}, s::yellow, 2.2);
                   }};
    // Both ridge and edge are off, so the barbs, the glow band and the shaft are the only marks on
    // the plain blade.
    L["feathers"] = {.blade = plain(hex(0xFF7A45)), .grip = plain(hex(0xFFD7A0)), .ridge = false, .edge = false,
                     .motif = [](Ctx& k) {
                         k.clipBlade([&] {
                             // Each step of 6 from 96 to 180 adds a pair of barbs. Each barb runs
                             // from the centre line out to x 10 or 46 and drops 8, forming
                             // downward chevrons.
                             for (double y = 96; y < 186; y += 6) {
                                 k.hairline({{28, y}, {10, y - 8}}, hex(0xC8452A), 0.9);
                                 k.hairline({{28, y}, {46, y - 8}}, hex(0xC8452A), 0.9);
                             }
                             k.c.newPath();
                             k.c.rect(0, 150, 56, 50);
                             // The band is transparent at 150 and fades to 0.8 opacity at 194,
                             // brightening the tip. It stays within the blade clip.
                             k.c.fill(Paint::vertical(150, 194, hex(0xFFD04A, 0), hex(0xFFD04A, 0.8)));
                         });
                         // The shaft is drawn outside the clip, so it runs from 4 to 186 over grip
                         // and blade alike.
                         k.hairline({{28, 4}, {28, 186}}, s::cream, 1.6);
                     }};
    // No guard is given, so the default dark metal one is used.
    L["missile"] = {.blade = plain(hex(0xE8ECE4)), .grip = plain(hex(0x6C7A4A)), .pommel = plain(hex(0x3A3F2A)),
                    .ridge = false, .motif = [](Ctx& k) {
                        // A red band covers the blade from 160 up, with its gradient running
                        // across x 16 to 40.
                        bladeBand(k, 160, 200, Paint::horizontal(16, 40, {{0, hex(0xFF6A5A)}, {1, hex(0xB01E22)}}));
                        // Called with only the line, so the default ink colour and width mark the
                        // seam at 160.
                        k.hairline({{16, 160}, {40, 160}});
                        // A thinner seam at 104, with two rivets between the seams at 112 and 140.
                        k.hairline({{16, 104}, {40, 104}}, s::ink, 1);
                        for (double y : {112.0, 140.0})
                            k.rivet({28, y}, 1.6, s::steelMid);
                        k.c.newPath();
                        k.c.rect(0, 0, 56, 4.5);
                        // The flame is based at (28, 4), 8 wide, with a height of -10, in orange
                        // with a yellow inner part.
                        k.flame({28, 4}, 8, -10, s::orange, s::yellow);
                    }};
    // Only the grip is set; blade, guard and pommel keep their defaults.
    L["tripleHeart"] = {.grip = wrap(hex(0xE8457E), hex(0xFFB3CF)), .motif = [](Ctx& k) {
                            // All four hearts sit right of the centre, at x 31.5 and 32. The
                            // largest heart (width 20) is at height 78.
                            k.heart({31.5, 78}, 20, hex(0xFF3D7F));
                            k.heart({32, 160}, 10, hex(0xFF3D7F));
                            k.heart({31.5, 136}, 12, hex(0xFF3D7F));
                            k.heart({31.5, 110}, 14, hex(0xFF3D7F));
                        }};
    // Light blue blade, blue grip and guard, darker blue pommel.
    L["bird"] = {.blade = metal(hex(0x9FD4FF)), .grip = plain(hex(0x3B8FE8)), .guard = plain(hex(0x3B8FE8)),
                 .pommel = plain(hex(0x2A6FC0)), .motif = [](Ctx& k) {
                     // Head on the guard: eye and beak; tail feathers at the pommel.
                     k.c.newPath();
                     // The beak triangle points right, reaching x = 47 at height 67.
                     k.c.polygon({{36, 70}, {47, 67}, {36, 64}});
                     k.c.strokePreserve(s::ink, 1.2);
                     k.c.fill(s::orange);
                     // The eye sits just left of the beak, with its pupil 1 unit toward it.
                     eye(k, {29, 69}, 3, {30, 69}, 1.5);
                     // The two lines splay outward from the pommel, from x 20 and 36 at height 20
                     // down to 24 and 32 at height 8.
                     k.hairline({{20, 20}, {24, 8}}, hex(0x1F4F90), 1.2);
                     k.hairline({{36, 20}, {32, 8}}, hex(0x1F4F90), 1.2);
                 }};
    // neckHalf 16 makes the neck 32 wide instead of matching the blade's foot.
    L["wolverine"] = {.grip = plain(hex(0x5A3A22)), .guard = metal(hex(0x9AA6B8)), .pommel = plain(hex(0x3A2412)),
                      .neckHalf = 16, .ridge = false, .motif = [](Ctx& k) {
                          // Three rivets at x 15, 28 and 41 on the guard's height.
                          for (double x : {15.0, 28.0, 41.0})
                              k.rivet({x, 70}, 2.2);
                      }};
    // No guard or blade is given, so both keep their defaults.
    L["scissors"] = {.grip = plain(hex(0xFF7A1A)), .pommel = plain(hex(0xFF7A1A)), .motif = [](Ctx& k) {
                         // A pivot line down the blade's centre, with a rivet near its foot at
                         // 100.
                         k.hairline({{28, 186}, {28, 92}}, s::steelDark, 1.2);
                         k.rivet({28, 100}, 3, s::steelMid);
                         // The finger loops are dark ellipses 6 by 13 at x 17 and 39, around
                         // height 32.
                         for (int side : {-1, 1}) {
                             k.c.newPath();
                             k.c.ellipse({28 + side * 11.0, 32}, 6, 13);
                             k.c.strokePreserve(s::ink, 1.4);
                             k.c.fill(hex(0x5A2A10));
                         }
                     }};
    // Grey banded grip with a dark guard and a lighter pommel.
    L["globeThorn"] = {.grip = wrap(hex(0x3A3F4A), hex(0x7A8494)), .guard = metal(hex(0x4A4F5E)),
                       .pommel = metal(hex(0x7A8494)), .under = [](Ctx& k) {
                           // Eight spikes around (28, 22), one every pi/4 starting at pi/8, so
                           // none points straight along the axes. Each triangle's base corners lie
                           // at radius 16, 0.25 radians either side, and its tip at radius 24. The
                           // spikes are drawn in under, so the grip and pommel drawn later cover
                           // their bases.
                           for (int i = 0; i < 8; ++i) {
                               // For i = 0, a is about 0.39 rad, so the tip is near (50.2, 31.2).
                               const double a = i * kPi / 4 + kPi / 8;
                               Pt cpt{28, 22};
                               k.c.newPath();
                               k.c.polygon({{cpt.x + 16 * std::cos(a - 0.25), cpt.y + 16 * std::sin(a - 0.25)},
                                            {cpt.x + 24 * std::cos(a), cpt.y + 24 * std::sin(a)},
                                            {cpt.x + 16 * std::cos(a + 0.25), cpt.y + 16 * std::sin(a + 0.25)}});
                               k.c.strokePreserve(s::ink, 2.4);
                               k.c.fill(s::steelMid);
                           }
                       }};
    // Wood grip and guard; pommel stays default.
    L["saw"] = {.grip = wood(hex(0xE0A050)), .guard = wood(hex(0xC88A3A)), .edge = true, .motif = [](Ctx& k) {
                    k.c.newPath();
                    // A dark oval hole in the grip, 5 by 12 at height 40, with a rivet either side
                    // at height 72.
                    k.c.ellipse({28, 40}, 5, 12);
                    k.c.strokePreserve(s::ink, 1.4);
                    k.c.fill(hex(0x5A3A1A));
                    k.rivet({18, 72}, 2);
                    k.rivet({38, 72}, 2);
                }};
    // A glowing orange blade over a wood grip and a wood neck.
    L["torch"] = {.blade = glow(hex(0xFF7A1A), hex(0xFFF27A)), .grip = wood(hex(0x8A5528)), .guard = metal(hex(0x6B6F7A)),
                  .neck = wood(hex(0x8A5528)), .neckHalf = 6, .ridge = false, .motif = [](Ctx& k) {
                      k.clipBlade([&] {
                          k.c.newPath();
                          // The region runs from (20, 88) up to a point near (30, 170) and back
                          // down to (36, 88). Filled in translucent yellow inside the blade, it
                          // forms the inner flame.
                          k.c.moveTo({20, 88});
                          k.c.curveTo({14, 120}, {26, 140}, {30, 170});
                          k.c.curveTo({36, 140}, {44, 120}, {36, 88});
                          k.c.closePath();
                          k.c.fill(hex(0xFFE04A, 0.9));
                      });
                  }};
    // Gold blade and guard with a dark blue grip and pommel.
    L["pen"] = {.blade = metal(hex(0xFFD24A)), .grip = plain(hex(0x27306E)), .guard = kGold, .pommel = plain(hex(0x1A2050)),
                .ridge = false, .motif = [](Ctx& k) {
                    // A slit line from 130 up to 186 and a dark breather hole at 128.
                    k.hairline({{28, 186}, {28, 130}}, s::ink, 1.2);
                    k.c.newPath();
                    k.c.circle({28, 128}, 2.6);
                    k.c.strokePreserve(s::ink, 1);
                    k.c.fill(s::ink);
                    k.c.newPath();
                    // A gold clip beside the grip, 3.5 wide from height 30 to 66.
                    k.c.roundedRect(35, 30, 3.5, 36, 1.7);
                    k.c.strokePreserve(s::ink, 1);
                    k.c.fill(s::gold);
                }};
    // Pale blade, grip, guard and pommel.
    L["medicine"] = {.blade = plain(hex(0xE4F4FF)), .grip = plain(hex(0xF4F8FF)), .guard = plain(hex(0x9FD0F0)),
                     .pommel = plain(hex(0x9FD0F0)), .ridge = false, .motif = [](Ctx& k) {
                         // A steel needle band from 140 up, shaded across x 24 to 32.
                         bladeBand(k, 140, 200, Paint::horizontal(24, 32, {{0, s::steel}, {1, s::steelDark}}));
                         // A green barrel band from 84 to 124, drawn after the needle band.
                         bladeBand(k, 84, 124, Paint::horizontal(16, 40, {{0, hex(0x7BE0A0)}, {1, hex(0x2EA860)}}));
                         // Dose marks every 8 from 96 to 136 on the left side, x 16 to 22. The
                         // upper marks run past the green band onto the blade.
                         for (double y = 96; y < 140; y += 8)
                             k.hairline({{16, y}, {22, y}}, s::ink, 1);
                     }};
    // No guard is given, so the default dark metal one is used. The neck is wood, 8 wide.
    L["axe"] = {.grip = wood(hex(0x9A5F2E)), .pommel = metal(hex(0x4A4F5E)), .neck = wood(hex(0x9A5F2E)), .neckHalf = 4,
                .ridge = false, .motif = [](Ctx& k) {
                    k.clipBlade([&] {
                        // A wooden handle up the blade, shaded with the wood material. The bounds
                        // passed to fillMat repeat the rectangle's own extent, x 25 to 33 and y 80
                        // to 140. The outer blade clip cuts the handle to the blade outline.
                        k.fillMat([&] { k.c.rect(25, 80, 8, 60); }, wood(hex(0x9A5F2E)), 25, 33, 80, 140);
                    });
                    // The default-ink line at 140 marks where the handle ends under the head, with
                    // a rivet above at 165.
                    k.hairline({{25, 140}, {33, 140}});
                    k.rivet({29, 165}, 2.2);
                }};
    L["plane"] = {.blade = plain(hex(0xF4F6FA)), .grip = plain(hex(0x3BA4F2)), .ridge = false, .motif = [](Ctx& k) {
                      k.c.newPath();
                      // A window ellipse on the blade at (22.5, 140), 4 by 10. Its vertical
                      // gradient runs from 130 to 150, the ellipse's full height.
                      k.c.ellipse({22.5, 140}, 4, 10);
                      k.c.strokePreserve(s::ink, 1.2);
                      k.c.fill(Paint::vertical(130, 150, hex(0x1F5FB8), hex(0x9FD4FF)));
                      // A white stripe across the grip at height 34 and a red roundel at 52, both
                      // centred on x = 22.5.
                      k.hairline({{4, 34}, {41, 34}}, s::white, 2);
                      k.c.newPath();
                      k.c.circle({22.5, 52}, 5);
                      k.c.strokePreserve(s::ink, 1.2);
                      k.c.fill(s::red);
                  }};
    // White blade, pink grip, yellow guard and pommel.
    L["candy"] = {.blade = plain(s::white), .grip = plain(hex(0xFF6FA5)), .guard = plain(hex(0xFFD23F)),
                  .pommel = plain(hex(0xFFD23F)), .ridge = false, .motif = [](Ctx& k) {
                      // Red stripes over the blade: 6 wide, 14 apart, at slope 0.5.
                      bladeStripes(k, hex(0xF0304A), 14, 6, 0.5);
                      // The white diagonals are clipped to the main outline, from y 10 to 70 in
                      // steps of 10. Each rises 6 across x 14 to 42.
                      k.clipMain([&] {
                          for (double y = 10; y < 80; y += 10)
                              k.hairline({{14, y}, {42, y + 6}}, s::white, 2.5);
                      });
                  }};
    L["glass"] = {.blade = plain(hex(0xB4F4D6)), .grip = plain(hex(0x3FA88A)), .guard = metal(hex(0xDDEAF4)),
                  .pommel = metal(hex(0xDDEAF4)), .ridge = false, .motif = [](Ctx& k) {
                      // Two white highlights, a longer stronger one at x = 22 and a shorter
                      // fainter one at x = 33.
                      k.hairline({{22, 100}, {22, 176}}, s::white.withAlpha(0.9), 2);
                      k.hairline({{33, 110}, {33, 140}}, s::white.withAlpha(0.7), 1.2);
                  }};
    L["moss"] = {.blade = metal(hex(0x8C948A)), .grip = wood(hex(0x5A3A1E)), .guard = plain(hex(0x4E8B3A)),
                 .pommel = plain(hex(0x4E8B3A)), .motif = [](Ctx& k) {
                     // Seed 51 fixes where the nine patches go for this look.
                     Rand r(51);
                     k.clipBlade([&] {
                         for (int i = 0; i < 9; ++i) {
                             // Two separate statements draw y before x, so swapping them would
                             // move every patch. Patches lie within heights 92 to 170 and x 16 to
                             // 40, then are clipped to the blade.
                             const double y = r.uniform(92, 170), x = r.uniform(16, 40);
                             k.c.newPath();
                             k.c.ellipse({x, y}, r.uniform(3, 6), r.uniform(2, 4));
                             k.c.fill(hex(0x5FB83A, 0.85));
                         }
                     });
                 }};
    // Red grip and dark guard; blade and pommel keep their defaults.
    L["landmark"] = {.grip = plain(hex(0xF0403A)), .guard = metal(hex(0x4A4F5E)), .motif = [](Ctx& k) {
                         k.c.newPath();
                         // A white disk with an ink ring on the grip at height 46.
                         k.c.circle({28, 46}, 8);
                         k.c.strokePreserve(s::ink, 1.4);
                         k.c.fill(s::white);
                     }};
    // No motif and no under, so only the materials and the default ridge and edge band are drawn.
    L["awry"] = {.grip = plain(hex(0x44B4A8)), .guard = metal(hex(0x2F6F68)), .pommel = metal(hex(0x2F6F68))};
    // Dark grip with white bands, dark guard, gold pommel.
    L["katana"] = {.grip = wrap(hex(0x1A1E3A), hex(0xEDEDF5)), .guard = metal(hex(0x2A2A30)), .pommel = metal(hex(0xC7A13A)),
                   .ridge = false, .motif = [](Ctx& k) {
                       // Temper line near the edge.
                       std::vector<Pt> hamon;
                       // y runs from 90 to 183 in steps of 3, giving 32 points.
                       for (double y = 90; y <= 184; y += 3) {
                           // The pair from bladeSpan is used here as the blade's left and right x
                           // at height y.
                           auto [l, r] = k.bladeSpan(y);
                           // Each point sits 38 percent of the way across from l, with a sine
                           // wobble of up to 0.9. For example, l = 20 and r = 36 at y = 90 gives
                           // 26.08 plus 0.9 * sin(63), about 26.2.
                           hamon.push_back({l + (r - l) * 0.38 + std::sin(y * 0.7) * 0.9, y});
                       }
                       k.hairline(hamon, s::white.withAlpha(0.9), 1.4);
                       k.c.newPath();
                       // A flat dark ellipse, 12 by 3.5, at height 80 reads as the round guard.
                       k.c.ellipse({27.5, 80}, 12, 3.5);
                       k.c.strokePreserve(s::ink, 1.6);
                       k.c.fill(hex(0x2A2A30));
                   }};
    // Green crystal blade, gold guard and pommel.
    L["jade"] = {.blade = crystal(hex(0x3FBF8F)), .grip = plain(hex(0x1F7A5A)), .guard = kGold, .pommel = kGold,
                 .ridge = false, .motif = [](Ctx& k) {
                     k.c.newPath();
                     // The arc runs from 0 to 1.6 pi, leaving a gap of 0.4 pi so the ring looks
                     // open. It is stroked only, never filled.
                     k.c.arc({28, 130}, 5, 0, 1.6 * kPi);
                     k.c.stroke(hex(0xC8F5DE), 1.4);
                     k.gem({28, 70}, 3, hex(0x3FBF8F));
                 }};
    // Icy blade, pale grip, crystal guard and pommel.
    L["freeze"] = {.blade = metal(hex(0xCFEFFF)), .grip = plain(hex(0xE8F8FF)), .guard = crystal(hex(0x8FDcff)),
                   .pommel = crystal(hex(0x8FDCFF)), .motif = [](Ctx& k) {
                       // Each icicle hangs from height 64 with a base 5 wide. Those at x 22 and 42
                       // reach down to 54, and those at 14 and 34 only to 58.
                       for (double x : {14.0, 22.0, 34.0, 42.0}) {
                           k.c.newPath();
                           k.c.polygon({{x - 2.5, 64}, {x + 2.5, 64}, {x, 64.0 - (x == 22 || x == 42 ? 10 : 6)}});
                           k.c.strokePreserve(s::ink, 1);
                           k.c.fill(hex(0xBFF0FF));
                       }
                       // Three lines through (28, 130) at angles 0, 60 and 120 degrees, each 12
                       // long, form a six-armed snowflake.
                       for (int i = 0; i < 3; ++i) {
                           const double a = i * kPi / 3;
                           k.hairline({{28 - 6 * std::cos(a), 130 - 6 * std::sin(a)}, {28 + 6 * std::cos(a), 130 + 6 * std::sin(a)}},
                                      hex(0x3BA4F2), 1.4);
                       }
                   }};
    // Wood grip with dark guard and pommel.
    L["hole"] = {.grip = wood(hex(0x6B3E1F)), .guard = metal(hex(0x3D3F4A)), .pommel = metal(hex(0x3D3F4A)),
                 .ridge = false, .motif = [](Ctx& k) {
                     // Three holes up the blade at x = 32. The radial centre is offset by +1 in x
                     // and -1 in y, so the shading is off-centre in each hole.
                     for (double y : {112.0, 138.0, 164.0}) {
                         k.c.newPath();
                         k.c.circle({32, y}, 5);
                         k.c.strokePreserve(s::steelDark, 1.6);
                         k.c.fill(Paint::radial({33, y - 1}, 5, {{0, hex(0x2A2F3A)}, {1, hex(0x4A5060)}}));
                     }
                     // Two rivets on the grip's centre line, at heights 30 and 50.
                     k.rivet({28, 30}, 2);
                     k.rivet({28, 50}, 2);
                 }};
    // Light wood grip with dark guard and pommel.
    L["carving"] = {.grip = wood(hex(0xB9773A)), .guard = metal(hex(0x3D3F4A)), .pommel = metal(hex(0x3D3F4A)),
                    .motif = [](Ctx& k) {
                        // Four grooves across the grip, 12 apart, from x 18 to 38.
                        for (double y : {52.0, 40.0, 28.0, 16.0})
                            k.hairline({{18, y}, {38, y}}, hex(0x6B3E1F), 1.2);
                    }};
    // Grey blade, banded grip, dark pommel; the guard stays default.
    L["hammer"] = {.blade = metal(hex(0x7A8494)), .grip = wrap(hex(0x3A2412), hex(0x9A5F2E)), .pommel = plain(hex(0x3A2412)),
                   .neck = wood(hex(0xB9773A)), .neckHalf = 4.5, .ridge = false, .motif = [](Ctx& k) {
                       k.clipBlade([&] {
                           // The same handle-through-head method as axe, here from x 24 to 33 and
                           // y 80 to 158. The bounds passed to fillMat again match the rectangle.
                           k.fillMat([&] { k.c.rect(24, 80, 9, 78); }, wood(hex(0xB9773A)), 24, 33, 80, 158);
                       });
                       // The two lines at 158 mark the head's lower edge either side of the
                       // handle. They stop at the handle's sides, x 24 and 33.
                       k.hairline({{12, 158}, {24, 158}});
                       k.hairline({{33, 158}, {40, 158}});
                   }};
    // Off-white blade with a cream grip.
    L["shuttle"] = {.blade = plain(hex(0xFAFAF4)), .grip = plain(hex(0xF4E2C0)), .ridge = false, .motif = [](Ctx& k) {
                        // Each feather line goes from a top point pulled 10 percent toward the
                        // centre down to a bottom point at 20 percent of its offset. For x0 = 14
                        // it runs from 15.4 at height 186 to 25.2 at height 96, so the lines fan
                        // out toward the top.
                        for (double x0 : {14.0, 20.0, 28.0, 36.0, 42.0})
                            k.hairline({{x0 + (28 - x0) * 0.1, 186}, {28 + (x0 - 28) * 0.2, 96}}, hex(0xB9BDB0), 1.1);
                        // A red band across the feathers at height 170.
                        k.hairline({{13, 170}, {43, 170}}, s::red, 2.4);
                        // A red stripe from 58 to 68, clipped to the main outline.
                        k.clipMain([&] {
                            k.c.newPath();
                            k.c.rect(0, 58, 56, 10);
                            k.c.fill(hex(0xE8333A));
                        });
                    }};
    // Cream grip, red guard, tan pommel.
    L["mushroom"] = {.grip = plain(hex(0xF6EBD2)), .guard = plain(hex(0xE8333A)), .pommel = plain(hex(0xE6D4AE)),
                     .motif = [](Ctx& k) {
                         // Five white spots on the red guard, each with its x, y and radius. The
                         // largest is at the centre and the smallest are out at x 8 and 48.
                         for (auto [x, y, r] : {std::tuple{18.0, 68.0, 2.6}, {28.0, 74.0, 3.0}, {38.0, 68.0, 2.6},
                                                {8.0, 66.0, 1.6}, {48.0, 66.0, 1.6}}) {
                             k.c.newPath();
                             k.c.circle({x, y}, r);
                             k.c.fill(s::white);
                         }
                     }};
    // Pale blue blade and wrap with blue guard and pommel.
    L["wind"] = {.blade = plain(hex(0xBDF2FF)), .grip = wrap(hex(0x2A8FB8), hex(0xBDF2FF)), .guard = metal(hex(0x5FC8E8)),
                 .pommel = metal(hex(0x5FC8E8)), .ridge = false, .motif = [](Ctx& k) {
                     k.clipBlade([&] {
                         // Each swirl is an arc of radius 4 from 0.2 pi to 1.8 pi, open on one
                         // side. A streak leaves it 2.5 below the centre and runs 11 units to the
                         // right. Everything stays inside the blade clip.
                         for (auto [x, y] : {std::pair{22.0, 160.0}, {30.0, 128.0}, {24.0, 104.0}}) {
                             k.c.newPath();
                             k.c.arc({x, y}, 4, kPi * 0.2, kPi * 1.8);
                             k.c.stroke(hex(0x4FB8E0), 1.4);
                             k.hairline({{x + 3, y - 2.5}, {x + 14, y - 2.5}}, hex(0x4FB8E0), 1.4);
                         }
                     });
                 }};
    // White blade, red grip, grey pommel; the guard stays default.
    L["spaceship"] = {.blade = plain(hex(0xF4F6FA)), .grip = plain(hex(0xE8333A)), .pommel = plain(hex(0x4A4F5E)),
                      .ridge = false, .motif = [](Ctx& k) {
                          // A red nose cone from 172 up, with its seam line at 172.
                          bladeBand(k, 172, 200, Paint::horizontal(20, 36, {{0, hex(0xFF6A5A)}, {1, hex(0xB01E22)}}));
                          k.hairline({{20, 172}, {36, 172}});
                          k.c.newPath();
                          // A porthole at height 140. The radial centre is offset to (26, 142),
                          // which places the lighter part of its shading up and to the left.
                          k.c.circle({28, 140}, 6);
                          k.c.strokePreserve(s::ink, 1.6);
                          k.c.fill(Paint::radial({26, 142}, 6, {{0, hex(0x9FE8FF)}, {1, hex(0x1F5FB8)}}));
                          // The flame matches missile's but is larger, 9 wide with a height of
                          // -12.
                          k.flame({28, 4}, 9, -12, s::orange, s::yellow);
                      }};
    // Blue blade, coral-banded grip, dark blue guard and pommel.
    L["ocean"] = {.blade = metal(hex(0x3B8FE8)), .grip = wrap(hex(0xFF7A6A), hex(0xFFC0B0)), .guard = metal(hex(0x1F5FB8)),
                  .pommel = metal(hex(0x1F5FB8)), .ridge = false, .motif = [](Ctx& k) {
                      k.clipBlade([&] {
                          // Waves every 18 units from 100 to 172.
                          for (double y = 100; y < 180; y += 18) {
                              std::vector<Pt> w;
                              for (double x = 10; x < 48; x += 2)
                                  w.push_back({x, y + 2.5 * std::sin(x * 0.55)});
                              k.hairline(w, s::white.withAlpha(0.85), 1.5);
                          }
                      });
                  }};
    // Orange blade, dark grip, blue guard and pommel.
    L["twoBlock"] = {.blade = plain(hex(0xFF9322)), .grip = plain(hex(0x2A2F3A)), .guard = plain(hex(0x3BA4F2)),
                     .pommel = plain(hex(0x3BA4F2)), .ridge = false, .motif = [](Ctx& k) {
                         // A blue band over the blade from 80 to 146, with a seam line at 146.
                         bladeBand(k, 80, 146, Paint::horizontal(14, 42, {{0, hex(0x7FC8FF)}, {1, hex(0x1F6FC8)}}));
                         k.hairline({{14, 146}, {42, 146}});
                     }};
    // Red-banded grip and dark guard; the red gem uses radius 3.5.
    L["doubleBlade"] = {.grip = wrap(hex(0xA71E22), hex(0xEF3B36)), .guard = metal(hex(0x3D3F4A)),
                        .pommel = metal(hex(0x3D3F4A)), .ridge = false, .motif = guardGem(s::red, 3.5)};
    // Dark grip, gold guard and pommel, no ridge.
    L["iceFire"] = {.grip = plain(hex(0x2A2F3A)), .guard = kGold, .pommel = kGold, .ridge = false, .motif = [](Ctx& k) {
                        k.clipBlade([&] {
                            // Splits the blade at x = 28. The left half gets a cold gradient
                            // across its width from x 14 to 28, and the right half a warm gradient
                            // rising from 88 to 194. Both are clipped to the blade.
                            k.c.newPath();
                            k.c.rect(0, 0, 28, 200);
                            k.c.fill(Paint::horizontal(14, 28, {{0, hex(0x9FE8FF, 0.85)}, {1, hex(0x3BA4F2, 0.85)}}));
                            k.c.newPath();
                            k.c.rect(28, 0, 28, 200);
                            k.c.fill(Paint::vertical(88, 194, hex(0xFF4A1A, 0.9), hex(0xFFD04A, 0.9)));
                        });
                        // The white line covers the seam where the two halves meet.
                        k.hairline({{28, 88}, {28, 192}}, s::white, 1.2);
                        k.gem({28, 68}, 3.2, s::purple);
                    }};
    // Green blade, brown grip and pommel, light green guard.
    L["kiwi"] = {.blade = plain(hex(0x8ED14A)), .grip = plain(hex(0x8A5A2A)), .guard = plain(hex(0x9BD04A)),
                 .pommel = plain(hex(0x6B4520)), .ridge = false, .motif = [](Ctx& k) {
                     // The brown stroke leaves a visible rind 1.5 wide inside the blade's edge.
                     edgeLine(k, hex(0x7A5228), 3);
                     k.hairline({{28, 96}, {28, 180}}, hex(0xF4F8D0), 3);
                     // Pairs of seeds every 10 from 104 to 174, 4.5 units each side of the pale
                     // core line.
                     for (double y = 104; y < 176; y += 10)
                         for (int side : {-1, 1}) {
                             k.c.newPath();
                             k.c.ellipse({28 + side * 4.5, y}, 1, 1.8);
                             k.c.fill(s::ink);
                         }
                     k.c.newPath();
                     k.c.circle({28, 70}, 4);
                     k.c.fill(hex(0xF4F8D0));
                 }};
    // White blade, red grip, yellow guard and pommel.
    L["circus"] = {.blade = plain(s::white), .grip = plain(hex(0xEF3B36)), .guard = plain(hex(0xFFD23F)),
                   .pommel = plain(hex(0xFFD23F)), .ridge = false, .motif = [](Ctx& k) {
                       k.clipBlade([&] {
                           // Stripes start at x 12, 20, 28, 36 and 44, each 4 wide, from 80 up.
                           // They are clipped to the blade.
                           for (double x = 12; x < 46; x += 8) {
                               k.c.newPath();
                               k.c.rect(x, 80, 4, 120);
                               k.c.fill(hex(0xEF3B36));
                           }
                       });
                       k.star({28, 71}, 6, s::yellow);
                   }};
    // The neck is 10 wide, from neckHalf 5.
    L["blueEnergy"] = {.blade = glow(hex(0x2E8BFF), hex(0xE8F6FF)), .grip = plain(hex(0x1A2050)), .guard = metal(hex(0x2E8BFF)),
                       .pommel = metal(hex(0x2E8BFF)), .neckHalf = 5, .ridge = false, .motif = [](Ctx& k) {
                           k.c.newPath();
                           // The bolt shape on the grip comes from Canvas::bolt with the arguments
                           // 21, 20, 14 and 30.
                           k.c.bolt(21, 20, 14, 30);
                           k.c.fill(hex(0x7FD0FF));
                       }};
    // Red crystal blade, dark grip, dark red guard and pommel; the red gem uses radius 3.5.
    L["rubyThorn"] = {.blade = crystal(hex(0xE0203A)), .grip = plain(hex(0x2A0E18)), .guard = metal(hex(0x5A0E1E)),
                      .pommel = metal(hex(0x5A0E1E)), .ridge = false, .motif = guardGem(s::red, 3.5)};
    // Orange grip with dark guard and pommel.
    L["tripleSlice"] = {.grip = plain(hex(0xFF9322)), .guard = metal(hex(0x3D3F4A)), .pommel = metal(hex(0x3D3F4A)),
                        .motif = [](Ctx& k) {
                            // Two cut lines across the blade, each falling slightly to the right.
                            k.hairline({{13, 128}, {43, 120}}, s::ink, 1.6);
                            k.hairline({{17, 158}, {46, 151}}, s::ink, 1.6);
                        }};
    // Bone blade, guard and pommel with a brown banded grip.
    L["spine"] = {.blade = bone(), .grip = wrap(hex(0x3A2412), hex(0x6B4A30)), .guard = bone(), .pommel = bone(),
                  .ridge = false, .motif = [](Ctx& k) {
                      // Ribs every 16 from 110 while below 186, giving five lines from x 21 to 35.
                      // The spine line is drawn after them, so it lies over them.
                      for (double y = 110; y < 186; y += 16)
                          k.hairline({{21, y}, {35, y}}, hex(0x9C8562), 1.4);
                      k.hairline({{28, 106}, {28, 188}}, hex(0xC9B48E), 2);
                  }};
    // Lilac blade, purple grip with gold bands, gold guard and pommel.
    L["godEye"] = {.blade = metal(hex(0xE8D8FF)), .grip = wrap(hex(0x4B2A8A), s::gold), .guard = kGold, .pommel = kGold,
                   .motif = [](Ctx& k) {
                       // The eye is drawn as three layers at (28, 69): a white ellipse 7 by 3.8
                       // with an ink ring, a purple iris of radius 2.8, then a pupil of radius
                       // 1.2.
                       k.c.newPath();
                       k.c.ellipse({28, 69}, 7, 3.8);
                       k.c.strokePreserve(s::ink, 1.2);
                       k.c.fill(s::white);
                       k.c.newPath();
                       k.c.circle({28, 69}, 2.8);
                       k.c.fill(s::purple);
                       k.c.newPath();
                       k.c.circle({28, 69}, 1.2);
                       k.c.fill(s::ink);
                   }};
    // Glowing blue blade with a white core, white grip with gold bands, gold guard and pommel.
    L["sacredFire"] = {.blade = glow(hex(0x4FA8FF), hex(0xFFFFFF)), .grip = wrap(s::white, s::gold), .guard = kGold,
                       .pommel = kGold, .ridge = false, .motif = [](Ctx& k) {
                           k.clipBlade([&] {
                               k.c.newPath();
                               // A flame shape from (20, 92) up to a point near (27, 180), filled
                               // pale blue inside the blade.
                               k.c.moveTo({20, 92});
                               k.c.curveTo({16, 130}, {28, 150}, {27, 180});
                               k.c.curveTo({36, 150}, {42, 120}, {36, 92});
                               k.c.closePath();
                               k.c.fill(hex(0xBFE8FF, 0.85));
                           });
                           k.gem({28, 70}, 4, hex(0x4FA8FF));
                       }};
    // Bone blade with a brown banded grip and dark guard and pommel.
    L["fang"] = {.blade = bone(), .grip = wrap(hex(0x6B4A30), hex(0x9A7048)), .guard = plain(hex(0x4A2E1A)),
                 .pommel = plain(hex(0x4A2E1A)), .ridge = false, .motif = [](Ctx& k) {
                     // The line curves up the right side of the blade from 100 to 176.
                     k.hairline({{30, 100}, {34, 140}, {38, 176}}, hex(0xC9B48E), 2);
                 }};
    // Red blade, gold grip and guard, yellow pommel. Ridge and edge are both off.
    L["curtains"] = {.blade = plain(hex(0xC8142A)), .grip = kGold, .guard = kGold, .pommel = plain(hex(0xFFC22E)),
                     .ridge = false, .edge = false, .motif = [](Ctx& k) {
                         k.clipBlade([&] {
                             // Folds at x 16, 22, 28, 34 and 40, each 3 wide. Each gradient is
                             // transparent at both sides and 0.7 dark red in the middle, so the
                             // folds read as soft shadows.
                             for (double x = 16; x < 42; x += 6) {
                                 k.c.newPath();
                                 k.c.rect(x, 80, 3, 120);
                                 k.c.fill(Paint::horizontal(x, x + 3, {{0, hex(0x7A0816, 0.0)}, {0.5, hex(0x7A0816, 0.7)}, {1, hex(0x7A0816, 0.0)}}));
                             }
                         });
                         // Ten fringe lines every 4 from x 10 to 46, hanging from 26 down to 8.
                         for (double x = 10; x <= 46; x += 4)
                             k.hairline({{x, 26}, {x, 8}}, s::goldDark, 1);
                     }};
    // Lilac blade with purple grip, guard and pommel.
    L["octopus"] = {.blade = metal(hex(0xD8C8F4)), .grip = plain(hex(0x9B5DE5)), .guard = plain(hex(0x9B5DE5)),
                    .pommel = plain(hex(0xB07AF0)), .motif = [](Ctx& k) {
                        // Four suckers on the grip in two rows, at heights 56 and 48, 5 units each
                        // side of the centre.
                        for (double y : {56.0, 48.0})
                            for (int side : {-1, 1}) {
                                k.c.newPath();
                                k.c.circle({28 + side * 5.0, y}, 1.8);
                                k.c.fill(hex(0xE8C8FF));
                            }
                        for (int side : {-1, 1}) {
                            // The eyes are 12 apart at height 26, with pupils dropped by 0.5.
                            eye(k, {28 + side * 6.0, 26}, 3.2, {28 + side * 6.0, 25.5}, 1.6);
                        }
                    }};
    // Teal blade and orange grip; guard and pommel keep their defaults.
    L["seahorse"] = {.blade = metal(hex(0x7FE0D0)), .grip = plain(hex(0xFF9A3C)), .motif = [](Ctx& k) {
                         k.c.newPath();
                         // A small white eye at (20, 71), then stripes every 6 from 30 to 60 on
                         // the grip and a yellow fin triangle to their right.
                         k.c.circle({20, 71}, 2.4);
                         k.c.strokePreserve(s::ink, 1);
                         k.c.fill(s::white);
                         for (double y = 30; y < 64; y += 6)
                             k.hairline({{23, y}, {29, y + 1}}, hex(0xC8621A), 1.2);
                         k.c.newPath();
                         k.c.polygon({{30, 44}, {38, 48}, {31, 56}});
                         k.c.strokePreserve(s::ink, 1);
                         k.c.fill(hex(0xFFD04A));
                     }};
    // Green blade and grip with no ridge or edge band.
    L["gecko"] = {.blade = plain(hex(0x6CD44A)), .grip = plain(hex(0x6CD44A)), .ridge = false, .edge = false,
                  .motif = [](Ctx& k) {
                      // Seed 80 fixes the ten spots for this look.
                      Rand r(80);
                      k.clipBlade([&] {
                          for (int i = 0; i < 10; ++i) {
                              k.c.newPath();
                              k.c.circle({r.uniform(23, 33), r.uniform(100, 176)}, r.uniform(1.2, 2.2));
                              k.c.fill(hex(0xFFD23F));
                          }
                      });
                      for (int side : {-1, 1}) {
                          // The eyes sit 3.5 each side of the centre at height 186, near the
                          // blade's top.
                          eye(k, {28 + side * 3.5, 186}, 2.4, {28 + side * 3.5, 186.5}, 1.1);
                      }
                  }};
    return L;
}

} // namespace

// The table is built once, on first run, and kept in a static. Each knife shape is then matched to
// its look by name.
ART_GROUP {
    static const std::map<std::string, Look> all = looks();
    for (const KnifeShape& shape : knifeShapes()) {
        // A shape whose name has no entry in the table falls back to a default Look: steel blade,
        // dark wood grip and dark metal guard and pommel, with no motifs.
        auto it = all.find(shape.name);
        const Look look = it != all.end() ? it->second : Look{};
        // The lambda captures shape and look by value. Each registered image therefore keeps its
        // own copies and can be painted after this loop ends. The texture name and the shape's
        // width and height go to add.
        add(shape.texture, shape.width, shape.height, [shape, look](Canvas& c) { paintKnife(c, shape, look); });
    }
}

} // namespace art::knife
