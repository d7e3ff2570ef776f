#pragma once
#include "Canvas.h"

// Parts of the boss targets: a round plate (frame ring around a portrait) and cartoon faces.
// Canvas coordinates (y down); o is the plate's centre.

namespace art::face {

constexpr double kPlate = 140.5; // outer radius of a boss plate
constexpr double kInner = 121;   // radius of the portrait inside the frame

enum class Frame { stone, wood, gold, metal, leaf, candy };

// Outer ring with its material and ornaments, then the portrait background.
void plate(Canvas& c, Pt o, Frame frame, RGBA frameColor, RGBA background, uint64_t seed);
// Clip to the portrait while body runs.
void portrait(Canvas& c, Pt o, const std::function<void()>& body);
// Final touches: inner shade, gloss and the outline.
void finish(Canvas& c, Pt o);

// A filled shape with the house outline and soft shading from the top left.
void blob(Canvas& c, const Canvas::Shape& shape, RGBA color, Pt light, double reach, double outline = 3);

enum class Eye { round, angry, sleepy, scared, glow, slit, stone, wink, dizzy, happy };
void eyes(Canvas& c, Pt centre, double spacing, double r, Eye kind, RGBA iris);
void eye(Canvas& c, Pt p, double r, Eye kind, RGBA iris, bool left);
void brows(Canvas& c, Pt centre, double spacing, double w, double tilt, RGBA color, double thick = 5);

enum class Mouth { smile, grin, teeth, bigTeeth, open, frown, fangs, wide, zigzag, lips, tongue, stitched };
void mouth(Canvas& c, Pt p, double w, Mouth kind, RGBA lip = hex(0x7A1E2A));

void cheeks(Canvas& c, Pt centre, double spacing, double r, RGBA color);
void noseDot(Canvas& c, Pt p, double r, RGBA color);

} // namespace art::face
